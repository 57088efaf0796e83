/*
 * Tests that LivePadFeed mirrors the engine onto a PadStage: live fingers while the settings
 * window shows them, the date of the last fired gesture, the floor blobs of the switched-on packs
 * and the recognizer's corner size. Each test builds the model through the fixture and opens
 * settings on the trackpad tab before making the feed. It then pushes frames through the fixture's
 * touchpad, or changes the config, and drains the simulated platform before asserting, so the
 * engine's published values have reached the pad.
 */
#include <gtest/gtest.h>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Velorin/App/LivePadFeed.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Water/PadStage.h"

namespace velorin {
namespace {

class LivePadFeedTest : public testing::AppModelFixture {
protected:
    LivePadFeedTest() { testing::qtApp(); }

    // Delivers one frame with `fingers` fingers down at time `t`, then runs queued work until
    // idle; without the drain the engine's update may not yet have reached the pad.
    void frame(double t, int fingers) {
        touchpad->deliver(TouchFrame{0, t, testing::fingersDown(fingers)});
        sim.runUntilIdle();
    }
};

TEST_F(LivePadFeedTest, liveTouchesAppearOnThePadWhileTheWindowShowsThemAndLeaveOnLift) {
    AppModel& m = makeModel();
    sim.runUntilIdle();
    // Opening settings is what lets the engine publish live touches here; the later closed and
    // minimised steps show the pad staying empty without a shown window.
    m.showSettings(SettingsTab::trackpad);
    PadStage pad;
    LivePadFeed feed(m, &pad);

    frame(1.0, 3);
    EXPECT_EQ(pad.fingers(), 3);
    EXPECT_EQ(pad.input().touches, testing::fingersDown(3));
    frame(1.1, 0);
    EXPECT_EQ(pad.fingers(), 0);

    // Closed (or minimised), the engine publishes nothing and the pad stays empty.
    window->send(WindowNotice::willClose);
    frame(2.0, 2);
    EXPECT_EQ(pad.fingers(), 0);
    window->send(WindowNotice::didMiniaturize);
    frame(3.0, 4);
    EXPECT_EQ(pad.fingers(), 0);
}

TEST_F(LivePadFeedTest, theWaterGetsTheFiredDateAndTheSwitchedOnPacksAndTheZonesTheCornerSize) {
    AppConfig config;
    config.enabledPacks = {"everyday-mac"};
    config.recognizer.cornerSize = 0.2f;
    config.bindings = {testing::binding(Gesture::tap(2, 1), Action::media(MediaKey::playPause))};
    writeConfig(config);
    AppModel& m = makeModel();
    sim.runUntilIdle();
    m.showSettings(SettingsTab::trackpad);
    PadStage pad;
    LivePadFeed feed(m, &pad);

    EXPECT_FALSE(pad.input().fired);
    EXPECT_FLOAT_EQ(float(pad.cornerSize()), 0.2f);
    // The blobs must equal what PackStyle derives from the enabled pack ids against every known
    // pack, and must not be empty, so the comparison can't pass on two empty lists.
    EXPECT_EQ(pad.input().blobs, PackStyle::floorBlobs(config.enabledPacks, m.config().allPacks()));
    EXPECT_FALSE(pad.input().blobs.empty());
    EXPECT_EQ(pad.input().opacity, 1);

    // A two-finger tap at time 5 matches the single binding, so the engine records a fired gesture
    // whose date the pad must carry.
    tapFrames(5, 2);
    sim.runUntilIdle();
    ASSERT_TRUE(m.engine().lastFired().get());
    EXPECT_EQ(pad.input().fired, m.engine().lastFired().get()->date);

    AppConfig changed = m.config();
    changed.recognizer.cornerSize = 0.1f;
    changed.enabledPacks.clear();
    // Changing the config after the feed exists must reach the pad too: the corner size follows to
    // 0.1 and clearing the enabled packs empties the blobs.
    m.setConfig(changed);
    sim.runUntilIdle();
    EXPECT_FLOAT_EQ(float(pad.cornerSize()), 0.1f);
    EXPECT_TRUE(pad.input().blobs.empty());
}

}  // namespace
}  // namespace velorin
