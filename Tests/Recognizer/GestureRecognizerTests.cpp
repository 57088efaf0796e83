/*
 * Drives GestureRecognizer through scripted touch scenarios and checks every emitted gesture and,
 * where asked, the next deadline. Each Scenario holds a bound gesture set, an optional drag finger
 * count, a config and a list of Steps. run() replays those steps in order: frames go to process(),
 * clicks to click() and ticks to tick(). Frames are rebuilt the way the framework reports touches,
 * so a finger missing from a frame arrives as a breakTouch. Separate tests cover settings changed
 * mid-sequence, touch states that are not down, and the median helper.
 */
#include "Recognizer/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace velorin;
using Corner = Gesture::Corner;
using Events = GestureRecognizer::Events;

namespace {

// A finger down in a scenario frame, given by id and position; run() matches ids across
// consecutive frames to decide which fingers lifted.
struct Finger {
    std::int32_t id;
    float x;
    float y;
};

// One step of a scenario: a frame, a click or a tick, what it must emit (and nothing
// else), and optionally what `nextDeadline` must be afterwards.
struct Step {
    // Chooses which recognizer entry point run() calls for this step: process(), click() or
    // tick().
    enum class Kind { frame, click, tick } kind = Kind::frame;
    // Timestamp in seconds passed to that entry point; scenarios use binary fractions such as
    // 0.125 and 0.0625, so sums like 0.125 + 0.25 compare exactly as doubles.
    double time = 0;
    std::vector<Finger> fingers;  // frames only: the touches down
    // The complete list of events the step must produce; an empty list asserts that nothing is
    // emitted.
    Events expected;
    // Kept separate from `deadline` because an empty optional is itself an expectation (no pending
    // deadline), so "not checked" needs its own flag.
    bool checkDeadline = false;
    std::optional<double> deadline;

