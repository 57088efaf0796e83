#include "Actions/KeyNames.h"

#include <algorithm>
#include <utility>

namespace velorin {

namespace {

using M = KeyCombo::Modifiers;

// Keys whose macOS name is a symbol a Linux keyboard labels with a word.
std::string linuxKeyName(const KeyCombo& combo) {
    switch (combo.keyCode) {
        case 36:
            return "Enter";
        case 48:
            return "Tab";
        case 51:
            return "Backspace";
        case 53:
            return "Esc";
        default:
            break;
    }
    if (auto name = KeyCombo::name(combo.keyCode)) return std::string(*name);
    return "key " + std::to_string(combo.keyCode);
}

// Set once at start, before any window shows a key; read only after.
DesktopKeys& desktopKeys() {
    static DesktopKeys keys;
    return keys;
}

}  // namespace

std::vector<std::string> linuxKeyCaps(const KeyCombo& combo, KeyTarget target) {
    const M m = combo.modifiers;
    const bool command = m.contains(M::command);
    const bool control = m.contains(M::control);
    // As the key rules press it: command is Ctrl (Ctrl+Shift in terminals),
    // control is Ctrl too unless command is held, then it is Super.
    const bool super = command && control;
    const bool ctrl = command || control;
    const bool shift = m.contains(M::shift) || (command && target == KeyTarget::terminal);
    std::vector<std::string> caps;
    if (ctrl) caps.emplace_back("Ctrl");
    if (super) caps.emplace_back("Super");
    if (m.contains(M::option)) caps.emplace_back("Alt");
    if (shift) caps.emplace_back("Shift");
    caps.push_back(linuxKeyName(combo));
    return caps;
}

std::vector<std::string> keyCaps(const KeyCombo& combo, KeyTarget target) {
    if (const auto& shortcut = desktopKeys().systemShortcut) {
        if (auto caps = shortcut(combo); caps && !caps->empty()) return *caps;
    }
    return linuxKeyCaps(combo, target);
}

std::string keyText(const KeyCombo& combo, KeyTarget target) {
    std::string text;
    for (const auto& cap : keyCaps(combo, target)) {
        if (!text.empty()) text += '+';
        text += cap;
    }
    return text;
}

void installDesktopKeys(DesktopKeys keys) { desktopKeys() = std::move(keys); }

KeyTarget keyTarget(const std::vector<std::string>& apps) {
    const auto& isTerminal = desktopKeys().isTerminal;
    if (apps.empty() || !isTerminal) return KeyTarget::ordinary;
    const bool allTerminals = std::all_of(apps.begin(), apps.end(), isTerminal);
    return allTerminals ? KeyTarget::terminal : KeyTarget::ordinary;
}

}  // namespace velorin
