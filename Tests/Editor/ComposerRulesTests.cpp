/*
 * Checks the composer's pure rules and the app panel's choice lists as tables of inputs and
 * expected outputs, with no widgets involved. ComposerRules maps action kinds to default actions
 * and texts, names window commands and key presets, lays out keycaps and window diagrams, times
 * the staggered entrance of cells, parses the listing of shortcut names and describes what a link
 * opens. AppChoices and InstalledApps decide which app identifiers are offered, in what order, and
 * how a query narrows them.
 */
#include <gtest/gtest.h>

#include "Velorin/Editor/Composer/AppChoices.h"
#include "Velorin/Editor/Composer/ComposerRules.h"

namespace velorin {
namespace {

using M = KeyCombo::Modifiers;

// Round trip: the default action of each kind must classify back as that kind, and the pill text
// in the failure message names the kind that failed.
TEST(ComposerRules, everyKindStandsForItsActionCase_andItsDefaultIsOfThatKind) {
    for (ComposerKind kind : allComposerKinds) {
        EXPECT_EQ(ComposerRules::kindOf(ComposerRules::defaultAction(kind)), kind) << ComposerRules::texts(kind).pill;
    }
    // The boolean passed to openApp does not change the kind.
    EXPECT_EQ(ComposerRules::kindOf(Action::openApp("com.apple.Safari", false)), ComposerKind::app);
    EXPECT_EQ(ComposerRules::kindOf(Action::openApp("com.apple.Safari", true)), ComposerKind::app);
    EXPECT_EQ(ComposerRules::texts(ComposerKind::system).pill, "System");
    EXPECT_EQ(ComposerRules::texts(ComposerKind::open).title, "Website or file");
}

TEST(ComposerRules, windowTilesAreNamedShort) {
    const std::vector<std::pair<WindowCommand, std::string>> cases{
        {WindowCommand::leftHalf, "Left half"},       {WindowCommand::rightHalf, "Right half"},
        {WindowCommand::topHalf, "Top half"},         {WindowCommand::bottomHalf, "Bottom half"},
        {WindowCommand::maximize, "Fill screen"},     {WindowCommand::center, "Center"},
        {WindowCommand::nextDisplay, "Next display"},
    };
    for (const auto& [command, name] : cases) EXPECT_EQ(ComposerRules::shortName(command), name);
}

TEST(ComposerRules, presetsAreNamedAndSymbolised_elseTheDescriptionAndAKeyboard) {
    struct Case {
        KeyCombo combo;
        std::string name;
        std::string symbol;
    };
    // Four combos have a name and symbol of their own; any other falls back to its description
    // with the generic keyboard symbol, as key 21 shows: Screenshot with shift, Ctrl+4 without.
    const std::vector<Case> cases{
        {KeyCombo(126, M::control), "Overview", "rectangle.3.group"},
        {KeyCombo(125, M::control), "App windows", "macwindow.on.rectangle"},
        {KeyCombo(49, M::command), "Search", "magnifyingglass"},
        {KeyCombo(21, {M::command, M::shift}), "Screenshot", "camera.viewfinder"},
        {KeyCombo(21, M::command), "Ctrl+4", "keyboard"},
        {KeyCombo(126, {M::control, M::shift}), "Ctrl+Shift+\u2191", "keyboard"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComposerRules::presetName(c.combo), c.name);
        EXPECT_EQ(ComposerRules::presetSymbol(c.combo), c.symbol);
    }
    // The preset list keeps the spotlight combo in third place.
    EXPECT_EQ(ComposerRules::presets()[2], KeyCombo::spotlight);
}

TEST(ComposerRules, keycapsNameWhatIsPressedOnLinux_oneCapPerKey) {
    // With all four modifiers the caps come in the order Ctrl, Super, Alt, Shift whatever order
    // they were given in; the function flag adds no cap of its own, and a key with no name shows
    // as its number.
    const std::vector<std::pair<KeyCombo, std::vector<std::string>>> cases{
        {KeyCombo(21, {M::command, M::shift}), {"Ctrl", "Shift", "4"}},
        {KeyCombo(49, {}), {"Space"}},
        {KeyCombo(126, M::control), {"Ctrl", "\u2191"}},
        {KeyCombo(120, {M::option, M::function}), {"Alt", "F2"}},
        {KeyCombo(96, M::function), {"F5"}},
        {KeyCombo(105, {M::control, M::option, M::shift, M::command}), {"Ctrl", "Super", "Alt", "Shift", "key 105"}},
        {KeyCombo(36, {}), {"Enter"}},
    };
    for (const auto& [combo, caps] : cases) EXPECT_EQ(ComposerRules::keycaps(combo), caps) << combo.description();
}

TEST(ComposerRules, windowDiagramTargets_inA56By38Diagram) {
    // The inner area is the 56 by 38 diagram inset by 4 on every side, which gives 48 by 30 at (4,
    // 4).
    const QRectF inner = ComposerRules::windowInner(QSizeF(56, 38));
    EXPECT_EQ(inner, QRectF(4, 4, 48, 30));
    // Halves leave a gap of 2: left is (48 - 2) / 2 = 23 wide and right starts at 4 + 23 + 2 = 29;
    // top is (30 - 2) / 2 = 14 high and bottom starts at 20. Center is 60 percent wide and 64
    // percent high, 28.8 by 19.2 at (4 + 9.6, 4 + 5.4); next display is 70 percent both ways, 33.6
    // by 21 at (11.2, 8.5).
    const std::vector<std::pair<WindowCommand, QRectF>> cases{
        {WindowCommand::leftHalf, {4, 4, 23, 30}},
        {WindowCommand::rightHalf, {29, 4, 23, 30}},
        {WindowCommand::topHalf, {4, 4, 48, 14}},
        {WindowCommand::bottomHalf, {4, 20, 48, 14}},
        {WindowCommand::maximize, {4, 4, 48, 30}},
        {WindowCommand::center, {13.6, 9.4, 28.8, 19.2}},
        {WindowCommand::nextDisplay, {11.2, 8.5, 33.6, 21}},
    };
    for (const auto& [command, rect] : cases) {
        const QRectF target = ComposerRules::windowTarget(command, inner);
        // Compared within a tolerance because the fractional targets need not come out exact in
        // floating point.
        EXPECT_NEAR(target.x(), rect.x(), 1e-9) << ComposerRules::shortName(command);
        EXPECT_NEAR(target.y(), rect.y(), 1e-9) << ComposerRules::shortName(command);
        EXPECT_NEAR(target.width(), rect.width(), 1e-9) << ComposerRules::shortName(command);
        EXPECT_NEAR(target.height(), rect.height(), 1e-9) << ComposerRules::shortName(command);
    }
}

TEST(ComposerRules, cellsComeInOneAfterAnother_upToACap) {
    // The expectations amount to 0.025 per tile index, capped at 0.35 and reached at index 14; app
    // cells stop at 0.24 by index 16, and pill 7 waits 0.21.
    EXPECT_DOUBLE_EQ(ComposerRules::tileDelay(0), 0);
    EXPECT_DOUBLE_EQ(ComposerRules::tileDelay(10), 0.25);  // the last of eleven
    EXPECT_DOUBLE_EQ(ComposerRules::tileDelay(14), 0.35);
    EXPECT_DOUBLE_EQ(ComposerRules::tileDelay(19), 0.35);  // the last of twenty
    EXPECT_DOUBLE_EQ(ComposerRules::appCellDelay(16), 0.24);
    EXPECT_DOUBLE_EQ(ComposerRules::appCellDelay(40), 0.24);
    EXPECT_DOUBLE_EQ(ComposerRules::pillDelay(7), 0.21);
}

TEST(ComposerRules, shortcutsListing_dropsEmptyLines_keepsBlanks_sortsWithoutRegardToCase) {
    struct Case {
        std::string output;
        std::vector<std::string> names;
    };
    // Empty lines are dropped while lines of spaces keep their spaces; the sort ignores case and
    // keeps the tool's order among names equal without case; a byte that is not valid UTF-8
    // becomes U+FFFD and sorts with the rest.
    const std::vector<Case> cases{
        {"", {}},
        {"\n\n", {}},
        {"b\n\na\n", {"a", "b"}},
        {"zeta\nAlpha\nbeta\n", {"Alpha", "beta", "zeta"}},
        {"  indented\nplain", {"  indented", "plain"}},
        {"Same\nsame\nSAME\n", {"Same", "same", "SAME"}},  // equal without case: the tool's order
        {"Caf\xC3\xA9\nbad\xFF\n", {"bad\uFFFD", "Caf\u00E9"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ComposerRules::shortcutNames(c.output), c.names) << c.output;
}

TEST(ComposerRules, linkStatus_namesWhatOpens) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"~/Documents", "Opens /home/me/Documents"},
        {"/tmp/a b", "Opens /tmp/a b"},
        {"example.org", "Opens https://example.org"},
        {"notion://page", "Opens notion://page"},
    };
    for (const auto& [text, status] : cases) EXPECT_EQ(ComposerRules::linkStatus(text, "/home/me"), status) << text;
    // namesFile tells paths from links with the same home, and empty text is not a file.
    EXPECT_TRUE(ComposerRules::namesFile("~/x", "/home/me"));
    EXPECT_FALSE(ComposerRules::namesFile("example.org", "/home/me"));
    EXPECT_FALSE(ComposerRules::namesFile("", "/home/me"));
}

// --- Which apps the app panel offers ---

RunningApplication app(std::int32_t pid, std::optional<std::string> id,
                       ActivationPolicy policy = ActivationPolicy::regular) {
    // Builds a running app from just a process id, an optional bundle identifier and a policy.
    RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = std::move(id);
    a.activationPolicy = policy;
    return a;
}

TEST(AppChoices, runningApps_areTheRegularOnesButThisApp) {
    // Only regular apps with an identifier are kept, in the given order, so the accessory, the
    // prohibited one and the one with no identifier drop out. The second call passes no own
    // identifier, so this app itself stays.
    const std::vector<RunningApplication> apps{
        app(1, "com.apple.Safari"),
        app(2, "com.quillmere.velorin"),
        app(3, "com.example.agent", ActivationPolicy::accessory),
        app(4, std::nullopt),
        app(5, "com.example.daemon", ActivationPolicy::prohibited),
        app(6, "com.apple.Notes"),
    };
    EXPECT_EQ(AppChoices::running(apps, std::string("com.quillmere.velorin")),
              (std::vector<std::string>{"com.apple.Safari", "com.apple.Notes"}));
    EXPECT_EQ(AppChoices::running(apps, std::nullopt),
              (std::vector<std::string>{"com.apple.Safari", "com.quillmere.velorin", "com.apple.Notes"}));
}

TEST(AppChoices, installedApps_onceEach_withoutThisApp_byNameWithoutRegardToCase) {
    const std::map<std::string, std::string> names{
        {"a.zed", "zed"}, {"b.alpha", "Alpha"}, {"c.beta", "beta"}, {"d.own", "Velorin"}};
    auto nameOf = [&](const std::string& id) { return names.at(id); };
    // Duplicates are listed once and the own identifier is left out; the rest sort by display name
    // without regard to case: Alpha, beta, zed.
    EXPECT_EQ(InstalledApps::listed({"a.zed", "c.beta", "b.alpha", "c.beta", "d.own"}, std::string("d.own"), nameOf),
              (std::vector<std::string>{"b.alpha", "c.beta", "a.zed"}));
}

TEST(AppChoices, shown_runningFirst_thenTheRest_narrowedByNameOrIdentifier) {
    const std::map<std::string, std::string> names{{"com.apple.Safari", "Safari"},
                                                   {"com.apple.Notes", "Notes"},
                                                   {"org.mozilla.firefox", "Firefox"},
                                                   {"com.example.Tool", "Tool"}};
    auto nameOf = [&](const std::string& id) { return names.at(id); };
    // One identifier is listed twice among the running apps and is also installed, yet it shows up
    // once, in the running part.
    const std::vector<std::string> running{"com.apple.Notes", "com.apple.Notes", "com.example.Tool"};
    const std::vector<std::string> installed{"org.mozilla.firefox", "com.apple.Notes", "com.apple.Safari"};
    struct Case {
        QString query;
        std::vector<std::string> shown;
    };
    // The query is trimmed of spaces and tabs but not of line breaks, then matched without regard
    // to case against the display name or the identifier: SAF matches a display name, and the
    // dotted prefix matches two identifiers.
    const std::vector<Case> cases{
        {"", {"com.apple.Notes", "com.example.Tool", "org.mozilla.firefox", "com.apple.Safari"}},
        {" \t ", {"com.apple.Notes", "com.example.Tool", "org.mozilla.firefox", "com.apple.Safari"}},
        {"  fire ", {"org.mozilla.firefox"}},
        {"SAF", {"com.apple.Safari"}},
        {"com.apple", {"com.apple.Notes", "com.apple.Safari"}},
        {"nothing", {}},
        {"\nfire", {}},  // line breaks are not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppChoices::shown(running, installed, c.query, nameOf), c.shown) << c.query.toStdString();
    // The no-match text quotes the query as typed, spaces and all.
    EXPECT_EQ(AppChoices::noMatch("  xy "), "No app matches \u201C  xy \u201D.");
}

}  // namespace
}  // namespace velorin