    // Returns *this so the expectation can be chained onto frame(), lift(), click() or tick()
    // inside a scenario initializer.
    Step& emits(Events e) {
        expected = std::move(e);
        return *this;
    }
    // Turns on the deadline check; passing std::nullopt asserts that nothing is waiting after this
    // step.
    Step& deadlineIs(std::optional<double> d) {
        checkDeadline = true;
        deadline = d;
        return *this;
    }
};

// Shared builder for the four step kinds; click and tick steps leave `fingers` empty because run()
// reads it only for frames.
Step make(Step::Kind kind, double t, std::vector<Finger> fingers = {}) {
    Step s;
    s.kind = kind;
    s.time = t;
    s.fingers = std::move(fingers);
    return s;
}
Step frame(double t, std::vector<Finger> fingers) { return make(Step::Kind::frame, t, std::move(fingers)); }
// An empty frame; run() reports each finger from the previous frame as a breakTouch, so this ends
// the contact.
Step lift(double t) { return frame(t, {}); }
Step click(double t) { return make(Step::Kind::click, t); }
// Advances time with no touch input, which lets a waiting tap sequence expire once its deadline is
// reached.
Step tick(double t) { return make(Step::Kind::tick, t); }

// Pairs a gesture with its expected emit time, in the field order GestureEvent is
// brace-initialised with.
GestureEvent at(double t, Gesture g) { return {g, t}; }

// One named case; `bound` is passed straight to the recognizer, where std::nullopt is the
// recording case in which any sequence may still grow and so always waits.
struct Scenario {
    Scenario(std::string name, std::optional<GestureRecognizer::GestureSet> bound, std::vector<Step> steps,
             std::optional<int> dragFingers = std::nullopt, RecognizerConfig config = {})
        : name(std::move(name)),
          bound(std::move(bound)),
          steps(std::move(steps)),
          dragFingers(dragFingers),
          config(config) {}
    std::string name;
    std::optional<GestureRecognizer::GestureSet> bound;
    std::vector<Step> steps;
    // Copied into the recognizer's dragFingers before the first step; the click scenarios set it
    // to 3 to show that a click with the drag finger count is ignored.
    std::optional<int> dragFingers;
    RecognizerConfig config;
};

// Formats events for failure messages only, as each gesture's description plus its time.
std::string text(const Events& events) {
    std::string s = "[";
    for (const auto& e : events) s += e.gesture.description() + " @" + std::to_string(e.time) + "; ";
    return s + "]";
}

// Frames carry the down fingers as `touching` plus, for fingers that were down in the
// previous frame and are not now, a `breakTouch`, the way the framework reports a lift.
void run(const Scenario& scenario) {
    // A fresh recognizer per scenario, so no sequence or deadline leaks from one scenario into the
    // next.
    GestureRecognizer r(scenario.config, scenario.bound);
    r.dragFingers = scenario.dragFingers;
    // The fingers of the last frame sent, used to synthesise lift reports; click and tick steps
    // leave it untouched.
    std::vector<Finger> previous;
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        Events got;
        switch (step.kind) {
            case Step::Kind::frame: {
                // The frame's remaining fields are fixed values the scenarios never vary.
                TouchFrame f{0, step.time, {}};
                // Every finger listed in the step is reported as touching; the trailing fields are
                // constants the tests do not vary.
                for (const auto& p : step.fingers) f.touches.push_back({p.id, TouchState::touching, p.x, p.y, 0, 0, 1});
                // Any finger down in the previous frame but absent now gets one breakTouch at its
                // last position, so a lift is reported exactly once.
                for (const auto& p : previous) {
                    bool still = false;
                    for (const auto& q : step.fingers) still = still || q.id == p.id;
                    if (!still) f.touches.push_back({p.id, TouchState::breakTouch, p.x, p.y, 0, 0, 0});
                }
                // Updated only after the breakTouch entries are built, because that loop compares
                // against the frame before this one.
                previous = step.fingers;
                got = r.process(f);
                break;
            }
            case Step::Kind::click:
                got = r.click(step.time);
                break;
            case Step::Kind::tick:
                got = r.tick(step.time);
                break;
        }
        // EXPECT rather than ASSERT, so later steps still run and every mismatch in a scenario is
        // reported, each with its scenario name and step index.
        EXPECT_EQ(got, step.expected) << scenario.name << ", step " << i << ": got " << text(got) << " expected "
                                      << text(step.expected);
        // Only steps built with deadlineIs() check nextDeadline(); the others leave it unasserted.
        if (step.checkDeadline) {
            EXPECT_EQ(r.nextDeadline(), step.deadline) << scenario.name << ", step " << i;
        }
    }
}

// One finger at the middle of the surface, well away from the corner bands and edges used in the
// corner scenarios.
const Finger centre{1, 0.5f, 0.5f};
// Builds a bound set from a brace list; taps({}) gives an empty set, which the scenarios treat as
// "nothing longer is bound", so taps emit at lift.
GestureRecognizer::GestureSet taps(std::initializer_list<Gesture> g) { return {g}; }

}  // namespace

