/*
 * Tests MenuContent, which turns a MenuState into the rows of the tray menu, picks the tray icon
 * from the enabled flag, reads a MenuState out of an AppModel and carries out each row's
 * MenuEffect on that model. The MenuRows tests build states by hand and compare either the row
 * titles or whole rows. The MenuEffects tests go through the fixture's model and simulated
 * platform, with a fake update controller counting checks, so they see effects in the saved
 * config, the user defaults, the selected tab and the window counts.
 */
#include <gtest/gtest.h>

#include "AppModelFixture.h"
#include "Velorin/App/Tray/MenuContent.h"

namespace velorin {
namespace {

// Flattens rows to their titles, writing "---" for a separator so each expected list shows where
// the divider sits.
std::vector<std::string> titles(const std::vector<MenuRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.kind == MenuRow::Kind::separator ? "---" : row.title);
    return out;
}

// Builds a fired record with a default Date; the error is left empty unless a case passes one, as
// only the failed case does.
Engine::Fired record(Gesture gesture, std::optional<Action> action, std::optional<std::string> source,
                     std::optional<std::string> error = std::nullopt) {
    return Engine::Fired{gesture, std::move(action), std::move(source), std::move(error), Date{}};
}

TEST(MenuRows, perEngineState) {
    const std::string enabled = "Velorin Enabled";
    const std::string grant = "\u26A0\uFE0F Grant Input Access\u2026";
    const std::string taps = "Show Taps on Screen";
    const std::string packs = "Shortcut Packs\u2026";
    const std::string settings = "Settings\u2026";
    const std::string updates = "Check for Updates\u2026";
    const std::string quit = "Quit Velorin";

    // The default state is the plain running one, with no permission warning and no update row;
    // each variant copies it and changes one field, so every case shows only the rows that field
    // adds.
    MenuState running;
    MenuState withUpdates = running;
    withUpdates.canCheckForUpdates = true;
    MenuState untrusted = running;
    untrusted.accessibilityTrusted = false;
    MenuState noTrackpad = running;
    noTrackpad.startError = "No multitouch devices found";
    MenuState fired = running;
    fired.lastFired = record(Gesture::tap(3, 2), Action::system(SystemCommand::missionControl), "My shortcut");
    MenuState failed = running;
    failed.lastFired = record(Gesture::hold(2), Action::window(WindowCommand::leftHalf), "Everyday Desktop",
                              "Couldn't move the window");
    MenuState bare = running;
    bare.lastFired = record(Gesture::cornerTap(Gesture::Corner::topLeft), std::nullopt, std::nullopt);
    MenuState unread = running;
    unread.unreadSettings = "Couldn't read settings: x. The file was kept as \"/c.json\"";
    MenuState everything = untrusted;
    everything.startError = "No multitouch devices found";
    everything.unreadSettings = unread.unreadSettings;
    everything.lastFired = fired.lastFired;
    everything.canCheckForUpdates = true;

    struct Case {
        const char* name;
        MenuState state;
        std::vector<std::string> titles;
    };
    // Together the cases fix the row order: enabled toggle, permission button, trackpad error,
    // unread settings, last fired and its source, show-taps toggle, separator, packs, settings,
    // optional update check, quit. A tap(3, 2) with missionControl reads "3-finger double tap →
    // Overview", followed by an indented "from" line. A failed action appends "(failed)" rather
    // than its error text, and a record without an action shows an en dash and no source line.
    const Case cases[] = {
        {"running, nothing fired", running, {enabled, taps, "---", packs, settings, quit}},
        {"an update feed adds the check", withUpdates, {enabled, taps, "---", packs, settings, updates, quit}},
        {"missing permission", untrusted, {enabled, grant, taps, "---", packs, settings, quit}},
        {"trackpad unavailable",
         noTrackpad,
         {enabled, "Trackpad unavailable: No multitouch devices found", taps, "---", packs, settings, quit}},
        {"a settings file that couldn't be read",
         unread,
         {enabled, "\u26A0\uFE0F Couldn't read settings: x. The file was kept as \"/c.json\"", taps, "---", packs,
          settings, quit}},
        {"last fired with its source",
         fired,
         {enabled, "Last: 3-finger double tap \u2192 Overview", "   from My shortcut", taps, "---", packs, settings,
          quit}},
        {"a failed action shows only that it failed",
         failed,
         {enabled, "Last: 2-finger hold \u2192 Window \u2192 left half (failed)", "   from Everyday Desktop", taps,
          "---", packs, settings, quit}},
        {"no action and no source",
         bare,
         {enabled, "Last: Corner tap: top left \u2192 \u2013", taps, "---", packs, settings, quit}},
        {"everything at once, in order",
         everything,
         {enabled, grant, "Trackpad unavailable: No multitouch devices found",
          "\u26A0\uFE0F Couldn't read settings: x. The file was kept as \"/c.json\"",
          "Last: 3-finger double tap \u2192 Overview", "   from My shortcut", taps, "---", packs, settings, updates,
          quit}},
    };
    // The case name is streamed into the failure message, so a mismatch says which state produced
    // it.
    for (const auto& c : cases) EXPECT_EQ(titles(MenuContent::rows(c.state)), c.titles) << c.name;
}

TEST(MenuRows, kindsKeysAndChecks) {
    MenuState state;
    state.isEnabled = false;
    state.showTaps = true;
    state.accessibilityTrusted = false;
    state.startError = "x";
    state.canCheckForUpdates = true;
    using K = MenuRow::Kind;
    // Each row lists kind, title, checked, key equivalent and effect. Only the enabled toggle
    // ('E'), settings (',') and quit ('Q') carry keys. The checked flags mirror isEnabled and
    // showTaps, and the text row for the start error does nothing when chosen.
    const std::vector<MenuRow> expected = {
        {K::toggle, "Velorin Enabled", false, 'E', MenuEffect::toggleEnabled},
        {K::button, "\u26A0\uFE0F Grant Input Access\u2026", false, 0, MenuEffect::grantAccessibility},
        {K::text, "Trackpad unavailable: x", false, 0, MenuEffect::none},
        {K::toggle, "Show Taps on Screen", true, 0, MenuEffect::toggleShowTaps},
        {K::separator, "", false, 0, MenuEffect::none},
        {K::button, "Shortcut Packs\u2026", false, 0, MenuEffect::showPacks},
        {K::button, "Settings\u2026", false, ',', MenuEffect::showSettings},
        {K::button, "Check for Updates\u2026", false, 0, MenuEffect::checkForUpdates},
        {K::button, "Quit Velorin", false, 'Q', MenuEffect::quit},
    };
    EXPECT_EQ(MenuContent::rows(state), expected);
}

TEST(MenuRows, iconFollowsIsEnabled) {
    EXPECT_EQ(MenuContent::iconSymbol(true), "hand.tap.fill");
    EXPECT_EQ(MenuContent::iconSymbol(false), "hand.tap");
}

// Counts checkForUpdates calls through a reference to a test-local int, so the test reads the
// count without reaching the updater the model holds.
struct FakeUpdater : UpdateController {
    explicit FakeUpdater(int& checks) : checks(checks) {}
    void checkForUpdates() override { ++checks; }
    int& checks;
};

class MenuEffects : public testing::AppModelFixture {};

TEST_F(MenuEffects, state_readsTheModelTheEngineAndTheDefaults) {
    // An untrusted accessibility state and a touchpad that fails to start put both warnings into
    // the state read from the model.
    sim.accessibility().setTrusted(false);
    touchpad->failure = MultitouchError::noDevices();
    auto& m = makeModel();
    auto state = MenuContent::state(m);
    EXPECT_TRUE(state.isEnabled);
    EXPECT_FALSE(state.accessibilityTrusted);
    EXPECT_EQ(state.startError, m.engine().startError().get());
    EXPECT_FALSE(state.showTaps);
    EXPECT_FALSE(state.canCheckForUpdates);
    const auto rows = titles(MenuContent::rows(state));
    // The trackpad line is row 2 because the grant-access row takes row 1 while accessibility is
    // untrusted.
    EXPECT_EQ(rows[2], "Trackpad unavailable: " + *m.engine().startError().get());
    EXPECT_EQ(state.unreadSettings, std::nullopt);
    m.unreadSettings.set("Couldn't read settings: x");
    EXPECT_EQ(MenuContent::state(m).unreadSettings, "Couldn't read settings: x");
}

TEST_F(MenuEffects, eachRow_doesWhatItSays) {
    int checks = 0;
    // A feed URL in the bundle info plus an update framework is what makes canCheckForUpdates true
    // here.
    sim.bundle().setInfo("SUFeedURL", PropertyValue(std::string("https://example.org/appcast.xml")));
    updateFramework = [&checks] { return std::make_unique<FakeUpdater>(checks); };
    auto& m = makeModel();
    ASSERT_TRUE(MenuContent::state(m).canCheckForUpdates);

    MenuContent::perform(MenuEffect::toggleEnabled, m);
    EXPECT_FALSE(m.config().isEnabled);
    // Reloading the config file shows the toggle is saved at once, not only held in memory.
    EXPECT_FALSE(ConfigStore(configFile()).load().isEnabled);  // saved
    EXPECT_EQ(MenuContent::rows(MenuContent::state(m))[0].checked, false);
    MenuContent::perform(MenuEffect::toggleEnabled, m);
    EXPECT_TRUE(m.config().isEnabled);

    MenuContent::perform(MenuEffect::toggleShowTaps, m);
    // Show-taps lives in user defaults under "showTapsOnScreen", not in the config file.
    EXPECT_TRUE(sim.defaults().boolForKey("showTapsOnScreen"));
    EXPECT_TRUE(MenuContent::state(m).showTaps);
    MenuContent::perform(MenuEffect::toggleShowTaps, m);
    EXPECT_FALSE(sim.defaults().boolForKey("showTapsOnScreen"));

    // Settings keeps the tab already selected, packs and grant-access switch to their tabs, and
    // all three reuse one window that was shown three times.
    m.selectedTab.set(SettingsTab::trackpad);
    MenuContent::perform(MenuEffect::showSettings, m);
    EXPECT_EQ(m.selectedTab.get(), SettingsTab::trackpad);
    MenuContent::perform(MenuEffect::showPacks, m);
    EXPECT_EQ(m.selectedTab.get(), SettingsTab::packs);
    MenuContent::perform(MenuEffect::grantAccessibility, m);
    EXPECT_EQ(m.selectedTab.get(), SettingsTab::general);
    EXPECT_EQ(windowsMade, 1);
    EXPECT_EQ(window->shown, 3);

    MenuContent::perform(MenuEffect::checkForUpdates, m);
    EXPECT_EQ(checks, 1);
}

TEST_F(MenuEffects, updaterIsMadeAtStartUpBeforeAnyWindow) {
    int made = 0;
    int checks = 0;
    // The factory asserts that no window exists while the updater is being made, even with an
    // empty feed URL; the window only appears once queued work has run.
    sim.bundle().setInfo("SUFeedURL", PropertyValue(std::string()));
    sim.accessibility().setTrusted(false);
    updateFramework = [&] {
        ++made;
        EXPECT_EQ(windowsMade, 0);
        return std::make_unique<FakeUpdater>(checks);
    };
    auto& m = makeModel();
    EXPECT_EQ(made, 1);
    sim.runUntilIdle();
    EXPECT_EQ(windowsMade, 1);
    EXPECT_NE(m.updates().controller(), nullptr);
}

}  // namespace
}  // namespace velorin
