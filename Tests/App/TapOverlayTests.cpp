/*
 * Tests the tap overlay, which turns a fired gesture record into badge state and shows it in a
 * panel. FakePanel stands in for the window, and the simulated platform supplies the clock and
 * main queue, so time moves only when a test advances it. The fixture's panel factory counts the
 * panels it makes and keeps the last one, so tests can read its visibility, alpha, fade and
 * origin. Timeline tests step virtual time and check when the badge fades and hides.
 * OverlayPlacement checks overlayOrigin as a plain function of the screens, the main screen, the
 * pointer and the panel size.
 */
#include <gtest/gtest.h>

#include "FakePanel.h"
#include "Platform/Sim/SimPlatform.h"
#include "Velorin/App/Overlay/TapOverlay.h"

namespace velorin {
namespace {

using testing::FakePanel;

// Only the gesture, the action and the optional error vary; the title and Date stay fixed. A
// present error is what marks the badge as failed, as in the "failed hold" case.
Engine::Fired fired(Gesture gesture, std::optional<Action> action, std::optional<std::string> error = std::nullopt) {
    return Engine::Fired{gesture, std::move(action), "My shortcut", std::move(error), Date{}};
}

class TapOverlayTest : public ::testing::Test {
protected:
    // The factory stores each panel it makes in `panel`. Because `overlay` is declared last, sim,
    // start and the counters are initialised before the overlay can call the factory.
    TapOverlayTest()
        : overlay([this](TapBadgeState&) {
              ++panelsMade;
              auto panel = std::make_unique<FakePanel>();
              this->panel = panel.get();
              return panel;
          }) {}

    void showTaps(bool on) { sim.defaults().set(TapOverlay::showTapsKey, PropertyValue(on)); }
    // Moves virtual time to `t` seconds after the test's start.
    void at(double t) { sim.mainQueue().advanceTo(start + t); }