TEST(GestureRecognizer, scenarios) {
    // The scenario names show the arguments are finger count, then tap count, e.g. tap(2, 1) is a
    // two-finger single tap.
    const auto single1 = Gesture::tap(1, 1);
    const auto double1 = Gesture::tap(1, 2);
    // The expectations fix the default timing. A release at 0.125 waits until 0.375, an interval
    // of 0.25, and a contact starting exactly at 0.375 is already too late. A lift at 0.3 still
    // taps, while one at 0.3125 does not. A hold needs a frame at or after the hold time, because
    // a lift alone never produces one. Movement is the median travel across the fingers, and once
    // travel exceeds the allowance it stays exceeded.
    const std::vector<Scenario> scenarios = {
        {"singleTap_nothingLongerBound_emitsAtLift",
         taps({single1}),
         {frame(0, {centre}), lift(0.125).emits({at(0.125, single1)}).deadlineIs(std::nullopt)}},
        {"singleTap_doubleBound_waitsForTheInterval",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125).deadlineIs(0.375), tick(0.25).deadlineIs(0.375),
          tick(0.375).emits({at(0.375, single1)}).deadlineIs(std::nullopt)}},
        {"secondTapWithinInterval_emitsDouble",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {centre}).deadlineIs(std::nullopt),
          lift(0.375).emits({at(0.375, double1)})}},
        {"secondTapAfterInterval_firstFrameEmitsSingle_thenNewSequence",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.5, {centre}).emits({at(0.5, single1)}),
          lift(0.625).deadlineIs(0.875)}},
        {"secondTapStartingExactlyAtDeadline_isTooLate",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.375, {centre}).emits({at(0.375, single1)})}},
        {"tripleTap_emitsAtOnceWhenCountReachesThree",
         taps({single1, double1, Gesture::tap(1, 3)}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {centre}), lift(0.375).deadlineIs(0.625), frame(0.5, {centre}),
          lift(0.625).emits({at(0.625, Gesture::tap(1, 3))}).deadlineIs(std::nullopt)}},
        {"doubleTap_waitsOnlyWhileTripleBound",
         taps({Gesture::tap(1, 3)}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {centre}), lift(0.375).deadlineIs(0.625),
          tick(0.625).emits({at(0.625, double1)})}},
        {"otherFingerCount_endsTheSequence",
         taps({single1, double1, Gesture::tap(2, 1)}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {{1, 0.5f, 0.5f}, {2, 0.6f, 0.5f}}),
          lift(0.375).emits({at(0.375, single1), at(0.375, Gesture::tap(2, 1))})}},
        {"recording_everySequenceMayGrow",
         std::nullopt,
         {frame(0, {centre}), lift(0.125).deadlineIs(0.375), tick(0.375).emits({at(0.375, single1)})}},
        {"emptyBound_nothingWaits", taps({}), {frame(0, {centre}), lift(0.125).emits({at(0.125, single1)})}},
        {"fingerCountIsThePeak",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}),
          frame(0.125, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}, {3, 0.6f, 0.5f}}),
          lift(0.25).emits({at(0.25, Gesture::tap(3, 1))})}},
        {"fingersLiftingApart_isOneContact",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), frame(0.125, {{2, 0.5f, 0.5f}}),
          lift(0.25).emits({at(0.25, Gesture::tap(2, 1))})}},
        {"tapOfExactlyMaxDuration_counts", taps({}), {frame(0, {centre}), lift(0.3).emits({at(0.3, single1)})}},
        {"tapLongerThanMaxDuration_givesNothing", taps({}), {frame(0, {centre}), lift(0.3125)}},
        {"driftBeyondMaxTravel_noTap_pendingEmittedWhenTravelFirstExceeds",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {centre}),
          frame(0.28125, {{1, 0.54f, 0.5f}}).emits({at(0.28125, single1)}), lift(0.3125)}},
        // From an edge at 0 the float distances are exactly the allowances.
        {"travelExactlyMaxTravel_stillTaps",
         taps({}),
         {frame(0, {{1, 0, 0.5f}}), frame(0.0625, {{1, 0.03f, 0.5f}}), lift(0.125).emits({at(0.125, single1)})}},
        {"travelExactlyHoldTravel_stillHolds",
         taps({}),
         {frame(0, {{1, 0, 0.5f}}), frame(0.5, {{1, 0.06f, 0.5f}}),
          frame(1.25, {{1, 0.06f, 0.5f}}).emits({at(1.25, Gesture::hold(1))}), lift(1.5)}},
        {"driftWithinHoldTravel_holdsOnceAtHoldDuration",
         taps({}),
         {frame(0, {centre}), frame(0.5, {{1, 0.55f, 0.5f}}), frame(1.1875, {{1, 0.55f, 0.5f}}),
          frame(1.25, {{1, 0.55f, 0.5f}}).emits({at(1.25, Gesture::hold(1))}), frame(2.5, {{1, 0.55f, 0.5f}}),
          lift(3)}},
        {"holdAtExactlyHoldDuration",
         taps({}),
         {frame(0, {{1, 0.5f, 0.5f}, {2, 0.6f, 0.5f}}),
          frame(1.2, {{1, 0.5f, 0.5f}, {2, 0.6f, 0.5f}}).emits({at(1.2, Gesture::hold(2))}), lift(1.25)}},
        {"liftAfterHoldDuration_withoutAFrameBetween_givesNoHold", taps({}), {frame(0, {centre}), lift(1.5)}},
        {"jumpBeyondBothAllowances_emitsThePendingTapInThatFrame",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {centre}),
          frame(0.28125, {{1, 0.6f, 0.5f}}).emits({at(0.28125, single1)}), lift(0.3125)}},
        {"driftBeyondHoldTravel_givesNothingAtAll",
         taps({}),
         {frame(0, {centre}), frame(0.5, {{1, 0.57f, 0.5f}}), frame(1.5, {{1, 0.57f, 0.5f}}), lift(2)}},
        {"travelIsTheMedian_oneStillOneMoved",
         taps({}),
         {frame(0, {{1, 0.3f, 0.5f}, {2, 0.6f, 0.5f}}), frame(0.0625, {{1, 0.3f, 0.5f}, {2, 0.65f, 0.5f}}),
          lift(0.125).emits({at(0.125, Gesture::tap(2, 1))})}},
        {"travelReachedStays_afterTheMovedFingerLifts",
         taps({}),
         {frame(0, {{1, 0.3f, 0.5f}, {2, 0.6f, 0.5f}, {3, 0.7f, 0.5f}}),
          frame(0.0625, {{1, 0.34f, 0.5f}, {2, 0.64f, 0.5f}, {3, 0.7f, 0.5f}}), frame(0.125, {{3, 0.7f, 0.5f}}),
          lift(0.1875)}},
        {"fingerPutDownAgain_isMeasuredFromItsNewPlace",
         taps({}),
         {frame(0, {{1, 0.3f, 0.5f}, {2, 0.6f, 0.5f}}), frame(0.0625, {{2, 0.6f, 0.5f}}),
          frame(0.125, {{1, 0.4f, 0.5f}, {2, 0.6f, 0.5f}}), lift(0.1875).emits({at(0.1875, Gesture::tap(2, 1))})}},
        {"pendingTap_thenHold_emitsTapThenHold",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {centre}),
          frame(1.5, {centre}).emits({at(1.5, single1), at(1.5, Gesture::hold(1))})}},
        {"cornerTaps_strictBandsTopFirst",
         taps({}),
         {frame(0, {{1, 0.1f, 0.9f}}),   lift(0.125).emits({at(0.125, Gesture::cornerTap(Corner::topLeft))}),
          frame(1, {{1, 0.9f, 0.9f}}),   lift(1.125).emits({at(1.125, Gesture::cornerTap(Corner::topRight))}),
          frame(2, {{1, 0.1f, 0.1f}}),   lift(2.125).emits({at(2.125, Gesture::cornerTap(Corner::bottomLeft))}),
          frame(3, {{1, 0.9f, 0.1f}}),   lift(3.125).emits({at(3.125, Gesture::cornerTap(Corner::bottomRight))}),
          frame(4, {{1, 0.1f, 0.5f}}),   lift(4.125).emits({at(4.125, single1)}),
          frame(5, {{1, 0.15f, 0.9f}}),  lift(5.125).emits({at(5.125, single1)}),
          frame(6, {{1, 0.85f, 0.9f}}),  lift(6.125).emits({at(6.125, single1)}),
          frame(7, {{1, 0.1f, 0.85f}}),  lift(7.125).emits({at(7.125, single1)}),
          frame(8, {{1, 0.1f, 0.15f}}),  lift(8.125).emits({at(8.125, single1)}),
          frame(9, {{1, 0.86f, 0.14f}}), lift(9.125).emits({at(9.125, Gesture::cornerTap(Corner::bottomRight))})}},
        {"cornerTap_neverWaits_andEndsThePendingTap",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {{1, 0.05f, 0.95f}}),
          lift(0.375)
              .emits({at(0.375, single1), at(0.375, Gesture::cornerTap(Corner::topLeft))})
              .deadlineIs(std::nullopt)}},
        {"cornerTap_usesTheFirstPosition",
         taps({}),
         {frame(0, {{1, 0.05f, 0.95f}}), frame(0.0625, {{1, 0.06f, 0.95f}}),
          lift(0.125).emits({at(0.125, Gesture::cornerTap(Corner::topLeft))})}},
        {"twoFingersInACorner_isATwoFingerTap",
         taps({}),
         {frame(0, {{1, 0.05f, 0.95f}, {2, 0.1f, 0.95f}}), lift(0.125).emits({at(0.125, Gesture::tap(2, 1))})}},
        {"wideCorners_goTopAndLeft",
         taps({}),
         {frame(0, {{1, 0.55f, 0.45f}}), lift(0.125).emits({at(0.125, Gesture::cornerTap(Corner::topLeft))})},
         std::nullopt,
         RecognizerConfig{0.3, 1.2, 0.03f, 0.06f, 0.25, 0.6f}},
        {"twoFingerClick_isATapAtOnce_noHoldNoRelease",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), click(0.0625).emits({at(0.0625, Gesture::tap(2, 1))}),
          frame(1.5, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), lift(2)}},
        {"clickAfterLongPressAndMovement_stillTaps",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), frame(0.5, {{1, 0.44f, 0.5f}, {2, 0.54f, 0.5f}}),
          click(0.75).emits({at(0.75, Gesture::tap(2, 1))}), lift(1)}},
        {"clickAfterHold_givesNothing",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}),
          frame(1.25, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}).emits({at(1.25, Gesture::hold(2))}), click(1.5), lift(2)}},
        {"clickAfterMovingTooFar_givesNothing",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), frame(0.0625, {{1, 0.5f, 0.5f}, {2, 0.6f, 0.5f}}), click(0.125),
          lift(0.25)}},
        {"oneFingerClick_givesNothing", taps({}), {frame(0, {centre}), click(0.0625), lift(0.125)}},
        {"secondClickInOneContact_isIgnored",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), click(0.0625).emits({at(0.0625, Gesture::tap(2, 1))}),
          click(0.125), lift(0.25)}},
        {"clickWithoutContact_isIgnored", taps({}), {click(0.5)}},
        {"threeFingerClick_whileThreeFingerDrag_isIgnored",
         taps({}),
         {frame(0, {{1, 0.3f, 0.5f}, {2, 0.4f, 0.5f}, {3, 0.5f, 0.5f}}), click(0.0625),
          lift(0.25).emits({at(0.25, Gesture::tap(3, 1))})},
         3},
        {"twoFingerClick_whileThreeFingerDrag_stillTaps",
         taps({}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), click(0.0625).emits({at(0.0625, Gesture::tap(2, 1))}),
          lift(0.125)},
         3},
        {"clickWithOtherFingers_endsThePendingSequenceFirst",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), frame(0.25, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}),
          click(0.3125).emits({at(0.3125, single1), at(0.3125, Gesture::tap(2, 1))}), lift(0.375)}},
        {"clickCompletingATripleTap_emitsAtOnce",
         taps({Gesture::tap(2, 3)}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), lift(0.125), frame(0.25, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}),
          lift(0.375).deadlineIs(0.625), frame(0.5, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}),
          click(0.5625).emits({at(0.5625, Gesture::tap(2, 3))}), lift(0.625).deadlineIs(std::nullopt)}},
        {"clickedSequenceWaits_deadlineOnlyAfterRelease",
         taps({Gesture::tap(2, 1), Gesture::tap(2, 2)}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), click(0.0625).deadlineIs(std::nullopt), tick(1),
          lift(1.5).deadlineIs(1.75), tick(1.75).emits({at(1.75, Gesture::tap(2, 1))})}},
        {"clickJoinsAPendingTapSequence",
         taps({Gesture::tap(2, 1), Gesture::tap(2, 2)}),
         {frame(0, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}), lift(0.125), frame(0.25, {{1, 0.4f, 0.5f}, {2, 0.5f, 0.5f}}),
          click(0.3125).emits({at(0.3125, Gesture::tap(2, 2))}), lift(0.375)}},
        {"emptyFrameWhileIdle_changesNothing", taps({}), {lift(0), lift(0.125).deadlineIs(std::nullopt)}},
        {"framesAfterDeadlineWithoutTouches_emitThePendingTap",
         taps({single1, double1}),
         {frame(0, {centre}), lift(0.125), lift(0.25), lift(0.375).emits({at(0.375, single1)})}},
    };
    // Scenarios share nothing, so the order only affects which failure messages appear first.
    for (const auto& s : scenarios) run(s);
}

