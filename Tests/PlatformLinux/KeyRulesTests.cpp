/*
 * Tests how the key rules turn a macOS key code and modifier flags into the Linux keys to press.
 * The result depends on whether a terminal is in front and on which desktop runs. It also tests
 * how the desktop and terminals are recognised, and that every catalog row holding control gets
 * its expected keys. The last tests post keystrokes through LinuxEventSystem into an output that
 * records every write, with the front app taken from a simulated desktop or from a variable.
 * Combinations are compared as text built by text(), so the order of modifiers is checked too.
 */
#include "Platform/Linux/Keys/KeyRules.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

#include <filesystem>

#include "Actions/Action.h"
#include "Actions/ActionRunner.h"
#include "Config/PackCatalog.h"
#include "Platform/EventSystem.h"
#include "Platform/Linux/Apps/AppIdentity.h"
#include "Platform/Linux/Keys/KeyMap.h"
#include "Platform/Linux/Keys/VirtualKeyboard.h"
#include "Platform/Linux/LinuxEventSystem.h"
#include "Platform/Linux/QtServices.h"
#include "Platform/Platform.h"
#include "Platform/Sim/SimPlatform.h"

using namespace velorin;
using namespace velorin::linux_platform;

namespace {

// Short names for the event flags used in the case tables.
constexpr std::uint64_t cmd = event_flags::command;
constexpr std::uint64_t ctrl = event_flags::control;
constexpr std::uint64_t opt = event_flags::alternate;
constexpr std::uint64_t shift = event_flags::shift;

// "Ctrl+Shift+T": what a person reads on the keys pressed.
std::string text(const std::optional<LinuxCombination>& c) {
    if (!c) return "(nothing)";
    // Only keys used by the cases are named. KEY_BACKSLASH's name is two backslash characters,
    // which matches the escaped expected strings.
    static const std::map<int, std::string> names{
        {KEY_LEFTCTRL, "Ctrl"},
        {KEY_LEFTMETA, "Super"},
        {KEY_LEFTALT, "Alt"},
        {KEY_LEFTSHIFT, "Shift"},
        {KEY_TAB, "Tab"},
        {KEY_GRAVE, "`"},
        {KEY_ENTER, "Return"},
        {KEY_SPACE, "Space"},
        {KEY_UP, "Up"},
        {KEY_DOWN, "Down"},
        {KEY_LEFT, "Left"},
        {KEY_RIGHT, "Right"},
        {KEY_PAGEUP, "PageUp"},
        {KEY_PAGEDOWN, "PageDown"},
        {KEY_SYSRQ, "Print"},
        {KEY_EQUAL, "="},
        {KEY_BACKSLASH, "\\\\"},
        {KEY_SLASH, "/"},
        {KEY_DOT, "."},
        {KEY_F7, "F7"},
        {KEY_A, "A"},
        {KEY_C, "C"},
        {KEY_D, "D"},
        {KEY_E, "E"},
        {KEY_G, "G"},
        {KEY_J, "J"},
        {KEY_K, "K"},
        {KEY_L, "L"},
        {KEY_O, "O"},
        {KEY_Q, "Q"},
        {KEY_R, "R"},
        {KEY_T, "T"},
        {KEY_U, "U"},
        {KEY_V, "V"},
        {KEY_W, "W"},
        {KEY_3, "3"},
        {KEY_4, "4"},
        {KEY_5, "5"},
    };
    auto name = [](int key) {
        auto it = names.find(key);
        // An unnamed key shows as "key" and its number with no space, so an unexpected key makes a
        // visible mismatch.
        return it == names.end() ? "key" + std::to_string(key) : it->second;
    };
    std::string out;
    // Modifiers are written in the order the combination lists them, so each expected string also
    // fixes that order.
    for (int m : c->modifiers) out += name(m) + "+";
    return out + name(c->key);
}

// Same flag mapping as the caps tests: option becomes alternate, and other modifiers add nothing.
std::uint64_t flagsOf(const KeyCombo& combo) {
    using M = KeyCombo::Modifiers;
    std::uint64_t flags = 0;
    if (combo.modifiers.contains(M::command)) flags |= cmd;
    if (combo.modifiers.contains(M::control)) flags |= ctrl;
    if (combo.modifiers.contains(M::option)) flags |= opt;
    if (combo.modifiers.contains(M::shift)) flags |= shift;
    return flags;
}

}  // namespace