    sim::SimPlatform sim;
    // Read once at construction, so that at(t) measures from the test's start however far earlier
    // steps have advanced the clock.
    double start = sim.clock().systemUptime();
    int panelsMade = 0;
    FakePanel* panel = nullptr;
    TapOverlay overlay;
};

TEST_F(TapOverlayTest, switchedOff_buildsNothingAndCountsNothing) {
    overlay.show(fired(Gesture::tap(3, 2), Action::system(SystemCommand::missionControl)));
    EXPECT_EQ(panelsMade, 0);
    EXPECT_EQ(overlay.panel(), nullptr);
    EXPECT_EQ(overlay.state().count.get(), 0);
    EXPECT_EQ(overlay.state().gesture.get(), "");
    // With showing switched off, show leaves no trace: no panel, no count, no gesture text and
    // nothing queued on the main queue.
    EXPECT_EQ(sim.mainQueue().pendingCount(), 0u);
}

TEST_F(TapOverlayTest, badge_showsTheRecordsNamesAndSymbol) {
    showTaps(true);
    struct Case {
        const char* name;
        Engine::Fired record;
        const char* gesture;
        const char* symbol;
        const char* action;
        bool failed;
    };
    const Case cases[] = {
        {"tap", fired(Gesture::tap(3, 2), Action::system(SystemCommand::missionControl)), "3-finger double tap",
         "hand.tap", "Overview", false},
        {"failed hold", fired(Gesture::hold(2), Action::window(WindowCommand::leftHalf), "No window"), "2-finger hold",
         "hand.raised", "Window \u2192 left half", true},
        {"corner without action", fired(Gesture::cornerTap(Gesture::Corner::bottomRight), std::nullopt),
         "Corner tap: bottom right", "arrow.up.left.and.arrow.down.right", "\u2013", false},
    };
    // Each show raises the count by one across different records, while a single panel is reused
    // and ordered front three times.
    int count = 0;
    for (const auto& c : cases) {
        overlay.show(c.record);
        const auto& state = overlay.state();
        EXPECT_EQ(state.gesture.get(), c.gesture) << c.name;
        EXPECT_EQ(state.symbol.get(), c.symbol) << c.name;
        EXPECT_EQ(state.action.get(), c.action) << c.name;
        EXPECT_EQ(state.failed.get(), c.failed) << c.name;
        EXPECT_EQ(state.count.get(), ++count) << c.name;
    }
    EXPECT_EQ(panelsMade, 1);
    EXPECT_EQ(panel->orderedFront, 3);
}

TEST_F(TapOverlayTest, aRepeatedBadge_stillCountsSoTheRippleReplays) {
    showTaps(true);
    int told = 0;
    // state() returns a const reference, so const_cast is used to attach the observer. The same
    // record shown twice still notifies twice, because the count changes even when the texts do
    // not.
    const_cast<TapBadgeState&>(overlay.state()).count.observe([&](const int&) { ++told; });
    const auto record = fired(Gesture::tap(2, 1), Action::media(MediaKey::mute));
    overlay.show(record);
    overlay.show(record);
    EXPECT_EQ(told, 2);
}

// One line of a timeline: at `t` seconds, optionally show a badge, then check the panel.
// Times just past a deadline carry a small margin, as sums of seconds round.
struct Step {
    double t;
    bool show;
    bool visible;
    // The alpha the fake panel last reports: 1 while shown, 0 once a fade toward hidden has
    // started.
    double alpha;
    bool fading;
};

class TapOverlayTimeline : public TapOverlayTest {
public:
    // Switches showing on, then for each step advances time, shows a badge when asked, and
    // compares the panel. The ASSERT stops the run if the first step made no panel.
    void run(const std::vector<Step>& steps, const char* name) {
        showTaps(true);
        for (const auto& step : steps) {
            at(step.t);
            if (step.show) overlay.show(fired(Gesture::tap(3, 1), Action::media(MediaKey::playPause)));
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_EQ(panel->visible, step.visible) << name << " at " << step.t;
            EXPECT_EQ(panel->alpha, step.alpha) << name << " at " << step.t;
            EXPECT_EQ(panel->fading, step.fading) << name << " at " << step.t;
        }
    }
};

// The badge holds at alpha 1 until 1.6 s after the show, then fades for 0.25 s, so it is hidden by
// 1.85 s. The probes at 1.5999 and 1.8501 sit just either side of these deadlines.
TEST_F(TapOverlayTimeline, hidesAfterTheLastBadgeWithAFade) {
    run({{0, true, true, 1, false},
         {1.5999, false, true, 1, false},
         {1.6, false, true, 0, true},  // the fade begins
         {1.8499, false, true, 0, true},
         {1.8501, false, false, 0, false}},  // and ends out of sight
        "one badge");
    EXPECT_EQ(panel->fadeDurations, std::vector<double>{0.25});
}

// The second show at 1.0 restarts the countdown, so the fade runs from 2.6 to 2.85 instead of from
// 1.6.
TEST_F(TapOverlayTimeline, aSecondBadge_movesTheHideBack) {
    run({{0, true, true, 1, false},
         {1.0, true, true, 1, false},
         {1.6, false, true, 1, false},  // not 1.6 after the first
         {2.5999, false, true, 1, false},
         {2.6001, false, true, 0, true},
         {2.8501, false, false, 0, false}},
        "two badges one second apart");
    EXPECT_EQ(panelsMade, 1);
}

// The show at 1.7 cancels the fade and schedules a new one at 1.7 + 1.6 = 3.3, ending at 3.55. The
// old fade's end at 1.85 leaves the panel shown.
TEST_F(TapOverlayTimeline, aBadgeDuringTheFade_keepsThePanelOnScreen) {
    run({{0, true, true, 1, false},
         {1.6, false, true, 0, true},
         {1.7, true, true, 1, false},    // the fade stops
         {1.85, false, true, 1, false},  // its end finds the panel back at full alpha
         {3.2999, false, true, 1, false},
         {3.3001, false, true, 0, true},
         {3.5501, false, false, 0, false}},
        "badge during the fade");
}

// Switching off refuses the later show (the count stays 1) but does not cancel the hide already
// scheduled, which still lands at 1.85.
TEST_F(TapOverlayTimeline, switchingOffWhileShown_letsTheBadgeFadeAsScheduled) {
    showTaps(true);
    at(0);
    overlay.show(fired(Gesture::tap(3, 1), std::nullopt));
    showTaps(false);
    at(1.0);
    overlay.show(fired(Gesture::tap(4, 1), std::nullopt));  // ignored
    EXPECT_EQ(overlay.state().count.get(), 1);
    at(1.8501);
    EXPECT_FALSE(panel->visible);
}

TEST_F(TapOverlayTest, thePanel_goesOnTheScreenUnderThePointer) {
    showTaps(true);
    // A Rect is written as origin then size; each Screen gives its full frame, then its visible
    // area.
    const Screen left{Rect{{0, 0}, {1440, 900}}, Rect{{0, 70}, {1440, 805}}};
    const Screen right{Rect{{1440, -200}, {1920, 1080}}, Rect{{1440, -200}, {1920, 1055}}};
    sim.screens().setScreens({left, right});
    sim.screens().setMouseLocation({2000, 100});
    overlay.show(fired(Gesture::tap(2, 1), std::nullopt));
    ASSERT_TRUE(panel->origin);
    // The pointer at x 2000 lies on the right screen (1440 to 3360). The origin's x is the visible
    // area's centre, 1440 + 960, minus 280. Its y is the visible area's y, -200, plus 48.
    EXPECT_EQ(*panel->origin, (Point{1440 + 960 - 280, -200 + 48}));

    // Without any screen, the panel stays where it stood.
    sim.screens().setScreens({});
    // With no screens there is no origin to place, so the panel keeps its last position but is
    // still shown.
    overlay.show(fired(Gesture::tap(2, 1), std::nullopt));
    EXPECT_EQ(*panel->origin, (Point{1440 + 960 - 280, -200 + 48}));
    EXPECT_TRUE(panel->visible);
}

// Worked examples: the docked screen's visible area {80,70} with size {1360,805} gives x = 80 +
// 680 - 280 = 480 and y = 70 + 48 = 118. A pointer at exactly x 1440 falls on the right screen,
// giving 2120. A pointer off every screen uses the main screen, and with no main screen there is
// no origin.
TEST(OverlayPlacement, perScreenArrangement) {
    const Screen main{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}};
    const Screen docked{Rect{{0, 0}, {1440, 900}}, Rect{{80, 70}, {1360, 805}}};
    const Screen right{Rect{{1440, 0}, {1920, 1080}}, Rect{{1440, 0}, {1920, 1080}}};
    const Screen below{Rect{{0, -1080}, {1920, 1080}}, Rect{{0, -1080}, {1920, 1050}}};
    const Size panel{560, 120};
    struct Case {
        const char* name;
        std::vector<Screen> screens;
        std::optional<Screen> mainScreen;
        Point mouse;
        std::optional<Point> origin;
    };
    const Case cases[] = {
        {"one screen", {main}, main, {720, 450}, Point{440, 48}},
        {"a dock at the bottom and side raises and centres it", {docked}, docked, {10, 10}, Point{480, 118}},
        {"the pointer on the second screen", {main, right}, main, {1500, 500}, Point{2120, 48}},
        {"the shared edge belongs to the screen to the right", {main, right}, main, {1440, 500}, Point{2120, 48}},
        {"a screen below the primary one", {main, below}, main, {100, -500}, Point{680, -1032}},
        {"a pointer on no screen takes the main screen", {main, right}, right, {-50, -50}, Point{2120, 48}},
        {"no screen under the pointer and no main screen", {main}, std::nullopt, {-50, -50}, std::nullopt},
        {"no screens at all", {}, std::nullopt, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlayOrigin(c.screens, c.mainScreen, c.mouse, panel), c.origin) << c.name;
    }
}

}  // namespace
}  // namespace velorin
