/*
 * Implements the simulated event system. Each creation call first asks SimFailures, counting an
 * attempt, and gives nothing when a failure is due; posts are kept in order under `mutex_` and
 * written to the journal. Tap state lives in a shared `Taps` list that the returned handle holds
 * only weakly, so destroying the handle removes its state and the handle still works after the
 * system is gone. `sendEvent` and `disableTaps` walk that list under its own mutex, separate from
 * `mutex_`, and run callbacks after letting go of it.
 */
#include "Platform/Sim/SimEventSystem.h"

#include <algorithm>

namespace velorin::sim {

// Held both by the live list and by the tap's handle; the delivery loops copy the shared pointers
// so a state stays valid while its callback runs.
struct SimEventSystem::TapState {
    TapDescription description;
    TapCallback callback;
};

// Shared with the taps, so a tap may outlive the event system that made it.
struct SimEventSystem::Taps {
    std::mutex mutex;
    // Kept in creation order, which is the order `taps()` reports and the order events are
    // delivered in.
    std::vector<std::shared_ptr<TapState>> live;
};

class SimEventSystem::Tap : public EventTap {
public:
    // The weak pointer keeps a handle from holding the list alive once the event system is
    // destroyed.
    Tap(std::shared_ptr<TapState> state, std::weak_ptr<Taps> taps) : state_(std::move(state)), taps_(std::move(taps)) {}
    ~Tap() override {
        // When the system is already gone there is no list to remove from.
        if (auto taps = taps_.lock()) {
            std::lock_guard lock(taps->mutex);
            // Removal is by pointer identity, so only this handle's own state goes.
            std::erase(taps->live, state_);
        }
    }
    void setEnabled(bool enabled) override {
        update([&](TapDescription& d) { d.enabled = enabled; });
    }
    bool isEnabled() const override {
        // With the list alive, the flag is read under its mutex because `sendEvent` and
        // `disableTaps` read and write it there.
        if (auto taps = taps_.lock()) {
            std::lock_guard lock(taps->mutex);
            return state_->description.enabled;
        }
        return state_->description.enabled;
    }
    void addToRunLoop() override {
        update([](TapDescription& d) { d.inRunLoop = true; });
    }
    void removeFromRunLoop() override {
        update([](TapDescription& d) { d.inRunLoop = false; });
    }

private:
    template <typename F>
    void update(F change) {
        // The same locking as in `isEnabled`: under the list's mutex while it exists, otherwise
        // directly, as nothing else can still reach the state.
        if (auto taps = taps_.lock()) {
            std::lock_guard lock(taps->mutex);
            change(state_->description);
        } else {
            change(state_->description);
        }
    }