TEST(KeyRules, modifiersFollowTheKindOfAppInFront) {
    struct Case {
        const char* name;
        std::uint16_t key;
        std::uint64_t flags;
        KeyStyle app;
        const char* pressed;
    };
    // In an ordinary app, command alone and control alone each press Ctrl, and the two together
    // press Ctrl+Super. In a terminal, command adds Shift to Ctrl, shift held with command is
    // pressed once, and control stays plain Ctrl. A modifier key's own event presses just its
    // Linux modifier, and a code with no Linux key presses nothing.
    const Case cases[] = {
        {"command in an ordinary app", 17, cmd, KeyStyle::ordinary, "Ctrl+T"},
        {"control in an ordinary app", 48, ctrl, KeyStyle::ordinary, "Ctrl+Tab"},
        {"command and control stay apart", 14, cmd | ctrl, KeyStyle::ordinary, "Ctrl+Super+E"},
        {"option and shift", 15, opt | shift, KeyStyle::ordinary, "Alt+Shift+R"},
        {"every modifier", 0, cmd | ctrl | opt | shift, KeyStyle::ordinary, "Ctrl+Super+Alt+Shift+A"},
        {"command in a terminal", 17, cmd, KeyStyle::terminal, "Ctrl+Shift+T"},
        {"command and shift in a terminal press shift once", 2, cmd | shift, KeyStyle::terminal, "Ctrl+Shift+D"},
        {"control in a terminal", 8, ctrl, KeyStyle::terminal, "Ctrl+C"},
        {"command and control in a terminal", 40, cmd | ctrl, KeyStyle::terminal, "Ctrl+Shift+Super+K"},
        {"no modifier", 36, 0, KeyStyle::terminal, "Return"},
        {"function and numeric-pad flags mean nothing", 126, event_flags::secondaryFn | event_flags::numericPad | opt,
         KeyStyle::ordinary, "Alt+Up"},
        {"a modifier key's own event", 55, cmd, KeyStyle::ordinary, "Ctrl"},
        {"a key with no Linux counterpart", 200, cmd, KeyStyle::ordinary, "(nothing)"},
    };
    for (const auto& c : cases) {
        // DesktopKind::other, so no desktop shortcut replaces any of these.
        EXPECT_EQ(text(linuxCombination(c.key, c.flags, c.app, DesktopKind::other)), c.pressed) << c.name;
    }
}

