/*
 * Turns the key-binding text of other apps' menu items into a MenuKeyBinding, and that binding
 * into a macOS key equivalent. parseKeyBinding splits GTK's or Qt's ';'-separated form, and
 * parseKeyShortcuts takes the first space-separated combination. Both hand each piece to
 * parseKeySequence, which reads modifiers with applyModifier and the key with canonicalKey, and
 * both drop results that isCombination rejects. keyEquivalent then maps named keys through
 * linuxKeyOf and the KeyMap to a macOS virtual key, and keeps one-character keys as characters.
 * The lookup tables are function-local statics, built once on first use.
 */
#include "Platform/Linux/Accessibility/MenuKeyBinding.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "Platform/Linux/Keys/KeyMap.h"

namespace velorin::linux_platform {
namespace {

// Strips leading and trailing whitespace; the cast to unsigned char keeps bytes above 0x7F from
// reaching isspace as negative values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Modifier names of Qt's text, GTK's labels and accelerator names, and ARIA.
bool applyModifier(std::string_view name, MenuKeyBinding& binding) {
    // Names are trimmed and lowered first, so " Shift " and "CTRL" both count; any other name,
    // including an empty one, returns false and makes the caller reject the whole sequence.
    const std::string n = lowered(trimmed(name));
    if (n == "ctrl" || n == "control" || n == "primary") {
        binding.ctrl = true;
    } else if (n == "shift") {
        binding.shift = true;
    } else if (n == "alt" || n == "mod1") {
        binding.alt = true;
    } else if (n == "meta" || n == "super" || n == "mod4" || n == "win" || n == "logo") {
        binding.super = true;
    } else {
        return false;
    }
    return true;
}

// Key names as Qt, GTK (labels and key names) and ARIA spell them, and the
// characters GTK names by word.
const std::vector<std::pair<std::string_view, std::string_view>>& keySynonyms() {
    // Keys are lowered names as canonicalKey compares them; values are either the canonical names
    // linuxKeyOf looks up or the single character a word stands for.
    static const std::vector<std::pair<std::string_view, std::string_view>> table = {
        {"del", "Delete"},
        {"delete", "Delete"},
        {"esc", "Escape"},
        {"escape", "Escape"},
        {"pgup", "PageUp"},
        {"page up", "PageUp"},
        {"page_up", "PageUp"},
        {"pageup", "PageUp"},
        {"prior", "PageUp"},
        {"pgdown", "PageDown"},
        {"page down", "PageDown"},
        {"page_down", "PageDown"},
        {"pagedown", "PageDown"},
        {"next", "PageDown"},
        {"ins", "Insert"},
        {"insert", "Insert"},
        {"return", "Return"},
        {"enter", "Return"},
        {"backspace", "Backspace"},
        {"tab", "Tab"},
        {"space", "Space"},
        {"left", "Left"},
        {"right", "Right"},
        {"up", "Up"},
        {"down", "Down"},
        {"home", "Home"},
        {"end", "End"},
        {"arrowleft", "Left"},
        {"arrowright", "Right"},
        {"arrowup", "Up"},
        {"arrowdown", "Down"},
        {"plus", "+"},
        {"minus", "-"},
        {"equal", "="},
        {"comma", ","},
        {"period", "."},
        {"slash", "/"},
        {"backslash", "\\"},
        {"semicolon", ";"},
        {"apostrophe", "'"},
        {"grave", "`"},
        {"bracketleft", "["},
        {"bracketright", "]"},
    };
    return table;
}

std::optional<std::string> canonicalKey(std::string_view text) {
    // A single byte is taken as the key itself: printable ASCII is upper-cased ("e" becomes "E",
    // "+" stays "+"), while space, control bytes and any byte from 0x7F up give no key.
    if (text.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        if (c <= ' ' || c >= 0x7F) return std::nullopt;
        return std::string(1, static_cast<char>(std::toupper(c)));
    }
    // Longer text is trimmed and lowered, then looked up among the synonyms, so "PgUp" gives
    // "PageUp" and "comma" gives ",".
    const std::string n = lowered(trimmed(text));
    if (n.empty()) return std::nullopt;
    for (const auto& [name, canonical] : keySynonyms()) {
        if (name == n) return std::string(canonical);
    }
    // Function keys "f1" to "f12" in any case: "F12" lowers to "f12", its digits give 12, and the
    // result is "F12"; "F0" and "F13" fall through.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), ::isdigit)) {
        const int number = std::stoi(n.substr(1));
        if (number >= 1 && number <= 12) return "F" + std::to_string(number);
    }
    // A character outside ASCII that a label shows as itself.
    if (static_cast<unsigned char>(text.front()) >= 0x80) return std::string(text);
    return std::nullopt;
}

// A binding counts as a combination when it holds a modifier or a key longer than one byte, so
// "F3" alone counts while a bare mnemonic letter "N" does not.
bool isCombination(const MenuKeyBinding& b) { return b.ctrl || b.alt || b.shift || b.super || b.key.size() > 1; }

// Maps canonical key names to Linux input key codes; single characters are not in the table, so
// keyEquivalent keeps them as characters.
std::optional<int> linuxKeyOf(std::string_view name) {
    static const std::vector<std::pair<std::string_view, int>> table = {
        {"Return", KEY_ENTER},
        {"Tab", KEY_TAB},
        {"Space", KEY_SPACE},
        {"Backspace", KEY_BACKSPACE},
        {"Delete", KEY_DELETE},
        {"Escape", KEY_ESC},
        {"Insert", KEY_INSERT},
        {"Home", KEY_HOME},
        {"End", KEY_END},
        {"PageUp", KEY_PAGEUP},
        {"PageDown", KEY_PAGEDOWN},
        {"Left", KEY_LEFT},
        {"Right", KEY_RIGHT},
        {"Up", KEY_UP},
        {"Down", KEY_DOWN},
        {"F1", KEY_F1},
        {"F2", KEY_F2},
        {"F3", KEY_F3},
        {"F4", KEY_F4},
        {"F5", KEY_F5},
        {"F6", KEY_F6},
        {"F7", KEY_F7},
        {"F8", KEY_F8},
        {"F9", KEY_F9},
        {"F10", KEY_F10},
        {"F11", KEY_F11},
        {"F12", KEY_F12},
    };
    for (const auto& [n, code] : table) {
        if (n == name) return code;
    }
    return std::nullopt;
}

}  // namespace

