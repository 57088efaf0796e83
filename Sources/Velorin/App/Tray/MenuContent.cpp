/*
 * Turns the model into a MenuState snapshot, the snapshot into the ordered list of rows, and a
 * chosen row's effect back into a change to the model or the defaults. state() reads the engine's
 * observed values, the model's config and notice, the show-taps default, and whether an update
 * controller exists. rows() depends only on that snapshot, so equal states give equal rows.
 * perform() is the write side for every effect except quit.
 */
#include "Velorin/App/Tray/MenuContent.h"

#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/DisplayNames.h"

namespace velorin {

std::string MenuContent::lastLine(const Engine::Fired& fired) {
    std::string line = "Last: " + displayName(fired.gesture) + " \u2192 ";
    // A firing with no action shows an en dash, so a failed one reads "Last: <gesture> → –
    // (failed)".
    line += fired.action ? displayName(*fired.action) : std::string("\u2013");
    if (fired.error) line += " (failed)";
    return line;
}

std::vector<MenuRow> MenuContent::rows(const MenuState& state) {
    using Kind = MenuRow::Kind;
    std::vector<MenuRow> rows;
    // Always the first row, with Ctrl+E as its key; rows given 0 have no key equivalent.
    rows.push_back({Kind::toggle, "Velorin Enabled", state.isEnabled, 'E', MenuEffect::toggleEnabled});
    // Warning and status rows appear only while their condition holds, so the row count differs
    // between states and the menu is rebuilt rather than patched.
    if (!state.accessibilityTrusted) {
        rows.push_back(
            {Kind::button, "\u26A0\uFE0F Grant Input Access\u2026", false, 0, MenuEffect::grantAccessibility});
    }
    if (state.startError) {
        rows.push_back({Kind::text, "Trackpad unavailable: " + *state.startError, false, 0, MenuEffect::none});
    }
    if (state.unreadSettings) {
        rows.push_back({Kind::text, "\u26A0\uFE0F " + *state.unreadSettings, false, 0, MenuEffect::none});
    }
    if (state.lastFired) {
        rows.push_back({Kind::text, lastLine(*state.lastFired), false, 0, MenuEffect::none});
        // Indented by three spaces so it reads as a continuation of the line above.
        if (state.lastFired->source) {
            rows.push_back({Kind::text, "   from " + *state.lastFired->source, false, 0, MenuEffect::none});
        }
    }
    rows.push_back({Kind::toggle, "Show Taps on Screen", state.showTaps, 0, MenuEffect::toggleShowTaps});
    rows.push_back({Kind::separator, "", false, 0, MenuEffect::none});
    rows.push_back({Kind::button, "Shortcut Packs\u2026", false, 0, MenuEffect::showPacks});
    rows.push_back({Kind::button, "Settings\u2026", false, ',', MenuEffect::showSettings});
    // Offered only when a controller exists, matching perform's null check.
    if (state.canCheckForUpdates) {
        rows.push_back({Kind::button, "Check for Updates\u2026", false, 0, MenuEffect::checkForUpdates});
    }
    rows.push_back({Kind::button, "Quit Velorin", false, 'Q', MenuEffect::quit});
    return rows;
}

MenuState MenuContent::state(AppModel& model) {
    auto& engine = model.engine();
    MenuState state;
    state.isEnabled = model.config().isEnabled;
    state.accessibilityTrusted = engine.accessibilityTrusted().get();
    state.startError = engine.startError().get();
    state.unreadSettings = model.unreadSettings.get();
    state.lastFired = engine.lastFired().get();
    state.showTaps = platform::current().defaults().boolForKey(showTapsKey);
    state.canCheckForUpdates = model.updates().controller() != nullptr;
    return state;
}

void MenuContent::perform(MenuEffect effect, AppModel& model) {
    switch (effect) {
        case MenuEffect::none:
        // quit needs the event loop, so the caller handles it; none belongs to text rows.
        case MenuEffect::quit:
            return;
        case MenuEffect::toggleEnabled: {
            // Copied, flipped and written back through setConfig instead of being changed in
            // place.
            auto config = model.config();
            config.isEnabled = !config.isEnabled;
            model.setConfig(std::move(config));
            return;
        }
        case MenuEffect::grantAccessibility:
            model.showSettings(SettingsTab::general);
            return;
        case MenuEffect::toggleShowTaps: {
            auto& defaults = platform::current().defaults();
            // Reads the stored value again, so the toggle flips what is saved, not the menu's
            // possibly stale snapshot.
            defaults.set(showTapsKey, PropertyValue(!defaults.boolForKey(showTapsKey)));
            return;
        }
        case MenuEffect::showPacks:
            model.showSettings(SettingsTab::packs);
            return;
        case MenuEffect::showSettings:
            model.showSettings(std::nullopt);
            return;
        case MenuEffect::checkForUpdates:
            if (auto* controller = model.updates().controller()) controller->checkForUpdates();
            return;
    }
}

}  // namespace velorin
