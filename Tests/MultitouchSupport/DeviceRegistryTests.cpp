/*
 * Checks the touchpad registry against a scripted backend: listing gives each pad a stable
 * pointer, starting a pad runs a reader thread that turns its reports into contact frames for the
 * registered callbacks, and pads may be unplugged, replugged, grabbed by another program or
 * silenced by the session or desktop switch. The callbacks take no context, so every frame lands
 * in the global sink, and tests wait on the sink or on the backend's control for the reader
 * threads instead of for wall time. Script times and control->tick drive the reader's clock. The
 * last group covers the desktop's copy of a pad, which holds back the release of a bound tap until
 * the desktop's tap timeout has passed.
 */
#include "MultitouchSupport/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <thread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "EventScript.h"
#include "FakeBackend.h"

using namespace velorin::multitouch;
using velorin::testing::EventScript;
using velorin::testing::FakeBackend;

namespace {

// One frame as a callback saw it; record copies the touch array into the vector so the sink still
// holds it after the callback returns.
struct Delivered {
    MTDeviceRef device = nullptr;
    std::vector<MTTouch> touches;
    double timestamp = 0;
    int frame = 0;
    int callback = 0;  // which of the test callbacks got it
};

// What the callbacks received; they take no context, so it is shared.
class Sink {
public:
    // Notifies under the lock so that a waitFor blocked on a smaller count wakes on each new
    // frame.
    void add(Delivered d) {
        std::lock_guard lock(mutex_);
        frames_.push_back(std::move(d));
        cv_.notify_all();
    }
    // Waits (for the reader thread, never for time) until `count` frames came.
    bool waitFor(std::size_t count) {
        // The predicate makes spurious wakeups and extra frames harmless; after 20 seconds it
        // returns false, so a reader that never delivers fails an ASSERT instead of hanging the
        // run.
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(20), [&] { return frames_.size() >= count; });
    }
    // Returns a copy under the lock, so a test can inspect frames while a reader thread keeps
    // adding.
    std::vector<Delivered> frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        frames_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Delivered> frames_;
};

// Shared by every test: TearDown resets the registry, which joins its readers, and the next SetUp
// clears the sink, so no frame carries over.
Sink sink;
DeviceRegistry* stopFromCallback = nullptr;  // set by the test that stops a device from its own callback

// Which tags each frame and also makes record<1>, record<2> and record<3> distinct function
// pointers, which lets the registry hold them as separate callbacks.
template <int Which>
int32_t record(MTDeviceRef device, const MTTouch* touches, int32_t count, double timestamp, int32_t frame) {
    Delivered d{device, {}, timestamp, frame, Which};
    // A null array or a count of zero leaves the touches empty rather than reading from the
    // pointer.
    if (touches && count > 0) d.touches.assign(touches, touches + count);
    sink.add(std::move(d));
    // Only record<3> stops, and only while a test has set stopFromCallback; the call is then made
    // on the reader thread from inside its own delivery.
    if (Which == 3 && stopFromCallback) stopFromCallback->stop(device);
    return 0;
}

