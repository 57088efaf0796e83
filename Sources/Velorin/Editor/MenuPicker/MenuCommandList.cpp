/*
 * Pure list logic for the menu-command picker. It filters and sorts the running apps for the
 * chooser, filters scanned commands by a search, groups them by top-level menu, and composes the
 * row and chooser texts.
 */
#include "Velorin/Editor/MenuPicker/MenuCommandList.h"

#include <QString>

#include <algorithm>

namespace velorin {

std::vector<RunningApplication> MenuCommandList::runningApps(const std::vector<RunningApplication>& all,
                                                             const std::vector<std::string>& allowed,
                                                             const std::optional<std::string>& own) {
    std::vector<RunningApplication> apps;
    for (const auto& app : all) {
        // Apps without a bundle identifier are dropped first, so every dereference below has a
        // value.
        if (app.activationPolicy != ActivationPolicy::regular || !app.bundleIdentifier) continue;
        if (own && *app.bundleIdentifier == *own) continue;
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), *app.bundleIdentifier) == allowed.end()) {
            continue;
        }
        apps.push_back(app);
    }
    // UTF-8 compares byte by byte in code-point order.
    std::stable_sort(apps.begin(), apps.end(), [](const RunningApplication& a, const RunningApplication& b) {
        // Names compare as plain std::string bytes, so "Zed" sorts before "apple".
        return a.localizedName.value_or(std::string()) < b.localizedName.value_or(std::string());
    });
    return apps;
}

std::string MenuCommandList::trimmedQuery(std::string_view query) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!query.empty() && isBlank(query.front())) query.remove_prefix(1);
    while (!query.empty() && isBlank(query.back())) query.remove_suffix(1);
    return std::string(query);
}

std::vector<ScannedCommand> MenuCommandList::shown(const std::vector<ScannedCommand>& commands,
                                                   std::string_view query) {
    const std::string trimmed = trimmedQuery(query);
    // An empty or blank query keeps every command, copied unchanged.
    if (trimmed.empty()) return commands;
    const QString needle = QString::fromStdString(trimmed);
    std::vector<ScannedCommand> kept;
    for (const auto& command : commands) {
        // Joining with spaces lets a query span levels: "file save" matches the path File, Save.
        QString joined;
        for (std::size_t i = 0; i < command.path.size(); ++i) {
            if (i > 0) joined += u' ';
            joined += QString::fromStdString(command.path[i]);
        }
        if (joined.contains(needle, Qt::CaseInsensitive)) kept.push_back(command);
    }
    return kept;
}

std::vector<CommandGroup> MenuCommandList::groups(const std::vector<ScannedCommand>& shown) {
    std::vector<CommandGroup> groups;
    for (const auto& command : shown) {
        const std::string title = command.path.empty() ? std::string() : command.path.front();
        // Groups are found by title with a linear search, so commands under one title merge into
        // one group even when they are not adjacent.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const CommandGroup& g) { return g.title == title; });
        if (it == groups.end()) it = groups.insert(groups.end(), CommandGroup{title, {}});
        it->commands.push_back(command);
    }
    return groups;
}

std::string MenuCommandList::rowText(const ScannedCommand& command) {
    std::string text;
    for (std::size_t i = 1; i < command.path.size(); ++i) {
        // The top-level title (index 0) is left out. File, Export, PDF reads "Export ▸ PDF", and a
        // one-element path gives "".
        if (i > 1) text += " \u25B8 ";
        text += command.path[i];
    }
    return text;
}

std::string MenuCommandList::chooserText(const RunningApplication& app) {
    if (app.localizedName) return *app.localizedName;
    return app.bundleIdentifier.value_or(std::string());
}

}  // namespace velorin
