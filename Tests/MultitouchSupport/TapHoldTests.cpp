#include "MultitouchSupport/TapHold.h"

#include <gtest/gtest.h>

#include <string>

using namespace velorin::multitouch;

namespace {

MTTouch touch(int id, float x, float y, int state = MTTouchStateTouching) {
    MTTouch t{};
    t.pathIndex = id;
    t.state = state;
    t.normalized.position = {x, y};
    return t;
}

// `fingers` fingers land at 0 at (x, y) side by side, move `travel` to the right by `up`
// halfway, and lift at `up`. Gives what the release frame gives.
std::optional<double> tapOf(TapHold& hold, int fingers, float x, float y, double up, float travel = 0) {
    std::vector<MTTouch> down;
    for (int i = 0; i < fingers; ++i) down.push_back(touch(i, x + 0.05f * static_cast<float>(i), y));
    EXPECT_EQ(hold.frame(down, 0), std::nullopt);
    for (MTTouch& t : down) t.normalized.position.x += travel;
    EXPECT_EQ(hold.frame(down, up / 2), std::nullopt);
    for (MTTouch& t : down) t.state = MTTouchStateBreakTouch;
    return hold.frame(down, up);
}

BoundTaps taps(std::initializer_list<int> fingers, std::initializer_list<int> corners = {}, bool recording = false) {
    BoundTaps bound;
    for (int f : fingers) bound.fingers[static_cast<std::size_t>(f)] = true;
    for (int c : corners) bound.corners[static_cast<std::size_t>(c)] = true;
    bound.recording = recording;
    return bound;
}

constexpr double until = desktopTapTimeoutSeconds + tapTimeoutMarginSeconds;

struct Row {
    std::string what;
    int fingers;
    float x, y;
    BoundTaps bound;
    bool tapToClick;
    double up;  // when the fingers lift
    float travel;
    bool held;
};

}  // namespace

