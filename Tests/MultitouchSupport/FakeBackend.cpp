/*
 * Implements the test-steered backend around one shared Control, whose mutex guards every field
 * and whose condition variable is notified on each change. FakeBackend::open gives each present
 * node a fresh Channel, and FakeStream::next drains it. The test fills that Channel through send,
 * tick and unplug. Clone calls on a stream record into Control::clones. Watches and callbacks
 * share the same state. Every wait the test makes is bounded by threadWait and returns false if it
 * runs out. Session and touchpad-switch callbacks are copied under the lock but called outside it.
 */
#include "FakeBackend.h"

#include <chrono>

namespace velorin::testing {

using multitouch::ChangeWatch;
using multitouch::EventStream;
using Control = FakeBackend::Control;

namespace {

// A guard against a hung test only; nothing waits for time to pass.
constexpr auto threadWait = std::chrono::seconds(20);

class FakeStream final : public EventStream {
public:
    FakeStream(std::shared_ptr<Control> control, std::shared_ptr<Control::Channel> channel, FakeBackend::Pad pad,
               std::string node)
        : control_(std::move(control)), channel_(std::move(channel)), pad_(std::move(pad)), node_(std::move(node)) {}

    multitouch::DeviceIdentity identity() const override { return pad_.identity; }
    multitouch::TouchpadSnapshot snapshot() const override { return pad_.snapshot; }

    // The deadline argument is ignored, and only queued items or an interrupt end the wait.
    // Setting waiting and notifying lets waitForIdle see the reader parked. An interrupt wins over
    // queued items and is consumed once, so those items stay for the next call. An events batch
    // takes its time from its last event: sec 2 with usec 500000 reads as 2.5.
    Read next(std::optional<double>) override {
        std::unique_lock lock(control_->mutex);
        channel_->waiting = true;
        control_->cv.notify_all();
        control_->cv.wait(lock, [&] { return channel_->interrupted || !channel_->items.empty(); });
        channel_->waiting = false;
        Read read;
        if (channel_->interrupted) {
            channel_->interrupted = false;
            read.outcome = Outcome::interrupted;
            read.now = control_->interruptNow;
            return read;
        }
        Control::Item item = std::move(channel_->items.front());
        channel_->items.pop_front();
        switch (item.kind) {
            case Control::Item::Kind::events:
                read.outcome = Outcome::events;
                read.events = std::move(item.events);
                // Read when the last of them happened.
                if (!read.events.empty()) {
                    const input_event& last = read.events.back();
                    read.now =
                        static_cast<double>(last.input_event_sec) + static_cast<double>(last.input_event_usec) * 1e-6;
                }
                break;
            case Control::Item::Kind::tick:
                read.outcome = Outcome::deadline;
                read.now = item.now;
                break;
            case Control::Item::Kind::gone:
                read.outcome = Outcome::gone;
                break;
        }
        return read;
    }

    void interrupt() override {
        std::lock_guard lock(control_->mutex);
        channel_->interrupted = true;
        control_->cv.notify_all();
    }

    // Each call is counted for waitForGrabChecks. A node never grabbed reads false, because
    // operator[] inserts false.
    bool grabbedElsewhere() override {
        std::lock_guard lock(control_->mutex);
        ++control_->grabChecks[node_];
        control_->cv.notify_all();
        return control_->grabbed[node_];
    }

    // The time of the last interruption stands for now.
    double now() override {
        std::lock_guard lock(control_->mutex);
        return control_->interruptNow;
    }

