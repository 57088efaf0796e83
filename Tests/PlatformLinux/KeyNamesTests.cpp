// What the user reads for a stored combination against what the key rules
// press for it, over every keystroke of the built-in catalog.

#include "Actions/KeyNames.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Actions/Action.h"
#include "Config/PackCatalog.h"
#include "Platform/EventSystem.h"
#include "Platform/Linux/Keys/KeyMap.h"
#include "Platform/Linux/Keys/KeyRules.h"

using namespace velorin;
using namespace velorin::linux_platform;

namespace {

using M = KeyCombo::Modifiers;

// Turns a combo's modifiers into the event flags the key rules read. Option becomes alternate, and
// any other modifier, such as function, adds no flag.
std::uint64_t flagsOf(const KeyCombo& combo) {
    std::uint64_t flags = 0;
    if (combo.modifiers.contains(M::command)) flags |= event_flags::command;
    if (combo.modifiers.contains(M::control)) flags |= event_flags::control;
    if (combo.modifiers.contains(M::option)) flags |= event_flags::alternate;
    if (combo.modifiers.contains(M::shift)) flags |= event_flags::shift;
    return flags;
}

// The modifier caps of what the rules press, in the order the caps show them.
std::vector<std::string> pressedModifiers(const LinuxCombination& c) {
    std::vector<std::string> caps;
    // Checks membership only, so the order in which the rules list modifiers does not matter. The
    // caps order is fixed as Ctrl, Super, Alt, Shift.
    const auto has = [&](int key) {
        return std::find(c.modifiers.begin(), c.modifiers.end(), key) != c.modifiers.end();
    };
    if (has(KEY_LEFTCTRL)) caps.emplace_back("Ctrl");
    if (has(KEY_LEFTMETA)) caps.emplace_back("Super");
    if (has(KEY_LEFTALT)) caps.emplace_back("Alt");
    if (has(KEY_LEFTSHIFT)) caps.emplace_back("Shift");
    return caps;
}

}  // namespace

// Covers every keystroke binding of every pack, both in an ordinary app and in a terminal. The
// caps shown for a combination must name exactly the modifiers the rules press, and the last cap
// must name the key.
TEST(KeyNames, everyCatalogKeystrokeShowsTheModifiersItPresses) {
    int rows = 0;
    for (const Pack& pack : PackCatalog::all()) {
        auto check = [&](const Binding& binding) {
            const auto* keystroke = binding.action.as<Action::Keystroke>();
            if (!keystroke) return;
            ++rows;
            const KeyCombo combo = keystroke->combo;
            for (auto [style, target] : {std::pair{KeyStyle::ordinary, KeyTarget::ordinary},
                                         std::pair{KeyStyle::terminal, KeyTarget::terminal}}) {
                const std::string where = pack.id + ": " + binding.title.value_or("") + " " + combo.description();
                // DesktopKind::other keeps desktop shortcuts out, so the rules press the
                // combination itself and not a system substitute.
                const auto pressed = linuxCombination(combo.keyCode, flagsOf(combo), style, DesktopKind::other);
                ASSERT_TRUE(pressed) << where;
                auto caps = linuxKeyCaps(combo, target);
                ASSERT_GE(caps.size(), 1u) << where;
                // The last cap is the key and the rest are modifiers, so popping it leaves a list
                // to compare with what the rules press.
                const std::string key = caps.back();
                caps.pop_back();
                EXPECT_EQ(caps, pressedModifiers(*pressed)) << where;
                // The key is named, never a code, and never a macOS symbol.
                EXPECT_EQ(key.find("key "), std::string::npos) << where;
                for (const char* mac : {"\u2318", "\u2325", "\u2303", "\u21E7", "\u21A9", "\u232B", "\u238B", "\u21E5"})
                    EXPECT_EQ(key.find(mac), std::string::npos) << where;
            }
        };
        for (const auto& b : pack.bindings) check(b);
        for (const auto& b : pack.library) check(b);
    }
    // Guards against a catalog that yields few keystrokes, which would let the loop pass while
    // checking almost nothing.
    EXPECT_GT(rows, 50);
}

