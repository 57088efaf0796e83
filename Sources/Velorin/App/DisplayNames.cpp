/*
 * Turns gestures, actions and commands into the text and symbol names the user sees. Gesture and
 * action payloads are variants, visited with a generic lambda that picks a branch at compile time
 * by alternative type. The enum overloads switch over each value, with an empty string after the
 * switch for a value that matches no case. Some parts come from elsewhere: app names from AppInfo,
 * key combinations from keyText and desktop place names from places.
 */
#include "Velorin/App/DisplayNames.h"

#include <array>
#include <cctype>
#include <string>
#include <type_traits>

#include "Actions/KeyNames.h"
#include "Actions/OpenTarget.h"
#include "Platform/FileManager.h"
#include "Platform/Platform.h"
#include "Support/Places.h"
#include "Velorin/App/AppInfo.h"

namespace velorin {

namespace {

// A hand-edited file can hold any count; anything up to one reads as a single tap.
std::string_view tapCountWord(int count) {
    // A count of 0 or below reads as "tap"; 3 and every larger count, such as 5, read as "triple
    // tap".
    if (count <= 1) return "tap";
    if (count == 2) return "double tap";
    return "triple tap";
}

// Reached only for the corner alternative; the empty string after the switch covers a value that
// matches no enumerator.
std::string_view cornerWords(Gesture::Corner corner) {
    switch (corner) {
        case Gesture::Corner::topLeft:
            return "top left";
        case Gesture::Corner::topRight:
            return "top right";
        case Gesture::Corner::bottomLeft:
            return "bottom left";
        case Gesture::Corner::bottomRight:
            return "bottom right";
    }
    return "";
}

// The text is resolved against the home directory. A file shows its last path component ("Open
// report.pdf"), and an address with a host shows the host ("Open example.com"). An address without
// a host shows the raw text, and text that can't be resolved gives a generic prompt.
std::string openDisplayName(const std::string& text) {
    const auto url = OpenTarget::url(text, platform::current().fileManager().homeDirectory());
    if (!url) return "Open a website or file";
    if (url->isFile()) return "Open " + url->lastPathComponent();
    if (auto host = url->host()) return "Open " + *host;
    return "Open " + text;
}

// "Workspace to the left", from the desktop's name for a virtual desktop.
std::string_view workspaceTowards(SystemCommand command) {
    // The lambda and both strings are statics, so the place name is read and titled only once, on
    // the first call. The returned string_view points into those statics and stays valid. Only the
    // first byte is upper-cased; the unsigned char cast keeps std::toupper defined for bytes above
    // 127. If the place name were "space", the result would be "Space to the left".
    static const auto titled = [](std::string side) {
        std::string name = places::name(places::Place::workspace);
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name + " to the " + side;
    };
    static const std::string left = titled("left");
    static const std::string right = titled("right");
    // Any command other than spaceLeft gets the right-hand text; only the two space commands reach
    // this function.
    return command == SystemCommand::spaceLeft ? left : right;
}

}  // namespace

// Tap{fingers 3, count 2} gives "3-finger double tap". The final else handles whichever
// alternative is neither Tap nor Hold, which is the corner kind.
std::string displayName(const Gesture& gesture) {
    return std::visit(
        [](const auto& g) -> std::string {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, Gesture::Tap>) {
                return std::to_string(g.fingers) + "-finger " + std::string(tapCountWord(g.count));
            } else if constexpr (std::is_same_v<T, Gesture::Hold>) {
                return std::to_string(g.fingers) + "-finger hold";
            } else {
                return "Corner tap: " + std::string(cornerWords(g.corner));
            }
        },
        gesture.payload());
}