TEST(KeyRules, systemCombinationsPressTheDesktopsOwnShortcut) {
    struct Case {
        const char* name;
        std::uint16_t key;
        std::uint64_t flags;
        const char* gnome;
        const char* kde;
        const char* other;
    };
    // Each row gives what GNOME, KDE and any other desktop press. On other desktops the
    // combination is mapped like an app's, so the screenshot rows become Ctrl+Shift plus a digit
    // key.
    const Case cases[] = {
        {"Overview", 126, ctrl, "Super", "Super+W", "Ctrl+Up"},
        {"App windows", 125, ctrl, "Super+`", "Ctrl+F7", "Ctrl+Down"},
        {"Search", 49, cmd, "Super", "Alt+Space", "Ctrl+Space"},
        {"screenshot of the screen", 20, cmd | shift, "Shift+Print", "Shift+Print", "Ctrl+Shift+3"},
        {"screenshot of an area", 21, cmd | shift, "Print", "Super+Shift+Print", "Ctrl+Shift+4"},
        {"screenshot panel", 23, cmd | shift, "Print", "Print", "Ctrl+Shift+5"},
        {"lock screen", 12, ctrl | cmd, "Super+L", "Super+L", "Ctrl+Super+Q"},
        {"emoji and symbols", 49, ctrl | cmd, "Super+.", "Super+.", "Ctrl+Super+Space"},
        {"next input source", 49, ctrl | opt, "Super+Space", "Super+Alt+K", "Ctrl+Alt+Space"},
        {"previous input source", 49, ctrl, "Super+Shift+Space", "Super+Alt+K", "Ctrl+Space"},
        {"Workspace to the left", 123, ctrl, "Super+PageUp", "Ctrl+Super+Left", "Ctrl+Left"},
        {"Workspace to the right", 124, ctrl, "Super+PageDown", "Ctrl+Super+Right", "Ctrl+Right"},
    };
    for (const auto& c : cases) {
        // The desktop's shortcut does not depend on the app in front, so both styles must give the
        // same keys on GNOME and on KDE.
        for (KeyStyle app : {KeyStyle::ordinary, KeyStyle::terminal}) {
            EXPECT_EQ(text(linuxCombination(c.key, c.flags, app, DesktopKind::gnome)), c.gnome) << c.name;
            EXPECT_EQ(text(linuxCombination(c.key, c.flags, app, DesktopKind::kde)), c.kde) << c.name;
        }
        EXPECT_EQ(text(linuxCombination(c.key, c.flags, KeyStyle::ordinary, DesktopKind::other)), c.other) << c.name;
    }
    // The same keys with other modifiers are the app's.
    for (DesktopKind desktop : {DesktopKind::gnome, DesktopKind::kde}) {
        // Adding shift to the Overview combination, or dropping control from the lock one, leaves
        // a plain app combination, which a terminal still turns into Ctrl+Shift.
        EXPECT_EQ(text(linuxCombination(126, ctrl | shift, KeyStyle::ordinary, desktop)), "Ctrl+Shift+Up");
        EXPECT_EQ(text(linuxCombination(12, cmd, KeyStyle::ordinary, desktop)), "Ctrl+Q");
        EXPECT_EQ(text(linuxCombination(12, cmd, KeyStyle::terminal, desktop)), "Ctrl+Shift+Q");
    }
}

TEST(KeyRules, everyKeyTheDesktopsShortcutsPressIsAnnounced) {
    // binary_search relies on this list being sorted. The check is that no shortcut presses a key
    // outside it.
    const auto announced = allLinuxKeys();
    for (std::uint16_t key = 0; key < 128; ++key) {
        // These flag sets are the ones the system rows above use, tried with every key below 128
        // on both desktops.
        for (std::uint64_t flags : {ctrl, cmd, cmd | shift, ctrl | cmd, ctrl | opt}) {
            for (DesktopKind desktop : {DesktopKind::gnome, DesktopKind::kde}) {
                const auto shortcut = desktopShortcut(key, flags, desktop);
                if (!shortcut) continue;
                auto keys = shortcut->modifiers;
                keys.push_back(shortcut->key);
                for (int k : keys) {
                    EXPECT_TRUE(std::binary_search(announced.begin(), announced.end(), k)) << text(shortcut);
                }
            }
        }
    }
}

TEST(KeyRules, theDesktopIsReadFromTheSessionsList) {
    // The value is a colon-separated list. An entry GNOME at either place gives gnome, KDE matches
    // in either case, and an empty or unlisted value gives other. "GNOME-Flashback:GNOME" is gnome
    // through its second entry.
    const std::pair<const char*, DesktopKind> cases[] = {
        {"GNOME", DesktopKind::gnome},
        {"ubuntu:GNOME", DesktopKind::gnome},
        {"Pop:GNOME", DesktopKind::gnome},
        {"KDE", DesktopKind::kde},
        {"kde", DesktopKind::kde},
        {"XFCE", DesktopKind::other},
        {"GNOME-Flashback:GNOME", DesktopKind::gnome},
        {"", DesktopKind::other},
        {"X-Cinnamon", DesktopKind::other},
    };
    for (const auto& [value, kind] : cases) EXPECT_EQ(desktopKind(value), kind) << value;
}

