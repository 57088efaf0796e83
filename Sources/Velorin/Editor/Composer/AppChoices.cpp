/*
 * Builds the app identifier lists the composer's app panel offers: the regular running apps from
 * the workspace, the installed apps de-duplicated and sorted by name, and the merged list narrowed
 * by a search. The installed list is read from the current platform on the first call to
 * InstalledApps::all and kept in a function-local static until forget empties it, so the next all
 * reads the platform again. Names come through a NameOf callback, so running, listed and shown
 * depend only on their arguments and can be driven with any naming.
 */
#include "Velorin/Editor/Composer/AppChoices.h"

#include <QCollator>

#include <algorithm>
#include <set>

#include "Platform/Platform.h"
#include "Velorin/App/AppInfo.h"

namespace velorin {
namespace {

// An empty optional means not yet read, which is distinct from an installed list that happens to
// be empty.
std::optional<std::vector<std::string>>& cache() {
    static std::optional<std::vector<std::string>> apps;
    return apps;
}

// Strips only spaces and tabs from both ends, unlike QString::trimmed, which also drops newlines;
// e.g. "\t Mail " gives "Mail", and an all-blank query gives an empty string.
QString trimmedOfBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

std::vector<std::string> AppChoices::running(const std::vector<RunningApplication>& apps,
                                             const std::optional<std::string>& own) {
    std::vector<std::string> ids;
    for (const auto& app : apps) {
        if (app.activationPolicy != ActivationPolicy::regular || !app.bundleIdentifier) continue;
        if (own && *app.bundleIdentifier == *own) continue;
        ids.push_back(*app.bundleIdentifier);
    }
    return ids;
}

std::vector<std::string> InstalledApps::listed(const std::vector<std::string>& ids,
                                               const std::optional<std::string>& own,
                                               const AppChoices::NameOf& nameOf) {
    // The set drops duplicate identifiers and orders them by identifier, so the stable sort below
    // leaves apps with equal names in identifier order.
    std::set<std::string> unique(ids.begin(), ids.end());
    if (own) unique.erase(*own);
    std::vector<std::pair<QString, std::string>> named;
    for (const auto& id : unique) named.emplace_back(QString::fromStdString(nameOf(id)), id);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(named.begin(), named.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    std::vector<std::string> sorted;
    sorted.reserve(named.size());
    for (auto& [name, id] : named) sorted.push_back(std::move(id));
    return sorted;
}

std::vector<std::string> AppChoices::shown(const std::vector<std::string>& running,
                                           const std::vector<std::string>& installed, const QString& query,
                                           const NameOf& nameOf) {
    // An app with two running instances is offered once.
    std::vector<std::string> all;
    std::set<std::string> seen;
    for (const auto& id : running) {
        // Running apps keep the workspace's order and come first; an installed app already seen
        // among them is skipped.
        if (seen.insert(id).second) all.push_back(id);
    }
    for (const auto& id : installed) {
        if (seen.insert(id).second) all.push_back(id);
    }
    const QString needle = trimmedOfBlanks(query);
    // An empty or all-blank query shows everything, unfiltered.
    if (needle.isEmpty()) return all;
    std::vector<std::string> matching;
    for (const auto& id : all) {
        // Matches on either name or identifier; e.g. the query "mail" keeps an app named Mail and
        // also any app whose identifier contains "mail".
        if (QString::fromStdString(nameOf(id)).contains(needle, Qt::CaseInsensitive) ||
            QString::fromStdString(id).contains(needle, Qt::CaseInsensitive)) {
            matching.push_back(id);
        }
    }
    return matching;
}

QString AppChoices::noMatch(const QString& query) { return "No app matches \u201C" + query + "\u201D."; }

const std::vector<std::string>& InstalledApps::all() {
    auto& apps = cache();
    // Filled on the first call only; the platform's own bundle identifier is passed as own, so
    // this app never lists itself.
    if (!apps) {
        auto& platform = platform::current();
        apps = listed(platform.workspace().installedApplications(), platform.bundle().bundleIdentifier(),
                      [](const std::string& id) { return AppInfo::name(id); });
    }
    return *apps;
}

void InstalledApps::forget() { cache().reset(); }

std::vector<std::string> AppChoices::runningNow() {
    auto& platform = platform::current();
    return running(platform.workspace().runningApplications(), platform.bundle().bundleIdentifier());
}

}  // namespace velorin
