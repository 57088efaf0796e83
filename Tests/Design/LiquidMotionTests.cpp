/*
 * Tests the liquid's level spring and its wave. The level moves toward its target on the frame
 * clock. The wave runs only while the window is shown, the level is neither empty nor full, and
 * reduce motion is off. Each test calls refresh() after changing visibility or settings, then
 * checks isWaving.
 */
#include "ControlFixture.h"
#include "Velorin/Design/Effects/LiquidMotion.h"

namespace velorin {
namespace {

using test::ControlTest;

class LiquidMotionTest : public ControlTest {
protected:
    LiquidMotionTest() { window.resize(100, 40); }
    // Moves the wall clock (the wave's time) and the frame clock together.
    void frameAt(double time) {
        // The wave's phase follows the simulated uptime, while the frame clock started at 100, so
        // both are offset from their own start.
        sim.clock().setUptime(sim::SimClock::initialUptimeSeconds + time);
        clock.frameAt(100 + time);
    }
};

TEST_F(LiquidMotionTest, theLevelMovesWithTheLiquidsSpring) {
    LiquidMotion liquid(&window, 0);
    liquid.setLevel(1);
    EXPECT_DOUBLE_EQ(liquid.targetLevel(), 1);
    clock.advance(0.1);
    EXPECT_GT(liquid.level(), 0);
    EXPECT_LT(liquid.level(), 1);
    settle();
    EXPECT_DOUBLE_EQ(liquid.level(), 1);
    Motion::setInstant(true);
    liquid.setLevel(0.3);
    EXPECT_DOUBLE_EQ(liquid.level(), 0.3);
}

TEST_F(LiquidMotionTest, theWaveMovesAtMostEveryThirtiethOfASecondWhileShown) {
    LiquidMotion liquid(&window, 0.4);
    liquid.refresh();
    EXPECT_FALSE(liquid.isWaving()) << "hidden";
    window.show();
    liquid.refresh();
    ASSERT_TRUE(liquid.isWaving());
    frameAt(0.5);
    const double first = liquid.phase();
    // 0.52 is 0.02 s after the last tick, less than 1/30 ≈ 0.033 s. 0.54 is 0.04 s after it and
    // moves the phase.
    frameAt(0.52);  // sooner than 1/30 s after the last tick
    EXPECT_DOUBLE_EQ(liquid.phase(), first);
    frameAt(0.54);
    EXPECT_NE(liquid.phase(), first);
    window.hide();
    liquid.refresh();
    EXPECT_FALSE(liquid.isWaving());
}

TEST_F(LiquidMotionTest, anEmptyOrFullLiquidOrReduceMotionStopsTheWave) {
    window.show();
    LiquidMotion empty(&window, 0);
    empty.refresh();
    EXPECT_FALSE(empty.isWaving());

    Motion::setInstant(true);
    // A level above 1 is treated as full, so the wave stops.
    LiquidMotion full(&window, 1.2);
    full.refresh();
    EXPECT_FALSE(full.isWaving()) << "a brim-full liquid has a flat top";

    LiquidMotion half(&window, 0.5);
    half.refresh();
    EXPECT_TRUE(half.isWaving());
    sim.displaySettings().setReduceMotion(true);
    half.refresh();
    EXPECT_FALSE(half.isWaving());
    const double still = half.phase();
    frameAt(2);
    EXPECT_DOUBLE_EQ(half.phase(), still);
}

}  // namespace
}  // namespace velorin