TEST(KeyRules, terminalsAreKnownByTheirIdentifiers) {
    // Every app of the terminal pack is a terminal here.
    const auto& packs = PackCatalog::all();
    const auto terminal = std::find_if(packs.begin(), packs.end(), [](const Pack& p) { return p.id == "terminal"; });
    ASSERT_NE(terminal, packs.end());
    // Every app identifier of the terminal pack must be styled as a terminal, so its rows get
    // Ctrl+Shift for command.
    for (const auto& app : terminal->apps) EXPECT_EQ(keyStyle(app), KeyStyle::terminal) << app;
    // Linux terminals are reported as the pack's Terminal, whatever their entry is called.
    for (const char* id : {"org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole", "kitty", "Alacritty", "foot",
                           "org.wezfurlong.wezterm", "xterm", "com.gexperts.Tilix", "terminator", "xfce4-terminal"}) {
        // Each Linux terminal listed maps to com.apple.Terminal, the identifier the PostedKeys
        // tests put in front as a terminal.
        EXPECT_EQ(knownBundleIdentifier(id), "com.apple.Terminal") << id;
    }
    // An entry whose Categories include TerminalEmulator counts as a terminal even with an unknown
    // identifier. Without it, the entry keeps its own id.
    const auto declared = parseDesktopEntry(
        "[Desktop Entry]\nType=Application\nName=Cool Term\nExec=coolterm\nCategories=System;TerminalEmulator;\n",
        "org.example.CoolTerm", "/usr/share/applications/org.example.CoolTerm.desktop");
    ASSERT_TRUE(declared);
    EXPECT_EQ(bundleIdentifier(*declared), "com.apple.Terminal");
    const auto editor = parseDesktopEntry("[Desktop Entry]\nType=Application\nName=Ed\nExec=ed\nCategories=Utility;\n",
                                          "org.example.Ed", "/x/org.example.Ed.desktop");
    ASSERT_TRUE(editor);
    EXPECT_EQ(bundleIdentifier(*editor), "org.example.Ed");
    EXPECT_EQ(keyStyle(std::optional<std::string>("com.google.Chrome")), KeyStyle::ordinary);
    // No app in front is styled as ordinary.
    EXPECT_EQ(keyStyle(std::nullopt), KeyStyle::ordinary);
}