// Waits until the registry no longer reads `device` (its reader saw the device go).
bool waitUntilNotReading(DeviceRegistry& registry, MTDeviceRef device) {
    // Polls every millisecond against a 20-second deadline and returns false on timeout, so a
    // reader that never notices the device leaving fails the ASSERT.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (registry.isReading(device)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Renders each touch as pathIndex:state followed by a space, so one touch in path 0 with state 3
// gives "0:3 ". In these tests a landing shows as 3, a later report or repeat with the finger
// still down as 4, and a lift as 5.
std::string states(const Delivered& d) {
    std::string out;
    for (const auto& t : d.touches) out += std::to_string(t.pathIndex) + ":" + std::to_string(t.state) + " ";
    return out;
}

// Every pad gets the same vendor, so name and product decide its identity; x spans 0 to 1000, y
// spans 0 to 500, and there are three slots. The desktop-switch tests name pads by exactly this
// vendor, product and name.
FakeBackend::Pad pad(const std::string& name, int product = 1) {
    FakeBackend::Pad p;
    p.identity.name = name;
    p.identity.vendor = 0x06cb;
    p.identity.product = product;
    p.snapshot.axes.x = {0, 1000};
    p.snapshot.axes.y = {0, 500};
    p.snapshot.axes.slotCount = 3;
    p.snapshot.slots.resize(3);
    return p;
}

// One report at time t in which slot 0 takes tracking id 1 at (500, 250), the middle of the axes
// pad() sets up.
std::vector<input_event> landAt(double t) { return EventScript().at(t).land(0, 1, 500, 250).report().take(); }

class DeviceRegistryTest : public ::testing::Test {
protected:
    // The registry owns the backend while the test keeps the shared control, through which it
    // plugs, sends and ticks. The loop tests call SetUp and TearDown themselves to get fresh
    // objects for each pass.
    void SetUp() override {
        sink.clear();
        control = std::make_shared<FakeBackend::Control>();
        registry = std::make_unique<DeviceRegistry>(std::make_unique<FakeBackend>(control));
    }
    // The registry goes first: destroying it joins its readers, so no record<3> can still reach
    // stopFromCallback once it is cleared.
    void TearDown() override {
        registry.reset();
        stopFromCallback = nullptr;
    }

    // Copies the refs out before releasing the list; the tests compare these pointers across
    // calls, so they must stay usable after release.
    std::vector<MTDeviceRef> list() {
        MTDeviceList* l = registry->createList();
        EXPECT_NE(l, nullptr);
        std::vector<MTDeviceRef> refs(l->devices, l->devices + l->count);
        l->release(l);
        return refs;
    }

    // Lists the touchpad at `node` (the only one), registers the first callback and starts it.
    MTDeviceRef startOnly(const std::string& node, const FakeBackend::Pad& p) {
        // The pad must be plugged before listing, since list().at(0) throws on an empty list.
        control->plug(node, p);
        const auto d = list().at(0);
        registry->registerCallback(d, &record<1>);
        registry->start(d);
        // Waits until the reader has opened the node, so the events the test sends next are read
        // by it.
        EXPECT_TRUE(control->waitForOpens(node, 1));
        return d;
    }

    // What holds whatever suspends the touchpad at event4, by `suspend` and `resume` at a time:
    // a finger down then delivers nothing further and gives no tap; on return it lifts at
    // that time (no tap, no hold), and new touches land afresh, in the slot the pad means.
    void expectSilentWhileSuspended(const std::function<void(double)>& suspend,
                                    const std::function<void(double)>& resume) {
        // Every caller has started this node through startOnly and left the sink empty, so the
        // count of three below covers all that is delivered.
        const std::string node = "/dev/input/event4";
        control->send(node, landAt(10.0));
        ASSERT_TRUE(sink.waitFor(1));

        // Suspended under the finger: no lift (no tap), no repeats (no hold), and nothing
        // touched meanwhile is delivered.
        suspend(10.05);
        // The suspension must have reached the reader before the next events are sent, or some of
        // them could still be delivered.
        ASSERT_TRUE(control->waitForIdle(node));
        // A move, a tick past any repeat and a lift, all while suspended: none of them may show up
        // as a frame.
        control->send(node, EventScript().at(10.1).slot(0).x(600).report().take());
        control->tick(node, 10.2);
        control->send(node, EventScript().at(11.0).slot(0).id(-1).report().take());
        // The pad's last word names slot 1; later events that name no slot are about it.
        control->send(node, EventScript().at(12.0).land(1, 7, 200, 200).report().take());
        // Names no slot, so by the rule above it lifts the finger that landed in slot 1.
        control->send(node, EventScript().at(13.0).id(-1).report().take());

        // Everything sent while suspended is consumed before the resume, so none of it can race
        // the return.
        ASSERT_TRUE(control->waitForIdle(node));
        // On return the finger delivered at 10.0 lifts at the resume time: frames[1] is "0:5 " at
        // 30.0.
        resume(30.0);
        // Names no slot and sets id 9, so it lands in slot 1, the slot the pad last named:
        // frames[2] is "1:3 " at 31.0.
        control->send(node, EventScript().at(31.0).id(9).x(300).y(300).report().take());
        ASSERT_TRUE(sink.waitFor(3));
        const auto frames = sink.frames();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(states(frames[0]), "0:3 ");
        EXPECT_EQ(states(frames[1]), "0:5 ");
        EXPECT_DOUBLE_EQ(frames[1].timestamp, 30.0);
        EXPECT_EQ(states(frames[2]), "1:3 ");
        EXPECT_DOUBLE_EQ(frames[2].timestamp, 31.0);
    }

    std::shared_ptr<FakeBackend::Control> control;
    std::unique_ptr<DeviceRegistry> registry;
};

}  // namespace

TEST_F(DeviceRegistryTest, list_givesEachTouchpadTheSamePointerEveryTime) {
    EXPECT_TRUE(list().empty());
    control->plug("/dev/input/event5", pad("B"));
    control->plug("/dev/input/event3", pad("A"));
    // Listed in node order: A at event3 is first[0] and B at event5 is first[1], whatever order
    // they were plugged in.
    const auto first = list();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(list(), first);

    // A comes back under another node: same pointer; a new pad gets a new one.
    control->unplug("/dev/input/event3");
    // Same name, vendor and product as before, so A keeps its earlier pointer; C is new and gets a
    // fresh one.
    control->plug("/dev/input/event9", pad("A"));
    control->plug("/dev/input/event8", pad("C"));
    const auto later = list();
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0], first[1]);  // B, at event5
    EXPECT_NE(later[1], first[0]);  // C, at event8
    EXPECT_NE(later[1], first[1]);
    EXPECT_EQ(later[2], first[0]);  // A, at event9
}

// Two pads with the same identity that are present at once still get two pointers, so identity
// alone does not merge them.
TEST_F(DeviceRegistryTest, twoIdenticalTouchpads_getTwoPointersAndBothDeliver) {
    control->plug("/dev/input/event1", pad("Same"));
    control->plug("/dev/input/event2", pad("Same"));
    const auto devices = list();
    ASSERT_EQ(devices.size(), 2u);
    ASSERT_NE(devices[0], devices[1]);
    for (auto d : devices) {
        registry->registerCallback(d, &record<1>);
        registry->start(d);
    }
    ASSERT_TRUE(control->waitForOpens("/dev/input/event1", 1));
    ASSERT_TRUE(control->waitForOpens("/dev/input/event2", 1));
    control->send("/dev/input/event1", landAt(0));
    control->send("/dev/input/event2", landAt(0));
    ASSERT_TRUE(sink.waitFor(2));
    const auto frames = sink.frames();
    // Each pad's frames carry its own pointer.
    EXPECT_NE(frames[0].device, frames[1].device);
}