// `target` changes only the keystroke text; every other action ignores it.
std::string displayName(const Action& action, KeyTarget target) {
    return std::visit(
        [target](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, Action::OpenApp>) {
                // The toggle flag picks the verb, and the app part comes from AppInfo::name, so it
                // falls back as that does for unknown apps.
                return std::string(a.toggle ? "Toggle " : "Open ") + AppInfo::name(a.bundleID);
            } else if constexpr (std::is_same_v<T, Action::Keystroke>) {
                return "Press " + keyText(a.combo, target);
            } else if constexpr (std::is_same_v<T, Action::Window>) {
                return std::string(displayName(a.command));
            } else if constexpr (std::is_same_v<T, Action::Media>) {
                return std::string(displayName(a.key));
            } else if constexpr (std::is_same_v<T, Action::MenuItem>) {
                return a.command.title();
            } else if constexpr (std::is_same_v<T, Action::System>) {
                return std::string(displayName(a.command));
            } else if constexpr (std::is_same_v<T, Action::Open>) {
                return openDisplayName(a.url);
            } else {
                // Every Action alternative must have a branch above: a new alternative fails this
                // assertion at compile time instead of being named as a shortcut.
                static_assert(std::is_same_v<T, Action::Shortcut>);
                // A shortcut with no name yet gets a generic label; otherwise the name is wrapped
                // in curly quotes.
                if (a.name.empty()) return "Run a shortcut";
                return "Run \u201C" + a.name + "\u201D";
            }
        },
        action.payload());
}

// Each label is a string literal, so the returned view never dangles.
std::string_view displayName(WindowCommand command) {
    switch (command) {
        case WindowCommand::leftHalf:
            return "Window \u2192 left half";
        case WindowCommand::rightHalf:
            return "Window \u2192 right half";
        case WindowCommand::topHalf:
            return "Window \u2192 top half";
        case WindowCommand::bottomHalf:
            return "Window \u2192 bottom half";
        case WindowCommand::maximize:
            return "Window \u2192 fill screen";
        case WindowCommand::center:
            return "Window \u2192 center";
        case WindowCommand::nextDisplay:
            return "Window \u2192 next display";
    }
    return "";
}

std::string_view displayName(MediaKey key) {
    switch (key) {
        case MediaKey::playPause:
            return "Play / Pause";
        case MediaKey::next:
            return "Next track";
        case MediaKey::previous:
            return "Previous track";
        case MediaKey::volumeUp:
            return "Volume up";
        case MediaKey::volumeDown:
            return "Volume down";
        case MediaKey::mute:
            return "Mute";
    }
    return "";
}

std::string_view displayName(SystemCommand command) {
    switch (command) {
        case SystemCommand::lockScreen:
            return "Lock screen";
        case SystemCommand::showDesktop:
            return "Show desktop";
        case SystemCommand::missionControl:
            // These two labels come from places, so they use the desktop's own term for the view.
            return places::spelled(places::Place::overview);
        case SystemCommand::appWindows:
            return places::spelled(places::Place::appWindows);
        case SystemCommand::spaceLeft:
        case SystemCommand::spaceRight:
            return workspaceTowards(command);
        case SystemCommand::sleepDisplay:
            return "Sleep display";
        case SystemCommand::screenSaver:
            return "Screen saver";
        case SystemCommand::darkMode:
            return "Light / dark mode";
        case SystemCommand::brightnessUp:
            return "Brightness up";
        case SystemCommand::brightnessDown:
            return "Brightness down";
    }
    return "";
}

// Symbol names per system command, as plain strings; an out-of-range value gets an empty name.
std::string_view symbol(SystemCommand command) {
    switch (command) {
        case SystemCommand::lockScreen:
            return "lock.fill";
        case SystemCommand::showDesktop:
            return "menubar.dock.rectangle";
        case SystemCommand::missionControl:
            return "rectangle.3.group";
        case SystemCommand::appWindows:
            return "macwindow.on.rectangle";
        case SystemCommand::spaceLeft:
            return "arrow.left.square.fill";
        case SystemCommand::spaceRight:
            return "arrow.right.square.fill";
        case SystemCommand::sleepDisplay:
            return "moon.zzz.fill";
        case SystemCommand::screenSaver:
            return "sparkles.tv";
        case SystemCommand::darkMode:
            return "circle.lefthalf.filled";
        case SystemCommand::brightnessUp:
            return "sun.max.fill";
        case SystemCommand::brightnessDown:
            return "sun.min.fill";
    }
    return "";
}

// Anything that is neither a tap nor a hold gets the corner symbol.
std::string_view symbol(const Gesture& gesture) {
    if (gesture.asTap()) return "hand.tap";
    if (gesture.asHold()) return "hand.raised";
    return "arrow.up.left.and.arrow.down.right";
}

}  // namespace velorin