    // made counts only a change from dead to alive, so two calls on a live clone count once.
    bool makeClone() override {
        std::lock_guard lock(control_->mutex);
        if (control_->clonesFail) return false;
        Control::Clone& clone = control_->clones[node_];
        if (!clone.alive) ++clone.made;
        clone.alive = true;
        control_->cv.notify_all();
        return true;
    }
    // Fails while another program holds the node or while no live clone exists. A successful grab
    // also unmutes the clone.
    bool grab() override {
        std::lock_guard lock(control_->mutex);
        Control::Clone& clone = control_->clones[node_];
        if (control_->grabbed[node_] || !clone.alive) return false;
        clone.grabbed = true;
        clone.muted = false;
        control_->cv.notify_all();
        return true;
    }
    void toClone(const std::vector<input_event>& report) override {
        std::lock_guard lock(control_->mutex);
        Control::Clone& clone = control_->clones[node_];
        if (clone.alive && !clone.muted) clone.reports.push_back(report);
        control_->cv.notify_all();
    }
    // The lift report and the release count are added only while the clone is live and unmuted, so
    // a second release adds nothing. Afterwards the clone stays muted until the next grab.
    void release() override {
        std::lock_guard lock(control_->mutex);
        Control::Clone& clone = control_->clones[node_];
        if (clone.alive && !clone.muted) {
            clone.reports.push_back(multitouch::liftReport(pad_.snapshot.axes.slotCount));
            ++clone.releases;
        }
        clone.grabbed = false;
        clone.muted = true;
        control_->cv.notify_all();
    }
    // release() takes the mutex itself, so it must run before this function locks; std::mutex
    // cannot be locked twice by one thread.
    void dropClone() override {
        release();
        std::lock_guard lock(control_->mutex);
        control_->clones[node_].alive = false;
        control_->cv.notify_all();
    }

private:
    std::shared_ptr<Control> control_;
    std::shared_ptr<Control::Channel> channel_;
    FakeBackend::Pad pad_;
    std::string node_;
};

class FakeWatch final : public ChangeWatch {
public:
    FakeWatch(std::shared_ptr<Control> control, std::shared_ptr<Control::Watch> watch)
        : control_(std::move(control)), watch_(std::move(watch)) {}

    // Each wait consumes one change. Once the watch is closed, that wins over any changes still
    // pending.
    Outcome wait() override {
        std::unique_lock lock(control_->mutex);
        control_->cv.wait(lock, [&] { return watch_->closed || watch_->changes > 0; });
        if (watch_->closed) return Outcome::closed;
        --watch_->changes;
        return Outcome::changed;
    }
    void nudge() override {
        std::lock_guard lock(control_->mutex);
        ++watch_->changes;
        control_->cv.notify_all();
    }
    void close() override {
        std::lock_guard lock(control_->mutex);
        watch_->closed = true;
        control_->cv.notify_all();
    }

private:
    std::shared_ptr<Control> control_;
    std::shared_ptr<Control::Watch> watch_;
};

class FakeSessionWatch final : public multitouch::SessionWatch {
public:
    explicit FakeSessionWatch(std::shared_ptr<Control> control) : control_(std::move(control)) {}
    // Clearing the callback means a later switchSession calls nothing after the watch is gone.
    ~FakeSessionWatch() override {
        std::lock_guard lock(control_->mutex);
        control_->sessionChanged = nullptr;
    }

private:
    std::shared_ptr<Control> control_;
};

class FakeTouchpadSwitchWatch final : public multitouch::TouchpadSwitchWatch {
public:
    explicit FakeTouchpadSwitchWatch(std::shared_ptr<Control> control) : control_(std::move(control)) {}
    ~FakeTouchpadSwitchWatch() override {
        std::lock_guard lock(control_->mutex);
        control_->touchpadSwitchChanged = nullptr;
    }

private:
    std::shared_ptr<Control> control_;
};

}  // namespace

// Stores the state and the time an interrupted read will report, then calls a copy of the
// callback.
void Control::switchTouchpads(multitouch::TouchpadSwitch state, double now) {
    std::function<void(const multitouch::TouchpadSwitch&)> changed;
    {
        std::lock_guard lock(mutex);
        touchpadSwitch = state;
        interruptNow = now;
        changed = touchpadSwitchChanged;
    }
    if (changed) changed(state);  // outside the lock, as switchSession
}

bool Control::watchingTouchpadSwitch() {
    std::lock_guard lock(mutex);
    return bool(touchpadSwitchChanged);
}

void Control::switchSession(bool active, double now) {
    std::function<void(bool)> changed;
    {
        std::lock_guard lock(mutex);
        sessionActive = active;
        interruptNow = now;
        changed = sessionChanged;
    }
    // Outside the lock: telling the registry interrupts its streams, which take it.
    if (changed) changed(active);
}

// True only when the latest stream of the node has an empty queue, no pending interrupt, and its
// reader parked in next().
bool Control::waitForIdle(const std::string& node) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, threadWait, [&] {
        const auto it = streams.find(node);
        return it != streams.end() && it->second->items.empty() && !it->second->interrupted && it->second->waiting;
    });
}

// The predicate runs with the mutex held, so it must not call Control methods that lock.
bool Control::waitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, threadWait, done);
}

bool Control::watchingSession() {
    std::lock_guard lock(mutex);
    return bool(sessionChanged);
}

