#pragma once
// How a stored combination is shown on Linux: by the keys it presses there,
// the way the key rules press it. In ordinary apps command and control are
// both Ctrl (control is Super when both are held), option is Alt, shift is
// Shift; in terminals command is Ctrl+Shift. The system's own combinations are
// shown as the desktop's shortcut for the same thing where the desktop is
// known. The stored form never changes; only what the user reads does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Actions/KeyCombo.h"

namespace velorin {

// Whether the combination goes to an ordinary app or to a terminal emulator.
enum class KeyTarget { ordinary, terminal };

// The keys of a combination as key caps, modifiers first: {"Ctrl", "Shift", "T"}.
std::vector<std::string> keyCaps(const KeyCombo& combo, KeyTarget target = KeyTarget::ordinary);
// The caps joined the Linux way: "Ctrl+Shift+T".
std::string keyText(const KeyCombo& combo, KeyTarget target = KeyTarget::ordinary);

// The rule alone, without asking the platform about system combinations.
std::vector<std::string> linuxKeyCaps(const KeyCombo& combo, KeyTarget target);

// What only the platform knows about the desktop's keys, installed once at
// start by the composition; without it the rule alone applies.
struct DesktopKeys {
    // The caps of the desktop's own shortcut for a system combination;
    // absent when the combination is not one or the desktop is not known.
    std::function<std::optional<std::vector<std::string>>(const KeyCombo&)> systemShortcut;
    // Whether the app under a bundle identifier is a terminal emulator.
    std::function<bool(const std::string&)> isTerminal;
};
void installDesktopKeys(DesktopKeys keys);

// Terminal when every app of a non-empty scope is a terminal emulator, as the
// installed platform tells.
KeyTarget keyTarget(const std::vector<std::string>& apps);

}  // namespace velorin