// Every row of the built-in packs that holds control, pressed in its pack's
// app: a terminal for the terminal pack, the desktop for everyday-mac.
TEST(KeyRules, everyCatalogRowWithControlPressesWhatItMeansOnLinux) {
    // What each desktop should press for one catalog row.
    struct Expected {
        const char* gnome;
        const char* kde;
        const char* other;
    };
    // Keyed by pack id (or "*" for any app pack), title and the macOS keys.
    const std::map<std::tuple<std::string, std::string, std::string>, Expected> expected{
        {{"everyday-mac", "Overview", "⌃↑"}, {"Super", "Super+W", "Ctrl+Up"}},
        {{"everyday-mac", "Lock screen", "⌃⌘Q"}, {"Super+L", "Super+L", "Ctrl+Super+Q"}},
        {{"everyday-mac", "App windows", "⌃↓"}, {"Super+`", "Ctrl+F7", "Ctrl+Down"}},
        {{"everyday-mac", "Emoji & symbols", "⌃⌘Space"}, {"Super+.", "Super+.", "Ctrl+Super+Space"}},
        {{"everyday-mac", "Next input source", "⌃⌥Space"}, {"Super+Space", "Super+Alt+K", "Ctrl+Alt+Space"}},
        {{"terminal", "Interrupt", "⌃C"}, {"Ctrl+C", "Ctrl+C", "Ctrl+C"}},
        {{"terminal", "Next Tab", "⌃⇥"}, {"Ctrl+Tab", "Ctrl+Tab", "Ctrl+Tab"}},
        {{"terminal", "Previous Tab", "⌃⇧⇥"}, {"Ctrl+Shift+Tab", "Ctrl+Shift+Tab", "Ctrl+Shift+Tab"}},
        {{"*", "New Session on the Right", "⌃⌘\\"}, {"Ctrl+Super+\\\\", "Ctrl+Super+\\\\", "Ctrl+Super+\\\\"}},
        {{"*", "Open Terminal", "⌃`"}, {"Ctrl+`", "Ctrl+`", "Ctrl+`"}},
        {{"*", "Terminal", "⌃`"}, {"Ctrl+`", "Ctrl+`", "Ctrl+`"}},
        {{"*", "Next Tab", "⌃⇥"}, {"Ctrl+Tab", "Ctrl+Tab", "Ctrl+Tab"}},
        {{"*", "Previous Tab", "⌃⇧⇥"}, {"Ctrl+Shift+Tab", "Ctrl+Shift+Tab", "Ctrl+Shift+Tab"}},
        {{"*", "Open Split Pane", "⌃⇧="}, {"Ctrl+Shift+=", "Ctrl+Shift+=", "Ctrl+Shift+="}},
        {{"*", "Focus Chat", "⌃⌘E"}, {"Ctrl+Super+E", "Ctrl+Super+E", "Ctrl+Super+E"}},
        {{"*", "Split view", "⌃⇧="}, {"Ctrl+Shift+=", "Ctrl+Shift+=", "Ctrl+Shift+="}},
        {{"*", "Compact Mode", "⌃⌘C"}, {"Ctrl+Super+C", "Ctrl+Super+C", "Ctrl+Super+C"}},
        {{"*", "Split view", "⌃⌘V"}, {"Ctrl+Super+V", "Ctrl+Super+V", "Ctrl+Super+V"}},
        {{"*", "Toggle Terminal", "⌃`"}, {"Ctrl+`", "Ctrl+`", "Ctrl+`"}},
        {{"*", "New Terminal", "⌃⇧`"}, {"Ctrl+Shift+`", "Ctrl+Shift+`", "Ctrl+Shift+`"}},
        {{"*", "Terminal Panel", "⌃`"}, {"Ctrl+`", "Ctrl+`", "Ctrl+`"}},
        {{"*", "Inline Assist", "⌃↩"}, {"Ctrl+Return", "Ctrl+Return", "Ctrl+Return"}},
        {{"*", "Git Panel", "⌃⇧G"}, {"Ctrl+Shift+G", "Ctrl+Shift+G", "Ctrl+Shift+G"}},
        {{"*", "Run", "⌃⌥R"}, {"Ctrl+Alt+R", "Ctrl+Alt+R", "Ctrl+Alt+R"}},
        {{"*", "Debug", "⌃⌥D"}, {"Ctrl+Alt+D", "Ctrl+Alt+D", "Ctrl+Alt+D"}},
        {{"*", "Jump back", "⌃O"}, {"Ctrl+O", "Ctrl+O", "Ctrl+O"}},
        {{"*", "Redo", "⌃R"}, {"Ctrl+R", "Ctrl+R", "Ctrl+R"}},
        {{"*", "Half page down", "⌃D"}, {"Ctrl+D", "Ctrl+D", "Ctrl+D"}},
        {{"*", "Half page up", "⌃U"}, {"Ctrl+U", "Ctrl+U", "Ctrl+U"}},
        {{"*", "Jump to Definition", "⌃⌘J"}, {"Ctrl+Super+J", "Ctrl+Super+J", "Ctrl+Super+J"}},
        {{"*", "New recording", "⌃⌘↩"}, {"Ctrl+Super+Return", "Ctrl+Super+Return", "Ctrl+Super+Return"}},
        {{"*", "Keyboard shortcuts", "⌃⇧/"}, {"Ctrl+Shift+/", "Ctrl+Shift+/", "Ctrl+Shift+/"}},
        {{"*", "Render Selection", "⌃R"}, {"Ctrl+R", "Ctrl+R", "Ctrl+R"}},
    };
    // rows counts the checked rows and seen records which expectations matched, so both rows with
    // no entry and entries with no row fail.
    int rows = 0;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const Pack& pack : PackCatalog::all()) {
        // Only the terminal pack is pressed as a terminal. Every other pack, everyday-mac
        // included, is pressed as an ordinary app.
        const KeyStyle app = pack.id == "terminal" ? KeyStyle::terminal : KeyStyle::ordinary;
        auto check = [&](const Binding& binding) {
            const auto* keystroke = binding.action.as<Action::Keystroke>();
            // Only keystroke rows holding control are checked.
            if (!keystroke || !keystroke->combo.modifiers.contains(KeyCombo::Modifiers::control)) return;
            ++rows;
            const std::string keys = keystroke->combo.description();
            const std::string title = binding.title.value_or("");
            auto key = std::make_tuple(pack.id, title, keys);
            auto it = expected.find(key);
            // A pack-specific entry wins. Otherwise the "*" entry is tried, and key is reassigned
            // so that seen records the entry that actually matched.
            if (it == expected.end()) it = expected.find(key = std::make_tuple("*", title, keys));
            ASSERT_NE(it, expected.end()) << pack.id << ": " << title << " " << keys << " has no expectation";
            seen.insert(key);
            const auto flags = flagsOf(keystroke->combo);
            const std::string where = pack.id + ": " + title;
            EXPECT_EQ(text(linuxCombination(keystroke->combo.keyCode, flags, app, DesktopKind::gnome)),
                      it->second.gnome)
                << where;
            EXPECT_EQ(text(linuxCombination(keystroke->combo.keyCode, flags, app, DesktopKind::kde)), it->second.kde)
                << where;
            EXPECT_EQ(text(linuxCombination(keystroke->combo.keyCode, flags, app, DesktopKind::other)),
                      it->second.other)
                << where;
        };
        for (const auto& b : pack.bindings) check(b);
        for (const auto& b : pack.library) check(b);
    }
    // Each expectation must match at least one row, so an entry left over after a catalog change
    // fails here.
    EXPECT_EQ(seen.size(), expected.size()) << "an expectation matches no catalog row";
    // Several rows may share one "*" expectation, so rows can exceed the number of expectations
    // but must not fall below it.
    EXPECT_GE(rows, static_cast<int>(expected.size()));
}

