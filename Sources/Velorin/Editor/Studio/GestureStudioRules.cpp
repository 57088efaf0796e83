/*
 * Pure decisions behind the gesture studio, taking and returning values with no state of their
 * own. The session asks these functions whether a caught gesture counts and whether the action is
 * complete, what the chips and the target list show, and whether a warning applies. It then has
 * `saving` build the one new configuration it stores. `clash` and `saving` read the same things:
 * the target pack's apps and its shortcut list, or the user's own bindings when there is no pack.
 */
#include "Velorin/Editor/Studio/GestureStudioRules.h"

#include "Actions/OpenTarget.h"
#include "Velorin/App/DisplayNames.h"

namespace velorin {

bool GestureStudioRules::takes(const Gesture& gesture) {
    // Only one-finger taps and holds are refused. Every other gesture, including a corner tap,
    // falls through to true.
    if (const auto* tap = gesture.asTap()) return tap->fingers != 1;
    if (const auto* hold = gesture.asHold()) return hold->fingers != 1;
    return true;
}

bool GestureStudioRules::ready(const Action& action) {
    // Each kind is ready when the field it cannot run without is filled. Keystroke, window, media
    // and system actions always carry a usable value.
    switch (action.kind()) {
        case Action::Kind::openApp:
            return !action.as<Action::OpenApp>()->bundleID.empty();
        case Action::Kind::keystroke:
        case Action::Kind::window:
        case Action::Kind::media:
        case Action::Kind::system:
            return true;
        case Action::Kind::menuItem:
            return !action.as<Action::MenuItem>()->command.path.empty();
        case Action::Kind::open:
            // An open action is ready only if `OpenTarget::url` accepts its text. A non-empty
            // string it rejects still counts as not ready.
            return OpenTarget::url(action.as<Action::Open>()->url).has_value();
        case Action::Kind::shortcut:
            return !action.as<Action::Shortcut>()->name.empty();
    }
    // Reached only for a kind value outside the listed cases, which is then treated as not
    // saveable.
    return false;
}

std::string_view GestureStudioRules::actionSymbol(Action::Kind kind) {
    switch (kind) {
        case Action::Kind::openApp:
            return "app.badge";
        case Action::Kind::keystroke:
            return "command";
        case Action::Kind::window:
            return "rectangle.split.2x1";
        case Action::Kind::media:
            return "playpause.fill";
        case Action::Kind::menuItem:
            return "filemenu.and.selection";
        case Action::Kind::system:
            return "macbook";
        case Action::Kind::open:
            return "link";
        case Action::Kind::shortcut:
            return "square.2.layers.3d.fill";
    }
    return "command";
}

std::string GestureStudioRules::actionTitle(const Action& action) {
    // An incomplete action shows "Choose…" instead of a name built from half-filled fields.
    return ready(action) ? displayName(action) : std::string(chooseText);
}

std::optional<Pack> GestureStudioRules::targetPack(const AppConfig& config, const std::optional<std::string>& target) {
    if (!target) return std::nullopt;
    // With no target, or an id no pack has any more, the result is empty, and callers fall back to
    // the user's own shortcuts.
    return config.pack(*target);
}

std::string GestureStudioRules::targetName(const AppConfig& config, const std::optional<std::string>& target) {
    if (auto pack = targetPack(config, target)) return pack->name;
    return mineTitle;
}

std::vector<Pack> GestureStudioRules::packChoices(const AppConfig& config) {
    std::vector<Pack> on;
    std::vector<Pack> off;
    // Splits the packs into two lists while keeping catalog order inside each. For example, with
    // packs A(off), B(on), C(off), D(on), the result is B, D, A, C.
    for (auto& pack : config.allPacks()) {
        (config.isPackEnabled(pack.id) ? on : off).push_back(std::move(pack));
    }
    on.insert(on.end(), std::make_move_iterator(off.begin()), std::make_move_iterator(off.end()));
    return on;
}

std::optional<std::string> GestureStudioRules::clash(const AppConfig& config, const std::optional<std::string>& target,
                                                     const std::optional<Gesture>& gesture,
                                                     const std::optional<Uuid>& made) {
    if (!gesture) return std::nullopt;
    // `other` skips the shortcut this studio just saved, so it never warns about itself after
    // saving. Before a save, `made` is empty and every shortcut counts.
    const auto other = [&](const Binding& shortcut) { return !made || shortcut.id != *made; };
    if (target) {
        // A pack that is gone has no apps, and no shortcuts to clash with.
        const auto pack = config.pack(*target);
        // A pack that is missing gives an empty app list, which is passed on to `scopesOverlap`.
        const std::vector<std::string> apps = pack ? pack->apps : std::vector<std::string>{};
        // A pack shortcut clashes only when it is switched on, has the same gesture, and its app
        // scope overlaps the pack's apps.
        for (const auto& shortcut : config.shortcuts(*target)) {
            if (other(shortcut) && shortcut.enabled && shortcut.gesture == *gesture &&
                AppConfig::scopesOverlap(shortcut.apps, apps)) {
                return "This pack already uses " + displayName(*gesture) +
                       ". Saving adds another; switch the old one off in the pack if you want this one to win.";
            }
        }
        return std::nullopt;
    }
    for (const auto& shortcut : config.bindings) {
        // The user's own shortcuts are saved with no apps, meaning everywhere. So only an enabled,
        // app-free binding with the same gesture is reported.
        if (other(shortcut) && shortcut.enabled && shortcut.gesture == *gesture && shortcut.apps.empty()) {
            return "One of your shortcuts already uses " + displayName(*gesture) + " everywhere.";
        }
    }
    return std::nullopt;
}

AppConfig GestureStudioRules::saving(AppConfig config, const std::optional<std::string>& target, const Gesture& gesture,
                                     const Action& action, const Uuid& id) {
    // The new shortcut starts switched on, with no apps and the last field empty. The pack branch
    // then fills in the apps.
    Binding shortcut{id, gesture, action, true, {}, std::nullopt};
    if (const auto pack = targetPack(config, target)) {
        shortcut.apps = pack->apps;
        // The whole list is read, extended and written back, so the new shortcut lands at the end
        // of the pack's list.
        auto list = config.shortcuts(pack->id);
        list.push_back(std::move(shortcut));
        config.setShortcuts(std::move(list), pack->id);
        // Switched on last, the pack is the last among packs to win.
        if (!config.isPackEnabled(pack->id)) config.setPack(pack->id, true);
        return config;
    }
    config.bindings.push_back(std::move(shortcut));
    return config;
}

std::string GestureStudioRules::savedLine(const std::optional<Gesture>& gesture, const Action& action) {
    // Without a gesture the line still starts with the arrow, for example " → Play/Pause".
    return (gesture ? displayName(*gesture) : std::string()) + " \u2192 " + displayName(action);
}

}  // namespace velorin