TEST_F(DeviceRegistryTest, startedTouchpad_deliversEveryReportToItsCallbacks) {
    control->plug("/dev/input/event4", pad("A"));
    const auto devices = list();
    ASSERT_EQ(devices.size(), 1u);
    registry->registerCallback(devices[0], &record<1>);
    registry->registerCallback(devices[0], &record<1>);  // twice: held once
    registry->registerCallback(devices[0], &record<2>);
    registry->start(devices[0]);
    registry->start(devices[0]);  // a second start changes nothing
    ASSERT_TRUE(control->waitForOpens("/dev/input/event4", 1));
    EXPECT_TRUE(registry->isReading(devices[0]));

    EventScript s;
    // Landing, then an unchanged report 7 ms later: each callback sees "0:3 " then "0:4 ", four
    // frames in all.
    s.at(3.000).land(0, 7, 250, 100).report();
    s.at(3.007).report();
    control->send("/dev/input/event4", s.take());
    ASSERT_TRUE(sink.waitFor(4));
    auto frames = sink.frames();
    ASSERT_EQ(frames.size(), 4u);
    for (const auto& f : frames) EXPECT_EQ(f.device, devices[0]);
    // Within a frame, callbacks run in the order they were registered.
    EXPECT_EQ(frames[0].callback, 1);
    EXPECT_EQ(frames[1].callback, 2);
    EXPECT_EQ(states(frames[0]), "0:3 ");
    EXPECT_EQ(states(frames[2]), "0:4 ");
    EXPECT_DOUBLE_EQ(frames[2].timestamp, 3.007);
    // The frame number counts reports, not deliveries: both callbacks see the same number for one
    // report.
    EXPECT_EQ(frames[2].frame, frames[0].frame + 1);

    // After unregistering, only record<1> receives the lift.
    registry->unregisterCallback(devices[0], &record<2>);
    control->send("/dev/input/event4", EventScript().at(3.014).lift(0).report().take());
    ASSERT_TRUE(sink.waitFor(5));
    frames = sink.frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[4].callback, 1);
    EXPECT_EQ(states(frames[4]), "0:5 ");
    EXPECT_EQ(control->opens("/dev/input/event4"), 1);  // opened once, never grabbed or reopened
}

TEST_F(DeviceRegistryTest, silentFingerIsRepeatedWhenTheReadersDeadlinePasses) {
    startOnly("/dev/input/event4", pad("A"));
    control->send("/dev/input/event4", landAt(10.0));
    // With no event after the landing, the reader repeats the finger as "0:4 " stamped with its
    // deadline, 10.0 + repeatIntervalSeconds.
    control->tick("/dev/input/event4", 10.0 + repeatIntervalSeconds);
    ASSERT_TRUE(sink.waitFor(2));
    const auto frames = sink.frames();
    EXPECT_EQ(states(frames[1]), "0:4 ");
    EXPECT_DOUBLE_EQ(frames[1].timestamp, 10.0 + repeatIntervalSeconds);
}

TEST_F(DeviceRegistryTest, stop_joinsTheReaderAndStartOpensTheTouchpadAgain) {
    const auto d = startOnly("/dev/input/event4", pad("A"));
    EXPECT_TRUE(control->watching());
    registry->stop(d);
    EXPECT_FALSE(registry->isReading(d));
    EXPECT_FALSE(control->watching());              // nothing started: no watch thread either
    control->send("/dev/input/event4", landAt(0));  // to a stream nobody reads any more

    // Starting again reopens the node, its second open; the landing sent while stopped is never
    // delivered, so the one frame is the one at 1.0.
    registry->start(d);
    ASSERT_TRUE(control->waitForOpens("/dev/input/event4", 2));
    control->send("/dev/input/event4", landAt(1.0));
    ASSERT_TRUE(sink.waitFor(1));
    const auto frames = sink.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_DOUBLE_EQ(frames[0].timestamp, 1.0);
}

// Pulled out just after fingers landed, a lift at once would be a tap: the fingers lift
// later than any tap lasts, with nothing repeated before (no hold).
TEST_F(DeviceRegistryTest, touchpadThatGoes_liftsItsFingersLateAndResumesWhenItComesBack) {
    const auto d = startOnly("/dev/input/event4", pad("A"));
    control->send("/dev/input/event4", landAt(1.0));
    ASSERT_TRUE(sink.waitFor(1));

    EXPECT_EQ(registry->presentCount(), 1);
    // The late lift is measured in wall time, since it happens with no script event to carry a
    // timestamp.
    const auto unplugged = std::chrono::steady_clock::now();
    control->unplug("/dev/input/event4");  // unplugged with a finger down
    // The reader notices the node gone and stops reading, and presentCount drops to 0.
    ASSERT_TRUE(waitUntilNotReading(*registry, d));
    EXPECT_EQ(registry->presentCount(), 0);
    ASSERT_TRUE(sink.waitFor(2));
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - unplugged;
    ASSERT_EQ(sink.frames().size(), 2u);  // nothing repeated
    EXPECT_EQ(states(sink.frames()[1]), "0:5 ");
    // The lift comes no sooner than unpluggedLiftDelaySeconds after the unplug.
    EXPECT_GE(waited.count(), unpluggedLiftDelaySeconds);
    sink.clear();

    auto moved = pad("A");  // back, under another node and in another port
    // A different phys and a different node; changed() tells the registry the device set changed.
    moved.identity.phys = "usb-0000:00:14.0-2/input0";
    control->plug("/dev/input/event11", moved);
    control->changed();
    ASSERT_TRUE(control->waitForOpens("/dev/input/event11", 1));
    control->send("/dev/input/event11", landAt(7.0));
    ASSERT_TRUE(sink.waitFor(1));
    const auto frames = sink.frames();
    EXPECT_EQ(frames[0].device, d);  // the same device, so the same index in the source's list
    EXPECT_EQ(states(frames[0]), "0:3 ");
    EXPECT_EQ(registry->presentCount(), 1);
    // The returning pad replaces its old entry instead of adding one.
    EXPECT_EQ(list(), (std::vector<MTDeviceRef>{d}));
}