namespace {

// Records every write in order and always reports success, so the test reads back exactly what the
// event system sent.
struct RecordingOutput : KeyOutput {
    std::vector<KeyWrite> written;
    bool write(const std::vector<KeyWrite>& writes) override {
        written.insert(written.end(), writes.begin(), writes.end());
        return true;
    }
};

}  // namespace

// The action runner over the real event system, with the app in front from
// the simulated desktop.
TEST(PostedKeys, aKeystrokeInATerminalPressesCommandAsCtrlShift) {
    auto output = std::make_shared<RecordingOutput>();
    // A fresh empty folder for each process, passed as the event system's last argument and
    // removed once the block has closed.
    const auto noDevices = std::filesystem::temp_directory_path() / ("velorin-nokeys-" + std::to_string(getpid()));
    std::filesystem::create_directories(noDevices);
    {
        // Reads the front app through platform::current() at call time instead of capturing it, so
        // it follows setFrontApp calls made later.
        auto frontApp = []() -> std::optional<std::string> {
            auto front = platform::current().workspace().frontmostApplication();
            return front ? front->bundleIdentifier : std::nullopt;
        };
        sim::SimPlatform sim(std::make_unique<LinuxEventSystem>(std::make_shared<QtMainQueue>(), output, frontApp,
                                                                DesktopKind::gnome, noDevices.string()));
        RunningApplication terminal;
        terminal.bundleIdentifier = "com.apple.Terminal";
        terminal.processIdentifier = 4242;
        // The same pid registers the terminal and then makes it the front app.
        sim.workspace().addRunningApp(terminal, false);
        sim.workspace().setFrontApp(4242, false);

        ActionRunner runner;
        runner.run(Action::keystroke(KeyCombo(17, KeyCombo::Modifiers::command)));  // ⌘T
        // Command with key 17 in a terminal: Ctrl and Shift go down, T is pressed and released,
        // then the modifiers come up in reverse order.
        EXPECT_EQ(
            output->written,
            (std::vector<KeyWrite>{
                {KEY_LEFTCTRL, 1}, {KEY_LEFTSHIFT, 1}, {KEY_T, 1}, {KEY_T, 0}, {KEY_LEFTSHIFT, 0}, {KEY_LEFTCTRL, 0}}));
        output->written.clear();
        // The same row in an ordinary app, and the system's own combination on GNOME.
        sim.workspace().setFrontApp(std::nullopt, false);
        sim.systemControls().setLockAvailable(false);  // no session manager to ask: the desktop's shortcut
        // With no front app the keystroke is ordinary Ctrl+T, and lock screen falls to GNOME's
        // Super+L. Both are written one after the other into the one list.
        runner.run(Action::keystroke(KeyCombo(17, KeyCombo::Modifiers::command)));
        runner.run(Action::system(SystemCommand::lockScreen));
        EXPECT_EQ(output->written, (std::vector<KeyWrite>{{KEY_LEFTCTRL, 1},
                                                          {KEY_T, 1},
                                                          {KEY_T, 0},
                                                          {KEY_LEFTCTRL, 0},
                                                          {KEY_LEFTMETA, 1},
                                                          {KEY_L, 1},
                                                          {KEY_L, 0},
                                                          {KEY_LEFTMETA, 0}}));
    }
    // Removed after the block, so the event system and the sim are destroyed first.
    std::filesystem::remove_all(noDevices);
}