// Rejects the text at the first unknown modifier or at a missing key, so "Ctrl+" (empty key text)
// and "Hyper+E" both give nothing.
std::optional<MenuKeyBinding> parseKeySequence(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    MenuKeyBinding binding;
    if (text.front() == '<') {
        // A GTK accelerator name: "<Primary><Shift>e".
        while (!text.empty() && text.front() == '<') {
            const auto close = text.find('>');
            if (close == std::string_view::npos) return std::nullopt;
            // Each bracketed name must be a modifier; an unclosed '<' or an unknown name rejects
            // the whole text, and what follows the last '>' is the key.
            if (!applyModifier(text.substr(1, close - 1), binding)) return std::nullopt;
            text.remove_prefix(close + 1);
        }
        auto key = canonicalKey(text);
        if (!key) return std::nullopt;
        binding.key = *key;
        return binding;
    }
    std::string_view keyText;
    std::string_view modifiers;
    // A lone "+" is the plus key itself, with no modifiers.
    if (text == "+") {
        keyText = text;
    } else if (text.size() >= 2 && text.substr(text.size() - 2) == "++") {
        keyText = text.substr(text.size() - 1);
        modifiers = text.substr(0, text.size() - 2);
    } else {
        // Otherwise the last '+' separates modifiers from the key: "Ctrl+Shift+E" gives the
        // modifiers "Ctrl+Shift" and the key "E"; text with no '+' is all key.
        const auto plus = text.rfind('+');
        if (plus == std::string_view::npos) {
            keyText = text;
        } else {
            keyText = text.substr(plus + 1);
            modifiers = text.substr(0, plus);
        }
    }
    // Every '+'-separated part must name a modifier; an empty part, as in "Ctrl++Shift+E", fails
    // applyModifier and rejects the text.
    while (!modifiers.empty()) {
        const auto plus = modifiers.find('+');
        if (!applyModifier(modifiers.substr(0, plus), binding)) return std::nullopt;
        if (plus == std::string_view::npos) break;
        modifiers.remove_prefix(plus + 1);
    }
    auto key = canonicalKey(trimmed(keyText));
    if (!key) return std::nullopt;
    binding.key = *key;
    return binding;
}

std::optional<MenuKeyBinding> parseKeyBinding(std::string_view text) {
    // Splitting on every ';' always gives at least one part; empty text gives one empty part,
    // which parses to nothing.
    std::vector<std::string_view> parts;
    for (;;) {
        const auto semicolon = text.find(';');
        parts.push_back(text.substr(0, semicolon));
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    // GTK: the mnemonic, the path of mnemonics ("Alt+F:N"), the accelerator.
    if (parts.size() == 3 && parts[1].find(':') != std::string_view::npos) {
        auto accelerator = parseKeySequence(parts[2]);
        if (accelerator && isCombination(*accelerator)) return accelerator;
        return std::nullopt;
    }
    // Qt's list: the first part that is a combination wins, so a bare mnemonic before it is
    // skipped.
    for (std::string_view part : parts) {
        auto binding = parseKeySequence(part);
        if (binding && isCombination(*binding)) return binding;
    }
    return std::nullopt;
}

std::optional<MenuKeyBinding> parseKeyShortcuts(std::string_view text) {
    text = trimmed(text);
    // The text up to the first space is the combination; with no space, find gives npos and substr
    // takes the whole text.
    const auto space = text.find(' ');
    auto binding = parseKeySequence(text.substr(0, space));
    if (binding && isCombination(*binding)) return binding;
    return std::nullopt;
}

// Example: Alt+F4 sets 2 and, lacking ctrl, 8, so its bits are 10 with F4's macOS virtual key;
// Ctrl+Shift+E gives bits 1 and the character "E".
std::optional<MenuKeyEquivalent> keyEquivalent(const MenuKeyBinding& binding) {
    MenuKeyEquivalent equivalent;
    if (binding.shift) equivalent.modifierBits |= 1;
    if (binding.alt) equivalent.modifierBits |= 2;
    if (binding.super) equivalent.modifierBits |= 4;
    if (!binding.ctrl) equivalent.modifierBits |= 8;
    if (auto linuxKey = linuxKeyOf(binding.key)) {
        auto mac = macVirtualKey(*linuxKey);
        // A named key that the KeyMap has no macOS code for gives no equivalent, rather than
        // falling back to a character.
        if (!mac) return std::nullopt;
        equivalent.virtualKey = *mac;
        return equivalent;
    }
    // Keys outside linuxKeyOf's table, including "+" and non-ASCII characters, are passed on as
    // the character; only an empty key gives nothing.
    if (binding.key.empty()) return std::nullopt;
    equivalent.character = binding.key;
    return equivalent;
}

}  // namespace velorin::linux_platform