TEST_F(DeviceRegistryTest, touchpadAbsentWhenStarted_isReadOnceItAppears) {
    control->plug("/dev/input/event4", pad("A"));
    const auto d = list().at(0);
    control->unplug("/dev/input/event4");
    registry->registerCallback(d, &record<1>);
    // Starting a pad that is absent records the request; it is opened only after a later changed()
    // finds it, here at event6.
    registry->start(d);
    EXPECT_FALSE(registry->isReading(d));
    control->plug("/dev/input/event6", pad("A"));
    control->changed();
    ASSERT_TRUE(control->waitForOpens("/dev/input/event6", 1));
    EXPECT_TRUE(registry->isReading(d));
}

TEST_F(DeviceRegistryTest, aTouchpadThatComesLater_deliversToTheStartedCallbacksUntilTheyStop) {
    const auto d = startOnly("/dev/input/event4", pad("A"));

    // A Bluetooth pad connects after the list was made: it is read without a restart.
    control->plug("/dev/input/event7", pad("Later", 2));
    // Without this call the registry is not told of the new node.
    control->changed();
    ASSERT_TRUE(control->waitForOpens("/dev/input/event7", 1));
    control->send("/dev/input/event7", landAt(5.0));
    ASSERT_TRUE(sink.waitFor(1));
    const MTDeviceRef later = sink.frames()[0].device;
    EXPECT_NE(later, d);
    EXPECT_EQ(sink.frames()[0].callback, 1);
    EXPECT_EQ(states(sink.frames()[0]), "0:3 ");
    EXPECT_EQ(registry->presentCount(), 2);  // it counts as present for the started one

    // Gone and back in another port: it delivers as the same device.
    control->unplug("/dev/input/event7");
    // The later pad's finger lifts late, as for a listed pad.
    ASSERT_TRUE(waitUntilNotReading(*registry, later));
    ASSERT_TRUE(sink.waitFor(2));  // its finger lifts, late
    EXPECT_EQ(states(sink.frames()[1]), "0:5 ");
    auto moved = pad("Later", 2);
    moved.identity.phys = "usb-0000:00:14.0-3/input0";
    control->plug("/dev/input/event9", moved);
    control->changed();
    ASSERT_TRUE(control->waitForOpens("/dev/input/event9", 1));
    control->send("/dev/input/event9", landAt(9.0));
    ASSERT_TRUE(sink.waitFor(3));
    EXPECT_EQ(sink.frames()[2].device, later);
    EXPECT_TRUE(registry->isReading(later));

    // Once the listed touchpads stop, so does the one that came later.
    registry->stop(d);
    EXPECT_FALSE(registry->isReading(later));
    EXPECT_FALSE(control->watching());
}

TEST_F(DeviceRegistryTest, withoutAStartedTouchpad_aNewOneIsNotOpened) {
    const auto d = startOnly("/dev/input/event4", pad("A"));
    registry->stop(d);
    control->plug("/dev/input/event7", pad("Later", 2));
    control->changed();
    // The new pad is listed, but with no pad started nothing opens it.
    EXPECT_EQ(list().size(), 2u);
    EXPECT_EQ(control->opens("/dev/input/event7"), 0);
}

TEST_F(DeviceRegistryTest, pointersItDidNotHandOut_areIgnored) {
    // The address of a local int serves as a pointer the registry never handed out; every call
    // below, and start with null, must leave the registry idle.
    int stranger = 0;
    registry->registerCallback(&stranger, &record<1>);
    registry->start(&stranger);
    registry->unregisterCallback(&stranger, &record<1>);
    registry->stop(&stranger);
    registry->start(nullptr);
    EXPECT_FALSE(registry->isReading(&stranger));
    EXPECT_FALSE(control->watching());
}

TEST_F(DeviceRegistryTest, stopFromInsideItsOwnCallback_endsDeliveryWithoutDeadlock) {
    control->plug("/dev/input/event4", pad("A"));
    const auto d = list().at(0);
    // Set before start, so the very first frame makes record<3> stop its own device from the
    // reader thread.
    stopFromCallback = registry.get();
    registry->registerCallback(d, &record<3>);
    registry->start(d);
    ASSERT_TRUE(control->waitForOpens("/dev/input/event4", 1));
    EventScript s;
    s.at(0).land(0, 1, 10, 10).report();
    // A second report 7 ms later must not be delivered once the first callback has stopped the
    // device.
    s.at(0.007).report();
    control->send("/dev/input/event4", s.take());
    ASSERT_TRUE(sink.waitFor(1));
    registry.reset();  // joins the reader that stopped itself
    const auto frames = sink.frames();
    // On failure the message shows the last frame's states, time and callback.
    ASSERT_EQ(frames.size(), 1u) << states(frames.back()) << frames.back().timestamp << " cb" << frames.back().callback;
}

TEST_F(DeviceRegistryTest, destroyingTheRegistry_stopsAndJoinsEverything) {
    control->plug("/dev/input/event4", pad("A"));
    control->plug("/dev/input/event5", pad("B"));
    for (auto d : list()) {
        registry->registerCallback(d, &record<1>);
        registry->start(d);
    }
    ASSERT_TRUE(control->waitForOpens("/dev/input/event4", 1));
    ASSERT_TRUE(control->waitForOpens("/dev/input/event5", 1));
    // Destroying the registry with two started pads must leave no watch thread running.
    registry.reset();
    EXPECT_FALSE(control->watching());
}

