// How views come and go (their look along the way, and the progress on the
// frame clock), a symbol's bounce, and the pill's swell.

#include "ControlFixture.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Motion/Presence.h"
#include "Velorin/Design/Motion/SymbolBounce.h"
#include "Velorin/Design/Motion/Transition.h"

#include <vector>

namespace velorin {
namespace {

using test::ControlTest;
using Edge = Transition::Edge;

// One row of the look table: a transition, a progress from 0 to 1, whether the view is leaving,
// and the expected opacity, scale and vertical offset.
struct LookCase {
    const char* name;
    Transition transition;
    double progress;
    bool leaving;
    TransitionLook look;
};

TEST(TransitionTest, looksAlongTheWayInAndOut) {
    const Transition chipTitle{1, Edge::bottom, Edge::top};
    // chipTitle enters from the bottom edge and leaves by the top one.
    const std::vector<LookCase> cases = {
        {"a fade, gone", Transition::opacity(), 0, false, {0, 1, 0}},
        {"a fade, halfway", Transition::opacity(), 0.5, true, {0.5, 1, 0}},
        {"a scale from 0.6, gone", Transition::scaled(0.6), 0, false, {0, 0.6, 0}},
        {"a scale from 0.6, halfway", Transition::scaled(0.6), 0.5, false, {0.5, 0.8, 0}},
        {"a scale past its end: the opacity stops at 1", Transition::scaled(0.6), 1.05, false, {1, 1.02, 0}},
        {"from the bottom, a quarter in", Transition::moving(Edge::bottom), 0.25, false, {0.25, 1, 30}},
        {"to the bottom, a quarter out", Transition::moving(Edge::bottom), 0.75, true, {0.75, 1, 10}},
        {"a title coming up from below", chipTitle, 0.5, false, {0.5, 1, 20}},
        {"a title leaving upwards", chipTitle, 0.5, true, {0.5, 1, -20}},
        {"there", Transition::moving(Edge::bottom), 1, false, {1, 1, 0}},
    };
    // Worked numbers, with a travel distance of 40. Moving in from the bottom at 0.25 leaves 0.75
    // of 40, so dy is 30; leaving at 0.75 gives 10. A scale from 0.6 at 0.5 gives 0.6 + 0.4 × 0.5
    // = 0.8, and at 1.05 it gives 1.02 while opacity stops at 1. The chip title at 0.5 sits 20
    // below coming in and 20 above going out.
    for (const LookCase& c : cases) {
        const TransitionLook look = c.transition.lookAt(c.progress, 40, c.leaving);
        EXPECT_NEAR(look.opacity, c.look.opacity, 1e-9) << c.name;
        EXPECT_NEAR(look.scale, c.look.scale, 1e-9) << c.name;
        EXPECT_NEAR(look.dy, c.look.dy, 1e-9) << c.name;
    }
}

// An empty subclass, giving these tests their own suite name on the shared fixture.
class PresentationTest : public ControlTest {};

TEST_F(PresentationTest, comesAlongItsSpringAndIsShownUntilItHasLeft) {
    int frames = 0;
    // frames counts calls of the callback given to the presence; over the whole spring it must be
    // called more than twice.
    Presence shown(false, [&] { ++frames; });
    EXPECT_FALSE(shown.isShown());
    const Spring spring{0.62, 0.84, 0};
    // set(true, ...) makes the presence present and shown at once, while its progress starts at 0.
    shown.set(true, Animation::spring(spring));
    EXPECT_TRUE(shown.isPresent());
    EXPECT_TRUE(shown.isShown());
    EXPECT_DOUBLE_EQ(shown.progress(), 0);
    clock.frameAt(100.1);
    // The expected value is the spring evaluated from 0 to 1 at 0.1 s, so progress follows the
    // spring exactly.
    EXPECT_NEAR(shown.progress(), evaluateSpring(spring, 0, 1, 0, 0.1).value, 1e-9);
    settle();
    EXPECT_DOUBLE_EQ(shown.progress(), 1);
    EXPECT_FALSE(shown.isMoving());
    EXPECT_GT(frames, 2);

    shown.set(false, Animation::spring(spring));
    clock.advance(0.1);
    // While leaving, it stays shown until its progress reaches 0.
    EXPECT_TRUE(shown.isShown()) << "still on its way out";
    EXPECT_TRUE(shown.isLeaving());
    // Turned back midway it comes from where it stands.
    const double midway = shown.progress();
    shown.set(true, Animation::spring(spring));
    // Reversing keeps the current progress instead of restarting from 0 or 1.
    EXPECT_DOUBLE_EQ(shown.progress(), midway);
    shown.set(false, Animation::spring(spring));
    settle();
    EXPECT_FALSE(shown.isShown());
    EXPECT_DOUBLE_EQ(shown.progress(), 0);
}

TEST_F(PresentationTest, comingAfterADelay_waitsOnTheFrameClock_andLeavingCallsGoneOnce) {
    const Spring spring{0.62, 0.84, 0};
    Presence shown;
    // The third argument delays the start by 0.2 s. At 0.1 s nothing has moved, though the
    // presence already counts as moving, and at 0.3 s progress equals the spring at 0.1 s.
    shown.set(true, Animation::spring(spring), 0.2);
    clock.frameAt(100.1);
    EXPECT_DOUBLE_EQ(shown.progress(), 0) << "still waiting";
    EXPECT_TRUE(shown.isMoving());
    clock.frameAt(100.3);
    EXPECT_NEAR(shown.progress(), evaluateSpring(spring, 0, 1, 0, 0.1).value, 1e-9);
    settle();
    int gone = 0;
    shown.leave(Animation::spring(spring), [&] { ++gone; });
    EXPECT_EQ(gone, 0);
    settle();
    // leave calls its callback once, when the spring settles, not at the call.
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(shown.isShown());

    // Under Reduce Motion nothing waits.
    sim.displaySettings().setReduceMotion(true);
    Presence reduced;
    reduced.set(true, Animation::spring(spring), 0.5);
    const double from = clock.now();
    clock.frameAt(from + 0.1);
    // Under Reduce Motion the 0.5 s delay is skipped, but the spring itself still runs.
    EXPECT_NEAR(reduced.progress(), evaluateSpring(spring, 0, 1, 0, 0.1).value, 1e-9);
}

TEST_F(PresentationTest, withoutAnAnimationOrUnderInstantMotionItIsThereAtOnce) {
    Presence shown;
    // With no animation, the progress jumps to 1 at once.
    shown.set(true, std::nullopt);
    EXPECT_DOUBLE_EQ(shown.progress(), 1);
    EXPECT_FALSE(shown.isMoving());
    Motion::setInstant(true);
    shown.set(false, Animation::spring(Theme::snappy));
    EXPECT_FALSE(shown.isShown());
    // Instant motion hides it at once and leaves no clock listener.
    EXPECT_FALSE(clock.hasListeners());
}

TEST_F(PresentationTest, aSymbolBouncesFromEightyPercentUnlessMotionIsReduced) {
    SymbolBounce bounce;
    bounce.play();
    EXPECT_DOUBLE_EQ(bounce.scale(), SymbolBounce::start);
    clock.frameAt(100.1);
    // The bounce rides the wobble spring from 0.8 to 1.
    EXPECT_NEAR(bounce.scale(), evaluateSpring(Theme::wobble, 0.8, 1, 0, 0.1).value, 1e-9);
    settle();
    EXPECT_DOUBLE_EQ(bounce.scale(), 1);
    sim.displaySettings().setReduceMotion(true);
    bounce.play();
    // Under Reduce Motion, play leaves the scale at 1 and starts nothing.
    EXPECT_DOUBLE_EQ(bounce.scale(), 1);
    EXPECT_FALSE(bounce.isBouncing());
}

class PillSwellTest : public ControlTest {};

TEST_F(PillSwellTest, roomForTheSwellKeepsThePillItsSizeAndTheSwollenPillInsideTheButton) {
    PillButton plain("Save", true, &window);
    PillButton roomy("Save", true, &window);
    // A swell room of 1.08 adds margins around the pill, so it can grow to 1.08 without being cut
    // off.
    roomy.setSwellRoom(1.08);
    plain.resize(plain.sizeHint());
    roomy.resize(roomy.sizeHint());
    EXPECT_GT(roomy.sizeHint().width(), plain.sizeHint().width());
    EXPECT_GT(roomy.sizeHint().height(), plain.sizeHint().height());
    EXPECT_EQ(roomy.pillRect().size(), plain.pillRect().size());
    const QMarginsF m = roomy.swellMargins();
    // The size hint grows by exactly the margins' totals, truncated to whole pixels, while the
    // pill rect keeps its size.
    EXPECT_EQ(roomy.sizeHint() - plain.sizeHint(), QSize(int(m.left() + m.right()), int(m.top() + m.bottom())));

    // A swell without an animation is applied at once.
    roomy.swellTo(1.08, std::nullopt);
    const QRectF drawn = roomy.drawnPillRect();
    EXPECT_NEAR(drawn.width(), roomy.pillRect().width() * 1.08, 1e-9);
    // The swell scales about the pill's centre.
    EXPECT_EQ(drawn.center(), roomy.pillRect().center());
    EXPECT_TRUE(QRectF(roomy.rect()).contains(drawn)) << "the swollen pill is cut off";
}

TEST_F(PillSwellTest, swellsAlongItsSpringAndBack) {
    PillButton pill("Save", true, &window);
    const Spring up{0.25, 0.45, 0};
    pill.swellTo(1.08, Animation::spring(up));
    // swellTo sets the target at once, but the value starts from 1 and follows the spring.
    EXPECT_DOUBLE_EQ(pill.swell(), 1);
    EXPECT_DOUBLE_EQ(pill.swellTarget(), 1.08);
    clock.frameAt(100.05);
    EXPECT_NEAR(pill.swell(), evaluateSpring(up, 1, 1.08, 0, 0.05).value, 1e-9);
    settle();
    EXPECT_DOUBLE_EQ(pill.swell(), 1.08);
    // Going back to 1 without an animation snaps immediately.
    pill.swellTo(1, std::nullopt);
    EXPECT_DOUBLE_EQ(pill.swell(), 1);
}

}  // namespace
}  // namespace velorin