TEST(GestureRecognizer, settingsChangeKeepsTheWaitingSequence) {
    GestureRecognizer r({}, GestureRecognizer::GestureSet{Gesture::tap(1, 2)});
    // The release is reported as a breakTouch in its own frame, just as run() builds it.
    r.process({0, 0, {{1, TouchState::touching, 0.5f, 0.5f}}});
    EXPECT_TRUE(r.process({0, 0.125, {{1, TouchState::breakTouch, 0.5f, 0.5f}}}).empty());
    r.config.multiTapInterval = 0.5;
    r.bound = GestureRecognizer::GestureSet{};
    EXPECT_EQ(r.nextDeadline(), 0.625);
    EXPECT_TRUE(r.tick(0.375).empty());
    EXPECT_EQ(r.tick(0.625), (Events{{Gesture::tap(1, 1), 0.625}}));
}

// Released at 0.125. With a 0.5 interval, a contact at 0.375 does not expire the sequence. The
// interval is then cut to 0.25, and at the lift 0.375 − 0.125 equals the interval exactly, so the
// contact joins and a double tap is emitted.
TEST(GestureRecognizer, aContactBeginningExactlyTheIntervalAfterTheReleaseJoins) {
    // Only reachable when the interval changes while the contact is down: a longer one
    // keeps the sequence from expiring, the shorter one then decides the join.
    GestureRecognizer r({}, GestureRecognizer::GestureSet{Gesture::tap(1, 1), Gesture::tap(1, 2)});
    r.process({0, 0, {{1, TouchState::touching, 0.5f, 0.5f}}});
    r.process({0, 0.125, {{1, TouchState::breakTouch, 0.5f, 0.5f}}});
    r.config.multiTapInterval = 0.5;
    EXPECT_TRUE(r.process({0, 0.375, {{1, TouchState::touching, 0.5f, 0.5f}}}).empty());
    r.config.multiTapInterval = 0.25;
    EXPECT_EQ(r.process({0, 0.4375, {{1, TouchState::breakTouch, 0.5f, 0.5f}}}),
              (Events{{Gesture::tap(1, 2), 0.4375}}));
}