TEST_F(DeviceRegistryTest, silenceUnderAFinger_isCheckedForAGrabByAnotherProgram) {
    for (const bool grabbed : {true, false}) {
        SCOPED_TRACE(grabbed ? "grabbed" : "resting");
        sink.clear();
        // Fresh registry and control for each pass; the one made by the fixture's own SetUp is
        // destroyed here.
        SetUp();
        startOnly("/dev/input/event4", pad("A"));
        control->send("/dev/input/event4", landAt(10.0));
        // The grab comes after the landing was read, so the finger is already down when the
        // silence begins.
        control->grab("/dev/input/event4", grabbed);
        // Just before the check: a repeat. At it, the device is asked once whether it is grabbed.
        control->tick("/dev/input/event4", 10.0 + silenceCheckSeconds - 0.001);
        control->tick("/dev/input/event4", 10.0 + silenceCheckSeconds);
        ASSERT_TRUE(control->waitForGrabChecks("/dev/input/event4", 1));
        // After it: a grabbed pad repeats nothing (no phantom hold) and lifts nothing (no tap);
        // a resting finger is repeated on, and asked about again only a check's time later.
        control->tick("/dev/input/event4", 10.0 + silenceCheckSeconds + 0.05);
        // Grabbed: the landing plus the repeat before the check, two frames. Resting: a further
        // repeat at +0.05, three frames.
        ASSERT_TRUE(sink.waitFor(grabbed ? 2 : 3));
        control->grab("/dev/input/event4", false);
        // The pad speaks at 12.0 with a new tracking id in slot 0: the old finger lifts first,
        // then the new one lands.
        control->send("/dev/input/event4", EventScript().at(12.0).slot(0).id(2).x(300).report().take());
        ASSERT_TRUE(sink.waitFor(grabbed ? 4 : 5));
        std::vector<std::string> got;
        std::vector<double> times;
        for (const auto& f : sink.frames()) {
            got.push_back(states(f));
            times.push_back(f.timestamp);
        }
        // When the device speaks again: after a grab, the stale finger lifts first, at that time.
        const std::vector<std::string> expected =
            grabbed ? std::vector<std::string>{"0:3 ", "0:4 ", "0:5 ", "0:3 "}
                    : std::vector<std::string>{"0:3 ", "0:4 ", "0:4 ", "0:5 ", "0:3 "};
        EXPECT_EQ(got, expected);
        if (grabbed) {
            ASSERT_EQ(times.size(), 4u);
            // The stale finger's lift is stamped with the time the pad spoke again, not with the
            // time of the grab.
            EXPECT_DOUBLE_EQ(times[2], 12.0);
        }
        {
            // The control's map is read under its mutex because the reader updates it; only 0.05 s
            // passed after the check, so it counts a single look.
            std::lock_guard lock(control->mutex);
            EXPECT_EQ(control->grabChecks["/dev/input/event4"], 1);
        }
        TearDown();
    }
}

// A finger rests silently; another program grabs the pad only after the first look. It is
// looked at again while the silence lasts, so repeats stop there (no phantom hold).
TEST_F(DeviceRegistryTest, aGrabAfterTheFirstLook_isFoundByTheNext) {
    startOnly("/dev/input/event4", pad("A"));
    control->send("/dev/input/event4", landAt(10.0));
    // The first look finds no grab; the grab made after it must be found by the look one
    // silenceCheckSeconds later.
    control->tick("/dev/input/event4", 10.0 + silenceCheckSeconds);
    ASSERT_TRUE(control->waitForGrabChecks("/dev/input/event4", 1));
    control->grab("/dev/input/event4", true);
    control->tick("/dev/input/event4", 10.0 + 2 * silenceCheckSeconds);
    ASSERT_TRUE(control->waitForGrabChecks("/dev/input/event4", 2));
    const std::size_t before = sink.frames().size();
    control->tick("/dev/input/event4", 10.0 + 1.5);  // past a hold's time: nothing repeated
    control->grab("/dev/input/event4", false);
    control->send("/dev/input/event4", EventScript().at(12.0).slot(0).id(2).x(300).report().take());
    ASSERT_TRUE(sink.waitFor(before + 2));
    const auto frames = sink.frames();
    EXPECT_EQ(states(frames[before]), "0:5 ");  // the stale finger lifts when the pad speaks again
    EXPECT_DOUBLE_EQ(frames[before].timestamp, 12.0);
    EXPECT_EQ(states(frames[before + 1]), "0:3 ");
}

TEST_F(DeviceRegistryTest, whileAnotherUsersSessionIsActive_nothingIsDeliveredAndTheFingerLiftsOnReturn) {
    const auto d = startOnly("/dev/input/event4", pad("A"));
    // The session is watched while a pad is started; stopping it ends the watch.
    EXPECT_TRUE(control->watchingSession());
    expectSilentWhileSuspended([&](double now) { control->switchSession(false, now); },
                               [&](double now) { control->switchSession(true, now); });
    registry->stop(d);
    EXPECT_FALSE(control->watchingSession());
}