// A key goes up as it went down, even when the app in front changed between.
TEST(PostedKeys, aKeyIsReleasedAsItWasPressed) {
    auto output = std::make_shared<RecordingOutput>();
    const auto noDevices = std::filesystem::temp_directory_path() / ("velorin-nokeys2-" + std::to_string(getpid()));
    std::filesystem::create_directories(noDevices);
    {
        std::optional<std::string> front = "com.apple.Terminal";
        // front is read through a reference, so changing it between posts changes what the rules
        // see.
        LinuxEventSystem events(
            std::make_shared<QtMainQueue>(), output, [&] { return front; }, DesktopKind::other, noDevices.string());
        // Key 17 with command and typed text "t". up is the same event with keyDown cleared.
        KeyboardEvent down{std::nullopt, 17, true, event_flags::command, u"t"};
        KeyboardEvent up = down;
        up.keyDown = false;
        events.post(EventTapLocation::hid, down);
        // The release comes with Chrome in front, yet it still lifts Ctrl+Shift as pressed for
        // Terminal, not the ordinary app's Ctrl alone.
        front = "com.google.Chrome";
        events.post(EventTapLocation::hid, up);
        EXPECT_EQ(
            output->written,
            (std::vector<KeyWrite>{
                {KEY_LEFTCTRL, 1}, {KEY_LEFTSHIFT, 1}, {KEY_T, 1}, {KEY_T, 0}, {KEY_LEFTSHIFT, 0}, {KEY_LEFTCTRL, 0}}));
    }
    std::filesystem::remove_all(noDevices);
}