TEST(KeyNames, theRuleWritesCombinationsTheLinuxWay) {
    struct Case {
        KeyCombo combo;
        KeyTarget target;
        std::vector<std::string> caps;
    };
    // Command with key 17 in a terminal shows as Ctrl+Shift+T, the same as command with shift in
    // an ordinary app. Control and command stay apart as Ctrl and Super. Key 105 has no name, so
    // it shows as "key 105" after all four modifiers.
    const std::vector<Case> cases{
        {KeyCombo(17, {M::command, M::shift}), KeyTarget::ordinary, {"Ctrl", "Shift", "T"}},
        {KeyCombo(17, M::command), KeyTarget::terminal, {"Ctrl", "Shift", "T"}},
        {KeyCombo(8, M::control), KeyTarget::terminal, {"Ctrl", "C"}},
        {KeyCombo(38, {M::control, M::command}), KeyTarget::ordinary, {"Ctrl", "Super", "J"}},
        {KeyCombo(36, M::option), KeyTarget::ordinary, {"Alt", "Enter"}},
        {KeyCombo(51, {M::shift, M::command}), KeyTarget::ordinary, {"Ctrl", "Shift", "Backspace"}},
        {KeyCombo(53, {}), KeyTarget::ordinary, {"Esc"}},
        {KeyCombo(48, M::control), KeyTarget::ordinary, {"Ctrl", "Tab"}},
        {KeyCombo(120, {M::option, M::function}), KeyTarget::ordinary, {"Alt", "F2"}},
        {KeyCombo(105, {M::control, M::option, M::shift, M::command}),
         KeyTarget::ordinary,
         {"Ctrl", "Super", "Alt", "Shift", "key 105"}},
    };
    for (const auto& c : cases) EXPECT_EQ(linuxKeyCaps(c.combo, c.target), c.caps) << c.combo.description();
    // keyText joins the same caps with "+".
    EXPECT_EQ(keyText(KeyCombo(17, {M::command, M::shift})), "Ctrl+Shift+T");
    EXPECT_EQ(keyText(KeyCombo(17, M::command), KeyTarget::terminal), "Ctrl+Shift+T");
}

TEST(KeyNames, systemCombinationsAreNamedByTheDesktopsShortcut) {
    struct Case {
        KeyCombo combo;
        DesktopKind desktop;
        std::vector<std::string> caps;
    };
    // The same macOS combination gives different caps on each desktop. Control with key 124 is
    // Super+Page Down on GNOME but Ctrl+Super with an arrow on KDE.
    const std::vector<Case> cases{
        {KeyCombo::missionControl, DesktopKind::gnome, {"Super"}},
        {KeyCombo::missionControl, DesktopKind::kde, {"Super", "W"}},
        {KeyCombo::spotlight, DesktopKind::kde, {"Alt", "Space"}},
        {KeyCombo::screenshot, DesktopKind::kde, {"Super", "Shift", "Print"}},
        {KeyCombo(124, M::control), DesktopKind::gnome, {"Super", "Page Down"}},
        {KeyCombo(124, M::control), DesktopKind::kde, {"Ctrl", "Super", "\u2192"}},
    };
    for (const auto& c : cases) {
        const auto shortcut = desktopShortcut(c.combo.keyCode, flagsOf(c.combo), c.desktop);
        ASSERT_TRUE(shortcut) << c.combo.description();
        EXPECT_EQ(keyCapNames(*shortcut), c.caps) << c.combo.description();
    }
    // Every key any desktop shortcut presses has a name on its cap.
    for (const DesktopKind desktop : {DesktopKind::gnome, DesktopKind::kde}) {
        for (std::uint16_t key = 0; key < 128; ++key) {
            // The four low bits of flags pick command, control, option and shift, so the loop
            // covers all 16 modifier sets for every key below 128.
            for (std::uint64_t flags = 0; flags < 16; ++flags) {
                const std::uint64_t f = (flags & 1 ? event_flags::command : 0) |
                                        (flags & 2 ? event_flags::control : 0) |
                                        (flags & 4 ? event_flags::alternate : 0) | (flags & 8 ? event_flags::shift : 0);
                if (auto s = desktopShortcut(key, f, desktop)) {
                    for (const auto& cap : keyCapNames(*s)) EXPECT_EQ(cap.find("key "), std::string::npos) << key;
                }
            }
        }
    }
}