TEST_F(DeviceRegistryTest, whileTheDesktopHasTheTouchpadOff_nothingIsDeliveredAndTheFingerLiftsOnReturn) {
    struct Case {
        const char* name;
        TouchpadSwitch off;
    };
    // Two ways to switch the pad off: the first field set for every pad, or a list naming vendor
    // 0x06cb, product 1 and name "A", which matches pad("A"); the "Other" entry matches nothing.
    const Case cases[] = {
        {"every pad off (GNOME)", {true, {}, {}, false, {}, {}}},
        {"this pad off by name (Plasma)", {false, {{0x06cb, 1, "Other"}, {0x06cb, 1, "A"}}, {}, false, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        SetUp();
        const auto d = startOnly("/dev/input/event4", pad("A"));
        EXPECT_TRUE(control->watchingTouchpadSwitch());
        expectSilentWhileSuspended([&](double now) { control->switchTouchpads(c.off, now); },
                                   [&](double now) { control->switchTouchpads(TouchpadSwitch{}, now); });
        registry->stop(d);
        EXPECT_FALSE(control->watchingTouchpadSwitch());
        TearDown();
    }
}

TEST_F(DeviceRegistryTest, aTouchpadTheDesktopDoesNotNameOff_goesOnDelivering) {
    control->plug("/dev/input/event4", pad("A"));
    control->plug("/dev/input/event5", pad("B", 2));
    const auto devices = list();
    for (auto d : devices) {
        registry->registerCallback(d, &record<1>);
        registry->start(d);
    }
    ASSERT_TRUE(control->waitForOpens("/dev/input/event4", 1));
    ASSERT_TRUE(control->waitForOpens("/dev/input/event5", 1));
    // Vendor, product and name must all match: {0x06cb, 2, "B"} switches off B, while the mixed
    // entries do not match A, so only A keeps delivering.
    control->switchTouchpads(
        TouchpadSwitch{false, {{0x06cb, 2, "B"}, {0x06cb, 1, "B"}, {0x06cb, 2, "A"}}, {}, false, {}, {}}, 1.0);
    // Each wait makes sure event5's state and landing have been consumed before event4 sends, so a
    // stray event5 frame could not come after the one checked.
    ASSERT_TRUE(control->waitForIdle("/dev/input/event5"));
    control->send("/dev/input/event5", landAt(2.0));
    ASSERT_TRUE(control->waitForIdle("/dev/input/event5"));
    control->send("/dev/input/event4", landAt(3.0));
    ASSERT_TRUE(sink.waitFor(1));
    const auto frames = sink.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].device, devices[0]);
    EXPECT_DOUBLE_EQ(frames[0].timestamp, 3.0);
}

TEST_F(DeviceRegistryTest, theSessionAndTheDesktopSwitch_eachKeepTheTouchpadSilentOnTheirOwn) {
    startOnly("/dev/input/event4", pad("A"));
    control->send("/dev/input/event4", landAt(10.0));
    ASSERT_TRUE(sink.waitFor(1));

    // Off by the desktop, then another user's session; each alone keeps the pad silent, so the
    // landings at 12.0 and 15.0 are never delivered.
    control->switchTouchpads(TouchpadSwitch{true, {}, {}, false, {}, {}}, 10.05);
    control->switchSession(false, 10.1);
    control->switchTouchpads(TouchpadSwitch{}, 11.0);  // on, but another user's session is active
    ASSERT_TRUE(control->waitForIdle("/dev/input/event4"));
    control->send("/dev/input/event4", EventScript().at(12.0).land(1, 7, 200, 200).report().take());
    ASSERT_TRUE(control->waitForIdle("/dev/input/event4"));
    control->switchTouchpads(TouchpadSwitch{true, {}, {}, false, {}, {}}, 13.0);
    control->switchSession(true, 14.0);  // back, but the desktop has the pad off again
    ASSERT_TRUE(control->waitForIdle("/dev/input/event4"));
    control->send("/dev/input/event4", EventScript().at(15.0).land(2, 8, 300, 300).report().take());
    ASSERT_TRUE(control->waitForIdle("/dev/input/event4"));

    // Only once both allow again does the finger from 10.0 lift, stamped 30.0; the two swallowed
    // landings leave no frames.
    control->switchTouchpads(TouchpadSwitch{}, 30.0);
    ASSERT_TRUE(sink.waitFor(2));
    const auto frames = sink.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(states(frames[1]), "0:5 ");
    EXPECT_DOUBLE_EQ(frames[1].timestamp, 30.0);
}

TEST_F(DeviceRegistryTest, offBeforeStarting_andAPadThatComesWhileOff_deliverNothingUntilOn) {
    // Set before the pad starts, so nothing is delivered from the first report on, including from
    // the pad that comes later.
    control->touchpadSwitch = TouchpadSwitch{true, {}, {}, false, {}, {}};
    const auto d = startOnly("/dev/input/event4", pad("A"));
    control->send("/dev/input/event4", landAt(1.0));
    control->plug("/dev/input/event7", pad("Later", 2));
    control->changed();
    ASSERT_TRUE(control->waitForOpens("/dev/input/event7", 1));
    control->send("/dev/input/event7", landAt(2.0));
    ASSERT_TRUE(control->waitForIdle("/dev/input/event4"));
    ASSERT_TRUE(control->waitForIdle("/dev/input/event7"));

    // Switching back on sends no lift for fingers that were never delivered; the first frame is
    // the fresh landing at 21.0.
    control->switchTouchpads(TouchpadSwitch{}, 20.0);
    ASSERT_TRUE(control->waitForIdle("/dev/input/event4"));
    ASSERT_TRUE(control->waitForIdle("/dev/input/event7"));
    control->send("/dev/input/event7", EventScript().at(21.0).land(0, 5, 100, 100).report().take());
    ASSERT_TRUE(sink.waitFor(1));
    const auto frames = sink.frames();
    ASSERT_EQ(frames.size(), 1u);  // nothing from before, no lift of what was never delivered
    EXPECT_NE(frames[0].device, d);
    EXPECT_EQ(states(frames[0]), "0:3 ");
    EXPECT_DOUBLE_EQ(frames[0].timestamp, 21.0);
}

TEST_F(DeviceRegistryTest, touchpadGrabbedByAnotherProgram_isNotListed) {
    control->plug("/dev/input/event4", pad("A"));
    control->plug("/dev/input/event5", pad("B"));
    control->grab("/dev/input/event4", true);
    // A pad another program holds is left out of the list, and listed again once it is let go.
    EXPECT_EQ(list().size(), 1u);
    control->grab("/dev/input/event4", false);
    EXPECT_EQ(list().size(), 2u);
}