TEST(TapHold, releaseIsHeldOnlyForABoundTapTheDesktopWouldClick) {
    const Row rows[] = {
        {"bound three-finger tap", 3, 0.4f, 0.5f, taps({3}), true, 0.1, 0, true},
        {"bound two-finger tap", 2, 0.4f, 0.5f, taps({2}), true, 0.1, 0, true},
        {"bound one-finger tap", 1, 0.5f, 0.5f, taps({1}), true, 0.1, 0, true},
        {"three fingers, only two-finger taps bound", 3, 0.4f, 0.5f, taps({2}), true, 0.1, 0, false},
        {"one finger, nothing bound", 1, 0.5f, 0.5f, taps({}), true, 0.1, 0, false},
        {"four fingers bound: the desktop clicks no four-finger tap", 4, 0.3f, 0.5f, taps({1, 2, 3}), true, 0.1, 0,
         false},
        {"tap-to-click off", 3, 0.4f, 0.5f, taps({3}), false, 0.1, 0, false},
        {"recording: every tap", 2, 0.4f, 0.5f, taps({}, {}, true), true, 0.1, 0, true},
        {"recording, five fingers", 5, 0.2f, 0.5f, taps({}, {}, true), true, 0.1, 0, false},
        {"bound corner tap, top left", 1, 0.05f, 0.95f, taps({}, {0}), true, 0.1, 0, true},
        {"bound corner tap, bottom right", 1, 0.95f, 0.05f, taps({}, {3}), true, 0.1, 0, true},
        {"corner not bound, one-finger taps bound", 1, 0.05f, 0.95f, taps({1}, {3}), true, 0.1, 0, false},
        {"recording, a corner", 1, 0.95f, 0.95f, taps({}, {}, true), true, 0.1, 0, true},
        {"not quite a corner", 1, 0.15f, 0.95f, taps({}, {0}), true, 0.1, 0, false},
        {"two fingers in a corner are a two-finger tap", 2, 0.02f, 0.9f, taps({2}), true, 0.1, 0, true},
        {"moved: no tap of ours", 2, 0.4f, 0.5f, taps({2}), true, 0.1, 0.04f, false},
        {"moved within the tap's allowance", 2, 0.4f, 0.5f, taps({2}), true, 0.1, 0.02f, true},
        {"lifted after the desktop's timer ran out", 3, 0.4f, 0.5f, taps({3}), true, until, 0, false},
        {"lifted just before it ran out", 3, 0.4f, 0.5f, taps({3}), true, until - 0.01, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TapHold hold;
        hold.setTaps(row.bound);
        hold.setTapToClick(row.tapToClick);
        const auto result = tapOf(hold, row.fingers, row.x, row.y, row.up, row.travel);
        EXPECT_EQ(result.has_value(), row.held);
        if (row.held) {
            EXPECT_DOUBLE_EQ(*result, until);
        }
    }
}

TEST(TapHold, longerThanTheRecognisersTap_isNotHeld) {
    TapHold hold;
    BoundTaps bound = taps({3});
    bound.maxTapDuration = 0.15;
    hold.setTaps(bound);
    hold.setTapToClick(true);
    EXPECT_FALSE(tapOf(hold, 3, 0.4f, 0.5f, 0.2).has_value());
    EXPECT_TRUE(tapOf(hold, 3, 0.4f, 0.5f, 0.1).has_value());
}

TEST(TapHold, theWaitIsCountedFromTheLastFingerToLand) {
    // libinput starts its tap timer again for each finger that joins.
    TapHold hold;
    hold.setTaps(taps({3}));
    hold.setTapToClick(true);
    EXPECT_EQ(hold.frame({touch(0, 0.4f, 0.5f)}, 1.0), std::nullopt);
    EXPECT_EQ(hold.frame({touch(0, 0.4f, 0.5f), touch(1, 0.5f, 0.5f)}, 1.04), std::nullopt);
    EXPECT_EQ(hold.frame({touch(0, 0.4f, 0.5f), touch(1, 0.5f, 0.5f), touch(2, 0.6f, 0.5f)}, 1.08), std::nullopt);
    const auto release = hold.frame({}, 1.15);
    ASSERT_TRUE(release.has_value());
    EXPECT_DOUBLE_EQ(*release, 1.08 + until);
}

TEST(TapHold, aTapLiftedFingerByFinger_holdsItsFirstLift) {
    // libinput starts its tap timer again when a finger lifts, and a three-finger touch whose
    // timer runs out after one lifted clicks: the first lift is what must come late.
    struct Lift {
        std::string what;
        int fingers;
        std::vector<double> lifts;  // when one more finger lifts, the last with the rest
        BoundTaps bound;
        bool held;
    };
    const Lift rows[] = {
        {"three fingers, one by one", 3, {0.08, 0.1, 0.12}, taps({3}), true},
        {"three fingers, one then two", 3, {0.1, 0.12}, taps({3}), true},
        {"two fingers, one by one", 2, {0.09, 0.1}, taps({2}), true},
        {"three fingers, one by one, not bound", 3, {0.08, 0.1, 0.12}, taps({2}), false},
        {"the first lift after the desktop's timer ran out", 3, {until, until + 0.01}, taps({3}), false},
    };
    for (const Lift& row : rows) {
        SCOPED_TRACE(row.what);
        TapHold hold;
        hold.setTaps(row.bound);
        hold.setTapToClick(true);
        std::vector<MTTouch> down;
        for (int i = 0; i < row.fingers; ++i) down.push_back(touch(i, 0.4f + 0.05f * static_cast<float>(i), 0.5f));
        EXPECT_EQ(hold.frame(down, 0), std::nullopt);
        for (std::size_t i = 0; i < row.lifts.size(); ++i) {
            if (i + 1 == row.lifts.size()) {
                down.clear();
            } else {
                down.pop_back();
            }
            const auto result = hold.frame(down, row.lifts[i]);
            // Only the first lift is judged; what follows waits behind it in the gate.
            EXPECT_EQ(result.has_value(), row.held && i == 0) << "lift " << i;
        }
        // The next contact is judged afresh.
        EXPECT_EQ(tapOf(hold, row.fingers, 0.4f, 0.5f, 0.1).has_value(), row.bound.fingers[row.fingers]);
    }
}

TEST(TapHold, eachContactIsJudgedOnItsOwn) {
    TapHold hold;
    hold.setTaps(taps({3}));
    hold.setTapToClick(true);
    EXPECT_TRUE(tapOf(hold, 3, 0.4f, 0.5f, 0.1).has_value());
    // A two-finger tap straight after: not bound, not held; the first contact's count is gone.
    EXPECT_FALSE(tapOf(hold, 2, 0.4f, 0.5f, 0.1).has_value());
    EXPECT_TRUE(tapOf(hold, 3, 0.4f, 0.5f, 0.1).has_value());
}

TEST(TapHold, isWantedOnlyWithTapToClickAndABoundTap) {
    TapHold hold;
    EXPECT_FALSE(hold.wanted());
    hold.setTaps(taps({3}));
    EXPECT_FALSE(hold.wanted());
    hold.setTapToClick(true);
    EXPECT_TRUE(hold.wanted());
    hold.setTaps(taps({}, {2}));
    EXPECT_TRUE(hold.wanted());
    hold.setTaps(taps({}, {}, true));
    EXPECT_TRUE(hold.wanted());
    hold.setTaps(taps({}));
    EXPECT_FALSE(hold.wanted());
}

namespace {

// A report told apart by its first event's value.
ReportGate::Report report(int mark) {
    input_event e{};
    e.type = EV_MSC;
    e.code = MSC_TIMESTAMP;
    e.value = mark;
    input_event syn{};
    syn.type = EV_SYN;
    syn.code = SYN_REPORT;
    return {e, syn};
}

std::vector<int> marks(const std::vector<ReportGate::Report>& reports) {
    std::vector<int> out;
    for (const auto& r : reports) out.push_back(r.front().value);
    return out;
}

std::vector<MTTouch> fingersAt(int n, int state = MTTouchStateTouching) {
    std::vector<MTTouch> out;
    for (int i = 0; i < n; ++i) out.push_back(touch(i, 0.4f + 0.05f * static_cast<float>(i), 0.5f, state));
    return out;
}

}  // namespace

TEST(ReportGate, onlyTheReleaseOfABoundTapWaits_andALaterTouchWaitsBehindIt) {
    TapHold hold;
    hold.setTaps(taps({3}));
    hold.setTapToClick(true);
    ReportGate gate(hold);
    EXPECT_EQ(marks(gate.add(report(1), {fingersAt(3)}, 0.0)), std::vector<int>{1});
    EXPECT_EQ(marks(gate.add(report(2), {fingersAt(3)}, 0.05)), std::vector<int>{2});
    // The release: held until the desktop's timer ran out.
    EXPECT_TRUE(gate.add(report(3), {fingersAt(3, MTTouchStateBreakTouch)}, 0.1).empty());
    EXPECT_EQ(gate.deadline(), until);
    // A finger lands before that: it waits behind the release, so the desktop never sees the
    // held fingers lift and land again within its timer.
    EXPECT_TRUE(gate.add(report(4), {fingersAt(1)}, 0.2).empty());
    EXPECT_TRUE(gate.due(until - 0.001).empty());
    EXPECT_EQ(marks(gate.due(until)), (std::vector<int>{3, 4}));
    EXPECT_FALSE(gate.waiting());
    // That one-finger touch is not bound: its release goes out at once.
    EXPECT_EQ(marks(gate.add(report(5), {fingersAt(1, MTTouchStateBreakTouch)}, until + 0.01)), std::vector<int>{5});
}

TEST(ReportGate, aBoundTapMadeWhileAReleaseWaits_isJudgedFromWhenItGoesOut) {
    TapHold hold;
    hold.setTaps(taps({3}));
    hold.setTapToClick(true);
    ReportGate gate(hold);
    gate.add(report(1), {fingersAt(3)}, 0.0);
    gate.add(report(2), {fingersAt(3, MTTouchStateBreakTouch)}, 0.1);
    // The second tap of a double tap, whole within the wait.
    EXPECT_TRUE(gate.add(report(3), {fingersAt(3)}, 0.15).empty());
    EXPECT_TRUE(gate.add(report(4), {fingersAt(3, MTTouchStateBreakTouch)}, 0.2).empty());
    // Its fingers go out with the first release; its own release waits from there.
    EXPECT_EQ(marks(gate.due(until)), (std::vector<int>{2, 3}));
    EXPECT_EQ(gate.deadline(), until + until);
    EXPECT_EQ(marks(gate.due(until + until)), std::vector<int>{4});
}

TEST(ReportGate, theLastLiftOfATapLiftedFingerByFinger_waitsBehindTheFirst) {
    TapHold hold;
    hold.setTaps(taps({3}));
    hold.setTapToClick(true);
    ReportGate gate(hold);
    gate.add(report(1), {fingersAt(3)}, 0.0);
    EXPECT_TRUE(gate.add(report(2), {fingersAt(2)}, 0.08).empty());
    EXPECT_TRUE(gate.add(report(3), {fingersAt(1)}, 0.1).empty());
    EXPECT_TRUE(gate.add(report(4), {{}}, 0.12).empty());
    EXPECT_EQ(gate.deadline(), until);
    EXPECT_EQ(marks(gate.due(until)), (std::vector<int>{2, 3, 4}));
}

TEST(ReportGate, flush_sendsEverythingWaitingInOrder) {
    TapHold hold;
    hold.setTaps(taps({2}));
    hold.setTapToClick(true);
    ReportGate gate(hold);
    gate.add(report(1), {fingersAt(2)}, 0.0);
    gate.add(report(2), {fingersAt(2, MTTouchStateBreakTouch)}, 0.1);
    gate.add(report(3), {fingersAt(1)}, 0.12);
    EXPECT_EQ(marks(gate.flush()), (std::vector<int>{2, 3}));
    EXPECT_EQ(gate.deadline(), std::nullopt);
}