// Nothing is notified; the pad shows up at the next scan, which a test can prompt with changed().
void Control::plug(const std::string& node, Pad pad) {
    std::lock_guard lock(mutex);
    present[node] = std::move(pad);
}

void Control::unplug(const std::string& node) {
    std::lock_guard lock(mutex);
    present.erase(node);
    // The gone item queues behind anything still unread, so the reader sees earlier events first.
    // With no stream, only present changes.
    if (auto it = streams.find(node); it != streams.end()) it->second->items.push_back({Item::Kind::gone, {}, 0});
    cv.notify_all();
}

// With no open stream for the node, the events are discarded.
void Control::send(const std::string& node, std::vector<input_event> events) {
    std::lock_guard lock(mutex);
    if (auto it = streams.find(node); it != streams.end()) {
        it->second->items.push_back({Item::Kind::events, std::move(events), 0});
    }
    cv.notify_all();
}

void Control::tick(const std::string& node, double now) {
    std::lock_guard lock(mutex);
    if (auto it = streams.find(node); it != streams.end()) it->second->items.push_back({Item::Kind::tick, {}, now});
    cv.notify_all();
}

// Without a watch, this only notifies. With a watch, changes pile up until a wait consumes each
// one.
void Control::changed() {
    std::lock_guard lock(mutex);
    if (watch) ++watch->changes;
    cv.notify_all();
}

bool Control::waitForOpens(const std::string& node, int count) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, threadWait, [&] { return openCount[node] >= count; });
}

// Nothing is notified. The flag is read by scan, grabbedElsewhere and FakeStream::grab.
void Control::grab(const std::string& node, bool isGrabbed) {
    std::lock_guard lock(mutex);
    grabbed[node] = isGrabbed;
}

bool Control::waitForGrabChecks(const std::string& node, int count) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, threadWait, [&] { return grabChecks[node] >= count; });
}

int Control::opens(const std::string& node) {
    std::lock_guard lock(mutex);
    return openCount[node];
}

bool Control::watching() {
    std::lock_guard lock(mutex);
    return watch && !watch->closed;
}

// Nodes grabbed by another program are left out. std::map returns the rest sorted by node name.
std::vector<multitouch::FoundDevice> FakeBackend::scan() {
    std::lock_guard lock(control_->mutex);
    std::vector<multitouch::FoundDevice> found;
    for (const auto& [node, pad] : control_->present) {
        if (!control_->grabbed[node]) found.push_back({pad.identity, node});
    }
    return found;
}

// Returns null for an absent node. The new channel replaces the node's previous one, so later
// sends reach only the newest stream. The pad is copied, so a later plug does not change this
// stream.
std::unique_ptr<EventStream> FakeBackend::open(const std::string& node) {
    std::lock_guard lock(control_->mutex);
    const auto it = control_->present.find(node);
    if (it == control_->present.end()) return nullptr;
    auto channel = std::make_shared<Control::Channel>();
    control_->streams[node] = channel;
    ++control_->openCount[node];
    control_->cv.notify_all();
    return std::make_unique<FakeStream>(control_, channel, it->second, node);
}

// Replaces any earlier Watch. An older FakeWatch keeps its own Watch, which changed() no longer
// counts.
std::unique_ptr<ChangeWatch> FakeBackend::watch() {
    std::lock_guard lock(control_->mutex);
    control_->watch = std::make_shared<Control::Watch>();
    return std::make_unique<FakeWatch>(control_, control_->watch);
}

// The callback is stored, then called once with the current state outside the lock, before the
// watch is returned.
std::unique_ptr<multitouch::SessionWatch> FakeBackend::watchSession(std::function<void(bool)> changed) {
    bool active = true;
    {
        std::lock_guard lock(control_->mutex);
        control_->sessionChanged = changed;
        active = control_->sessionActive;
    }
    changed(active);
    return std::make_unique<FakeSessionWatch>(control_);
}

// Works like watchSession: the callback is stored, then called at once with the current switch
// state.
std::unique_ptr<multitouch::TouchpadSwitchWatch> FakeBackend::watchTouchpadSwitch(
    std::function<void(const multitouch::TouchpadSwitch&)> changed) {
    multitouch::TouchpadSwitch state;
    {
        std::lock_guard lock(control_->mutex);
        control_->touchpadSwitchChanged = changed;
        state = control_->touchpadSwitch;
    }
    changed(state);
    return std::make_unique<FakeTouchpadSwitchWatch>(control_);
}

}  // namespace velorin::testing