// ---- The desktop's copy of a pad, while taps it would click are bound

namespace {

// Gate for recordBlocking: while blocking is true the reader thread waits inside the callback.
std::mutex blockMutex;
std::condition_variable blockCv;
bool blocking = false;  // the next frames wait in the callback until this is false

// Records the frame, then holds the reader thread until the test clears blocking and notifies,
// simulating a consumer that stalls.
int32_t recordBlocking(MTDeviceRef device, const MTTouch* touches, int32_t count, double timestamp, int32_t frame) {
    record<1>(device, touches, count, timestamp, frame);
    std::unique_lock lock(blockMutex);
    blockCv.wait(lock, [] { return !blocking; });
    return 0;
}

// Three fingers in slots 0 to 2 with tracking ids 1 to 3, and a finger count of 3.
std::vector<input_event> threeFingersLand(double t) {
    return EventScript()
        .at(t)
        .land(0, 1, 400, 250)
        .land(1, 2, 500, 250)
        .land(2, 3, 600, 250)
        .fingers(3)
        .report()
        .take();
}
std::vector<input_event> twoFingersLand(double t) {
    return EventScript().at(t).land(0, 4, 400, 250).land(1, 5, 500, 250).fingers(2).report().take();
}
// Lifts slots 0 to fingers-1 and reports a finger count of 0; allLift(10.1, 3) lifts slots 0, 1
// and 2.
std::vector<input_event> allLift(double t, int fingers) {
    EventScript script;
    script.at(t);
    for (int slot = 0; slot < fingers; ++slot) script.lift(slot);
    return script.fingers(0).report().take();
}

// Only three-finger taps are bound; every other field keeps its default.
BoundTaps threeFingerTaps() {
    BoundTaps taps;
    taps.fingers[3] = true;
    return taps;
}

// How long after a landing a bound tap's release is held back: with a landing at 10.0 and a lift
// at 10.1, the release goes out at 10.0 + heldUntil, not 10.1 + heldUntil.
constexpr double heldUntil = desktopTapTimeoutSeconds + tapTimeoutMarginSeconds;

}  // namespace

class DesktopClone : public DeviceRegistryTest {
protected:
    const std::string node = "/dev/input/event4";

    // Returns a copy taken under the control's mutex, so the readers may keep changing the clone.
    FakeBackend::Control::Clone clone() {
        std::lock_guard lock(control->mutex);
        return control->clones[node];
    }
    bool waitForClone(const std::function<bool(const FakeBackend::Control::Clone&)>& done) {
        return control->waitUntil([&] { return done(control->clones[node]); });
    }
    // Starts the pad with three-finger taps bound, and waits until it is held with its clone live.
    MTDeviceRef startHeld(MTContactFrameCallback callback = &record<1>) {
        control->plug(node, pad("A"));
        const auto d = list().at(0);
        registry->registerCallback(d, callback);
        registry->start(d);
        EXPECT_TRUE(control->waitForOpens(node, 1));
        // Bound taps are given only after the node is open; the clone is made once tap-to-click is
        // on and a bound tap is one it would click.
        registry->setBoundTaps(threeFingerTaps());
        EXPECT_TRUE(waitForClone([](const auto& c) { return c.alive; }));
        EXPECT_FALSE(clone().grabbed) << "the desktop is given its moment to open the clone first";
        control->tick(node, cloneSettleSeconds);  // made at 0, when the reader was told
        // After cloneSettleSeconds the original pad is grabbed, so from then on the desktop reads
        // only the copy.
        EXPECT_TRUE(waitForClone([](const auto& c) { return c.grabbed; }));
        return d;
    }
};

TEST_F(DesktopClone, reportsPassAtOnce_butTheReleaseOfABoundTapWaitsForTheDesktopsTimeout) {
    startHeld();
    control->send(node, threeFingersLand(10.0));
    control->send(node, allLift(10.1, 3));
    ASSERT_TRUE(sink.waitFor(2));  // our own reader still gets every frame, at once
    ASSERT_TRUE(control->waitForIdle(node));
    EXPECT_EQ(clone().reports.size(), 1u) << "the landing went on; the release waits";

    // A millisecond before the timeout the release is still held; at the timeout it goes out.
    control->tick(node, 10.0 + heldUntil - 0.001);
    ASSERT_TRUE(control->waitForIdle(node));
    EXPECT_EQ(clone().reports.size(), 1u);
    control->tick(node, 10.0 + heldUntil);
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.reports.size() == 2; }));
    // Reports are forwarded whole: the copy gets as many events as each script holds.
    EXPECT_EQ(clone().reports[0].size(), threeFingersLand(10.0).size());
    EXPECT_EQ(clone().reports[1].size(), allLift(10.1, 3).size());

    // A two-finger tap is not bound: it passes whole at once, and so would scrolling.
    control->send(node, twoFingersLand(20.0));
    control->send(node, allLift(20.1, 2));
    // Both two-finger reports pass at once, bringing the copy to four reports.
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.reports.size() == 4; }));
}