// Only down states count toward a contact. Hover, linger and outOfRange touches contribute neither
// fingers nor positions.
TEST(GestureRecognizer, touchesThatAreNotDownAreIgnored) {
    GestureRecognizer r({}, GestureRecognizer::GestureSet{});
    // A hovering touch alone starts no contact and emits nothing.
    EXPECT_TRUE(r.process({0, 0, {{1, TouchState::hoverInRange, 0.5f, 0.5f}}}).empty());
    // The contact's first position is its first touch that is down, not the first reported.
    r.process({0, 0.125, {{2, TouchState::lingerInRange, 0.05f, 0.95f}, {1, TouchState::makeTouch, 0.5f, 0.5f}}});
    // outOfRange counts as not down, so the contact ends here and the tap is emitted at 0.25.
    EXPECT_EQ(r.process({0, 0.25, {{1, TouchState::outOfRange, 0.5f, 0.5f}}}), (Events{{Gesture::tap(1, 1), 0.25}}));
}

// Checks median() directly: an odd list yields its middle value after sorting (0.2), an even list
// averages the two middle values ((0.2 + 0.3) / 2 = 0.25), and an empty list yields 0.
TEST(GestureRecognizer, medianOfOddEvenAndEmptyLists) {
    std::vector<float> odd{0.3f, 0.1f, 0.2f}, even{0.4f, 0.1f, 0.2f, 0.3f}, none;
    EXPECT_FLOAT_EQ(GestureRecognizer::median(odd), 0.2f);
    EXPECT_FLOAT_EQ(GestureRecognizer::median(even), 0.25f);
    // EXPECT_EQ rather than EXPECT_FLOAT_EQ, because the empty case must return exactly zero.
    EXPECT_EQ(GestureRecognizer::median(none), 0.0f);
}
