#pragma once
// The key combination another app's menu item shows, read from the forms the
// accessibility bus carries it in: GTK's "mnemonic;path;accelerator"
// ("N;Alt+F:N;Ctrl+N", or with accelerator names, "<Primary>n"), Qt's key
// sequence text ("Ctrl+Shift+E", "Ctrl++"), and a "keyshortcuts" attribute
// ("Control+Shift+E"). What it presses becomes the macOS form that presses
// the same keys back in ordinary apps (Ctrl → command, Alt → option,
// Shift → shift, Super → control).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velorin::linux_platform {

// Keys held together as a Linux app names them.
struct MenuKeyBinding {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool super = false;
    std::string key;  // one character ("N", "+") or a key's name ("F3", "Delete")
    bool operator==(const MenuKeyBinding&) const = default;
};

// One combination in Qt's text or the "keyshortcuts" form ("Ctrl+Shift+E",
// "Ctrl++", "Control+Shift+E"), or a GTK accelerator name ("<Primary><Shift>e").
// Absent when there is no key or a part is not a modifier.
std::optional<MenuKeyBinding> parseKeySequence(std::string_view text);
// An item's key binding as the bus gives it: GTK's three parts separated by
// ";" (the accelerator is the last), or Qt's bindings separated by ";" (the
// first that holds a modifier or a key of its own counts). A plain mnemonic
// (one character, no modifier) is no combination.
std::optional<MenuKeyBinding> parseKeyBinding(std::string_view text);
// The "keyshortcuts" attribute: combinations separated by spaces; the first.
std::optional<MenuKeyBinding> parseKeyShortcuts(std::string_view text);

// The menu item's key equivalent as the Accessibility interface gives it:
// the character (for one-character keys) or the macOS virtual key (for named
// keys), and the modifier bits (1 shift, 2 option, 4 control, 8 no command).
struct MenuKeyEquivalent {
    std::optional<std::string> character;
    std::optional<std::uint16_t> virtualKey;
    std::uint8_t modifierBits = 0;
    bool operator==(const MenuKeyEquivalent&) const = default;
};
// Absent when the key has no macOS counterpart.
std::optional<MenuKeyEquivalent> keyEquivalent(const MenuKeyBinding& binding);

}  // namespace velorin::linux_platform
