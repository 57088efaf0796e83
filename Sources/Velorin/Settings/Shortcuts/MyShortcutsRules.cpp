/*
 * Pure rules over the configuration for the shortcuts tab: grouping bindings by their set of apps,
 * building a group's heading text and badge list, and making changed copies to toggle, delete or
 * store a binding. Each edit returns a new AppConfig and leaves the given one untouched; toggling
 * and deleting return nothing when there is nothing to change.
 */
#include "Velorin/Settings/Shortcuts/MyShortcutsRules.h"

#include <algorithm>

namespace velorin {

std::vector<ShortcutGroup> MyShortcutsRules::groups(const std::vector<Binding>& bindings) {
    std::vector<ShortcutGroup> groups;
    for (const auto& binding : bindings) {
        // The key is a sorted copy, so ["b", "a"] and ["a", "b"] share one group; groups, and ids
        // inside each, keep the order in which bindings first appear.
        auto key = binding.apps;
        std::sort(key.begin(), key.end());  // std::string compares bytes: UTF-8 keeps code-point order
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.apps == key; });
        if (group == groups.end()) group = groups.insert(groups.end(), ShortcutGroup{std::move(key), {}});
        group->ids.push_back(binding.id);
    }
    // The group with no apps (works everywhere) moves to the front; keys are unique, so there is
    // at most one, and the rest keep their order.
    std::stable_partition(groups.begin(), groups.end(), [](const auto& g) { return g.apps.empty(); });
    return groups;
}

std::string MyShortcutsRules::headingText(const std::vector<std::string>& apps,
                                          const std::function<std::string(const std::string&)>& name) {
    if (apps.empty()) return everywhereText;
    // Names are joined in the order given; apps named X and Y give "Only in X, Y".
    std::string text = "Only in ";
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (i > 0) text += ", ";
        text += name(apps[i]);
    }
    return text;
}

std::vector<std::string> MyShortcutsRules::headingBadgeApps(const std::vector<std::string>& apps) {
    // The first headingBadges apps, or all of them when there are fewer.
    return {apps.begin(), apps.begin() + std::ptrdiff_t(std::min(apps.size(), headingBadges))};
}

const Binding* MyShortcutsRules::find(const AppConfig& config, const Uuid& id) {
    auto it = std::find_if(config.bindings.begin(), config.bindings.end(), [&](const auto& b) { return b.id == id; });
    return it == config.bindings.end() ? nullptr : &*it;
}

std::optional<AppConfig> MyShortcutsRules::settingEnabled(const AppConfig& config, const Uuid& id, bool enabled) {
    const Binding* shortcut = find(config, id);
    // Nothing comes back for an unknown id or when the binding already has that state.
    if (!shortcut || shortcut->enabled == enabled) return std::nullopt;
    AppConfig changed = config;
    for (auto& binding : changed.bindings) {
        if (binding.id == id) {
            binding.enabled = enabled;
            break;
        }
    }
    return changed;
}

std::optional<AppConfig> MyShortcutsRules::deleting(const AppConfig& config, const Uuid& id) {
    if (!find(config, id)) return std::nullopt;
    AppConfig changed = config;
    // Removes every binding with this id, not only the first.
    std::erase_if(changed.bindings, [&](const auto& b) { return b.id == id; });
    return changed;
}

AppConfig MyShortcutsRules::storing(const AppConfig& config, const Binding& edited) {
    AppConfig changed = config;
    auto it = std::find_if(changed.bindings.begin(), changed.bindings.end(),
                           [&](const auto& b) { return b.id == edited.id; });
    // An existing binding is replaced in place, keeping its position; a new one goes to the end,
    // so it comes last within its group.
    if (it != changed.bindings.end()) {
        *it = edited;
    } else {
        changed.bindings.push_back(edited);
    }
    return changed;
}

}  // namespace velorin