    std::shared_ptr<TapState> state_;
    std::weak_ptr<Taps> taps_;
};

// `taps_` is made here, so it is never null while the system lives.
SimEventSystem::SimEventSystem(SimFailures& failures, SimJournal& journal)
    : failures_(failures), journal_(journal), taps_(std::make_shared<Taps>()) {}

SimEventSystem::~SimEventSystem() = default;

std::optional<EventSource> SimEventSystem::createEventSource(EventSourceStateID stateID) {
    // Every call counts one attempt at its failure point, whether or not it fails.
    if (failures_.shouldFail(FailurePoint::eventSource)) return std::nullopt;
    return EventSource{stateID};
}

std::optional<KeyboardEvent> SimEventSystem::createKeyboardEvent(const std::optional<EventSource>& source,
                                                                 std::uint16_t virtualKey, bool keyDown) {
    if (failures_.shouldFail(FailurePoint::keyboardEvent)) return std::nullopt;
    KeyboardEvent event;
    event.source = source;
    event.virtualKey = virtualKey;
    event.keyDown = keyDown;
    return event;
}

std::optional<SystemDefinedEvent> SimEventSystem::createSystemDefinedEvent(const SystemDefinedEvent& fields) {
    if (failures_.shouldFail(FailurePoint::systemDefinedEvent)) return std::nullopt;
    // The fields are handed back as given.
    return fields;
}

std::optional<Event> SimEventSystem::quartzEvent(const SystemDefinedEvent& event) {
    if (failures_.shouldFail(FailurePoint::quartzEvent)) return std::nullopt;
    return Event{event};
}

void SimEventSystem::post(EventTapLocation location, const Event& event) {
    std::lock_guard lock(mutex_);
    // The journal line is written while `mutex_` is held, so journal order matches the order of
    // `posted_` even across threads.
    posted_.push_back(PostedEvent{location, event});
    journal_.write("post " + SimJournal::describe(location) + " " + SimJournal::describe(event));
}

// The state ID is ignored, as the header promises.
bool SimEventSystem::buttonState(EventSourceStateID, MouseButton button) {
    std::lock_guard lock(mutex_);
    ++buttonQueries_;
    auto it = buttons_.find(button);
    // A button the test never set reads as up.
    return it != buttons_.end() && it->second;
}

std::unique_ptr<EventTap> SimEventSystem::createEventTap(EventTapLocation location, EventTapPlacement placement,
                                                         EventTapOptions options, std::uint64_t eventsOfInterest,
                                                         TapCallback callback) {
    // On failure no state is added, so `taps()` does not list the tap.
    if (failures_.shouldFail(FailurePoint::eventTap)) return nullptr;
    auto state = std::make_shared<TapState>();
    // A tap is enabled when made; it delivers once it is in the run loop.
    state->description = TapDescription{location, placement, options, eventsOfInterest, true, false};
    state->callback = std::move(callback);
    {
        std::lock_guard lock(taps_->mutex);
        taps_->live.push_back(state);
    }
    // The handle owns its state and refers to the list weakly.
    return std::make_unique<Tap>(state, taps_);
}

std::vector<PostedEvent> SimEventSystem::postedEvents() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

std::vector<KeyboardEvent> SimEventSystem::postedKeyboardEvents() const {
    std::lock_guard lock(mutex_);
    std::vector<KeyboardEvent> events;
    // Filtering keeps the posting order.
    for (const auto& p : posted_) {
        if (auto k = std::get_if<KeyboardEvent>(&p.event)) events.push_back(*k);
    }
    return events;
}

std::vector<SystemDefinedEvent> SimEventSystem::postedSystemDefinedEvents() const {
    std::lock_guard lock(mutex_);
    std::vector<SystemDefinedEvent> events;
    for (const auto& p : posted_) {
        if (auto s = std::get_if<SystemDefinedEvent>(&p.event)) events.push_back(*s);
    }
    return events;
}

void SimEventSystem::clearPostedEvents() {
    std::lock_guard lock(mutex_);
    posted_.clear();
}

void SimEventSystem::setButtonDown(MouseButton button, bool down) {
    std::lock_guard lock(mutex_);
    buttons_[button] = down;
}

int SimEventSystem::buttonStateQueries() const {
    std::lock_guard lock(mutex_);
    return buttonQueries_;
}

std::vector<TapDescription> SimEventSystem::taps() const {
    std::lock_guard lock(taps_->mutex);
    std::vector<TapDescription> result;
    for (const auto& t : taps_->live) result.push_back(t->description);
    return result;
}

int SimEventSystem::sendEvent(EventType type) {
    std::vector<std::shared_ptr<TapState>> reached;
    {
        std::lock_guard lock(taps_->mutex);
        for (const auto& t : taps_->live) {
            const auto& d = t->description;
            // A type of 64 or above never reaches any tap, whatever its mask, and a mask of 0
            // hears nothing.
            if (d.enabled && d.inRunLoop && type < 64 && (d.eventsOfInterest & eventMaskBit(type))) {
                reached.push_back(t);
            }
        }
    }
    // Callbacks run without the lock: they may touch or end their tap, or
    // another one, which then hears nothing more.
    int count = 0;
    // Each candidate is checked again just before its callback, so a tap that an earlier callback
    // in this same event removed, disabled or took out of the run loop is skipped and not counted.
    for (const auto& t : reached) {
        {
            std::lock_guard lock(taps_->mutex);
            const bool stillListening = std::find(taps_->live.begin(), taps_->live.end(), t) != taps_->live.end() &&
                                        t->description.enabled && t->description.inRunLoop;
            if (!stillListening) continue;
        }
        ++count;
        // A tap with an empty callback still counts as reached.
        if (t->callback) t->callback(type);
    }
    return count;
}

// Taps already disabled are skipped, so a repeated call tells each tap at most once until it is
// enabled again; enabled taps outside the run loop are switched off without a notice.
void SimEventSystem::disableTaps(EventType notice) {
    std::vector<std::shared_ptr<TapState>> told;
    {
        std::lock_guard lock(taps_->mutex);
        for (const auto& t : taps_->live) {
            if (!t->description.enabled) continue;
            t->description.enabled = false;
            if (t->description.inRunLoop) told.push_back(t);
        }
    }
    // Notices run after the lock is released and with no second check, so every tap collected
    // above gets its notice.
    for (const auto& t : told) {
        if (t->callback) t->callback(notice);
    }
}

std::optional<std::uint16_t> SimEventSystem::virtualKeyForScanCode(std::uint32_t nativeScanCode) {
    std::lock_guard lock(mutex_);
    auto it = scanCodes_.find(nativeScanCode);
    // Scan codes never set give no virtual key.
    if (it == scanCodes_.end()) return std::nullopt;
    return it->second;
}

void SimEventSystem::setScanCode(std::uint32_t nativeScanCode, std::optional<std::uint16_t> virtualKey) {
    std::lock_guard lock(mutex_);
    if (virtualKey) {
        scanCodes_[nativeScanCode] = *virtualKey;
    } else {
        // An absent virtual key removes the mapping.
        scanCodes_.erase(nativeScanCode);
    }
}

}  // namespace velorin::sim
