/*
 * Chooses which body the menu-command picker shows from four flags, and builds the guidance screen
 * (symbol, title, steps and an optional button) for every body except commands. body() is decided
 * first and its result is passed to screen(), while readingScreen() and title() stand on their
 * own. Place names in the step texts come from places::name rather than being written into the
 * strings.
 */
#include "Velorin/Editor/MenuPicker/MenuPickerGuidance.h"

#include "Support/Places.h"

namespace velorin {

// Permission outranks everything: with trusted false the other three flags are ignored. Example:
// trusted, running and no commands gives unread; trusted with nothing running and nothing
// installed gives notInstalled.
MenuPickerBody MenuPickerGuidance::body(bool trusted, bool anyRunning, bool anyCommands, bool anyInstalled) {
    if (!trusted) return MenuPickerBody::permission;
    if (anyRunning) return anyCommands ? MenuPickerBody::commands : MenuPickerBody::unread;
    return anyInstalled ? MenuPickerBody::notRunning : MenuPickerBody::notInstalled;
}

// The open button is built once and shared by the notRunning and notInstalled screens, so with
// canOpen false those two screens have no button. The permission and unread screens always carry
// their own button, whatever canOpen is.
GuidanceScreen MenuPickerGuidance::screen(MenuPickerBody body, const std::string& name, bool canOpen) {
    const std::string steps = places::name(places::Place::inputAccessSteps);
    std::optional<GuidanceButton> open;
    if (canOpen) open = GuidanceButton{"Open " + name, true, GuidanceAction::openApp};
    switch (body) {
        case MenuPickerBody::permission:
            return {"lock.shield",
                    "Allow Velorin to read menus",
                    {"Click " + steps + " below.",
                     "Run the commands it gives in " + places::name(places::Place::terminal) +
                         ", so Velorin can read the touchpad and type keys.",
                     "Come back here. The menus appear by themselves."},
                    GuidanceButton{steps, true, GuidanceAction::openSystemSettings}};
        case MenuPickerBody::unread:
            return {"menubar.rectangle",
                    "Couldn't read " + name + "'s menus yet",
                    {"Apps show their menus to Velorin only if they started after Velorin switched on "
                     "accessibility. Quit " +
                         name + ", open it again, then click Try Again.",
                     "Apps that keep their menus behind a menu button rather than in a menu bar (most GNOME apps) "
                     "have no commands to list here."},
                    GuidanceButton{"Try Again", true, GuidanceAction::tryAgain}};
        case MenuPickerBody::notRunning:
            return {"macwindow",
                    "Open " + name + " to see its menus",
                    {"Velorin reads the commands from an app's menu bar while it's running.",
                     "Open " + name +
                         ". Its menus appear here as soon as it's running; you don't need to come back and reopen "
                         "this."},
                    open};
        case MenuPickerBody::notInstalled:
            return {"arrow.down.app",
                    name + " isn't on " + places::name(places::Place::computer),
                    {"Velorin reads commands from an app's menus, so the app needs to be installed and open.",
                     "Install " + name + ", open it, and its menus appear here."},
                    open};
        // commands has no guidance screen, so it breaks out to the empty screen below, as does any
        // value outside the enumerators.
        case MenuPickerBody::commands:
            break;
    }
    // An empty screen: no symbol, title or steps, and no button.
    return {};
}

// No steps and no button, so only the symbol and the title show while reading.
GuidanceScreen MenuPickerGuidance::readingScreen(const std::string& name) {
    return {"menubar.rectangle", "Reading " + name + "'s menus\u2026", {}, std::nullopt};
}

// Example: "Mail" gives "Mail's menus", and an empty name gives the generic title.
std::string MenuPickerGuidance::title(const std::string& appName) {
    return appName.empty() ? std::string("Menu commands") : appName + "'s menus";
}

}  // namespace velorin