TEST_F(DesktopClone, isMadeOnlyWhileTapToClickIsOnAndATapItWouldClickIsBound) {
    control->plug(node, pad("A"));
    const auto d = list().at(0);
    registry->registerCallback(d, &record<1>);
    registry->start(d);
    ASSERT_TRUE(control->waitForOpens(node, 1));
    TouchpadSwitch tapOff;
    tapOff.tapAllOff = true;
    // With tap-to-click off, binding three-finger taps makes no clone.
    control->switchTouchpads(tapOff, 1.0);
    registry->setBoundTaps(threeFingerTaps());
    ASSERT_TRUE(control->waitForIdle(node));
    EXPECT_EQ(clone().made, 0);

    control->switchTouchpads(TouchpadSwitch{}, 2.0);
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.alive; }));

    // A default BoundTaps binds nothing the desktop would click, so the clone is dropped, and made
    // stays at 1.
    BoundTaps fourFingers;  // no tap the desktop clicks
    registry->setBoundTaps(fourFingers);
    ASSERT_TRUE(waitForClone([](const auto& c) { return !c.alive; }));
    EXPECT_EQ(clone().made, 1);
}

TEST_F(DesktopClone, aStalledReader_letsThePadGoAndTakesItAgainOnlyOnceTheFingersLifted) {
    {
        // Set before start, so the first frame after the landing stalls the reader.
        std::lock_guard lock(blockMutex);
        blocking = true;
    }
    startHeld(&recordBlocking);
    control->send(node, threeFingersLand(10.0));
    // The reader waits in our callback: the watchdog gives the pad back, fingers lifted on the clone.
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.releases == 1; }));
    EXPECT_FALSE(clone().grabbed);
    {
        std::lock_guard lock(blockMutex);
        blocking = false;
    }
    blockCv.notify_all();
    // Once released, the reader drops the clone while the contact is still down.
    ASSERT_TRUE(waitForClone([](const auto& c) { return !c.alive; }));
    const std::size_t sent = clone().reports.size();
    control->send(node, allLift(10.6, 3));
    // A second clone is made only after the fingers lift, and the reports of the stalled contact
    // are not sent to it.
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.made == 2; }));
    EXPECT_EQ(clone().reports.size(), sent) << "nothing of the stalled contact reaches the desktop twice";
}

TEST_F(DesktopClone, aPadAnotherProgramHolds_isNotTaken) {
    control->plug(node, pad("A"));
    const auto d = list().at(0);
    registry->registerCallback(d, &record<1>);
    registry->start(d);
    ASSERT_TRUE(control->waitForOpens(node, 1));
    // The grab comes before the taps are bound, so the pad is checked and left alone.
    control->grab(node, true);
    registry->setBoundTaps(threeFingerTaps());
    ASSERT_TRUE(control->waitForGrabChecks(node, 1));
    ASSERT_TRUE(control->waitForIdle(node));
    EXPECT_EQ(clone().made, 0);
    // The other program let go: the pad speaks to us again, and then it is taken.
    control->grab(node, false);
    // A button event after the other program lets go makes the pad speak again, and only then is
    // it taken and a clone made.
    control->send(node, EventScript().at(5.0).key(BTN_LEFT, false).report().take());
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.alive; }));
}

TEST_F(DesktopClone, anotherUsersSession_getsThePadBack) {
    startHeld();
    control->switchSession(false, 5.0);
    // Switching to another session drops the clone and ungrabs the pad; returning makes a second
    // clone.
    ASSERT_TRUE(waitForClone([](const auto& c) { return !c.alive && !c.grabbed; }));
    control->switchSession(true, 6.0);
    ASSERT_TRUE(waitForClone([](const auto& c) { return c.alive && c.made == 2; }));
}

TEST_F(DesktopClone, stopping_sendsAWaitingReleaseThenDropsTheClone) {
    const auto d = startHeld();
    control->send(node, threeFingersLand(10.0));
    control->send(node, allLift(10.1, 3));
    ASSERT_TRUE(sink.waitFor(2));
    ASSERT_TRUE(control->waitForIdle(node));
    // Stopping while a release is held sends it to the copy before the copy is dropped, so
    // reports[1] is the lift.
    registry->stop(d);
    const auto c = clone();
    EXPECT_FALSE(c.alive);
    EXPECT_FALSE(c.grabbed);
    ASSERT_GE(c.reports.size(), 2u);
    EXPECT_EQ(c.reports[1].size(), allLift(10.1, 3).size()) << "the held release went out before the clone went";
}

TEST_F(DesktopClone, noCloneToBeMade_leavesThePadAlone) {
    // Clones cannot be made: the pad is never grabbed and frames still reach the callbacks.
    control->clonesFail = true;
    control->plug(node, pad("A"));
    const auto d = list().at(0);
    registry->registerCallback(d, &record<1>);
    registry->start(d);
    ASSERT_TRUE(control->waitForOpens(node, 1));
    registry->setBoundTaps(threeFingerTaps());
    control->tick(node, cloneSettleSeconds);
    control->send(node, threeFingersLand(10.0));
    control->send(node, allLift(10.1, 3));
    ASSERT_TRUE(sink.waitFor(2));
    EXPECT_EQ(clone().made, 0);
    EXPECT_FALSE(clone().grabbed);
}

TEST_F(DesktopClone, nothingBoundAnyMoreUnderAFinger_givesThePadBackOnceTheFingersLifted) {
    startHeld();
    control->send(node, threeFingersLand(10.0));
    ASSERT_TRUE(sink.waitFor(1));
    // Unbinding everything while three fingers are down keeps the pad grabbed until they lift, so
    // the lift reaches the copy that saw them land; only then is the clone dropped.
    registry->setBoundTaps(BoundTaps{});
    ASSERT_TRUE(control->waitForIdle(node));
    EXPECT_TRUE(clone().grabbed) << "the desktop saw these fingers land on the copy: they lift there";
    control->send(node, allLift(10.5, 3));
    ASSERT_TRUE(waitForClone([](const auto& c) { return !c.alive; }));
    ASSERT_GE(clone().reports.size(), 2u);
    EXPECT_EQ(clone().reports[1].size(), allLift(10.5, 3).size());
}
