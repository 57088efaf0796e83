/*
 * Turns synthetic keyboard and system-defined events into writes on a virtual keyboard, and
 * reports pointer-button presses from a background reader to registered taps. A keyboard event
 * maps to a combination that depends on the front app and the desktop kind. The combination chosen
 * at key-down is remembered so the matching key-up releases the same keys. Taps live in a shared,
 * mutex-guarded table: each tap object edits only its own entry by id. A press is delivered on the
 * main queue to every entry that is enabled, in the run loop and interested in that event type.
 */
#include "Platform/Linux/LinuxEventSystem.h"

#include <map>
#include <mutex>
#include <vector>

#include "Platform/Linux/Input/PointerButtons.h"
#include "Platform/Linux/Keys/KeyMap.h"
#include "Platform/Linux/Keys/VirtualKeyboard.h"

namespace velorin::linux_platform {

// Shared by the event system, every tap it made and the blocks queued for the main thread; the
// mutex guards both entries and next.
struct LinuxEventSystem::Taps {
    struct Entry {
        std::uint64_t mask = 0;
        EventSystem::TapCallback callback;
        // A tap receives events only when both flags are set; both start false, so a new tap stays
        // silent until it is enabled and added to the run loop.
        bool enabled = false;
        bool inRunLoop = false;
    };
    std::mutex mutex;
    std::map<std::uint64_t, Entry> entries;
    // Ids start at 1 and only grow, so an id erased by a destroyed tap is not handed to a newer
    // one.
    std::uint64_t next = 1;

    // Main thread: hands the event to every tap that wants it now.
    void deliver(EventType type) {
        // Callbacks are copied out under the lock and called after it is released, so a callback
        // may create, change or destroy taps without locking the same mutex twice.
        std::vector<EventSystem::TapCallback> callbacks;
        {
            std::lock_guard lock(mutex);
            for (auto& [id, e] : entries) {
                if (e.enabled && e.inRunLoop && (e.mask & eventMaskBit(type))) callbacks.push_back(e.callback);
            }
        }
        for (auto& cb : callbacks) cb(type);
    }
};

namespace {

// A handle on one entry in the shared table: it keeps the table alive through its shared_ptr, and
// destroying it erases the entry, so no later press reaches its callback.
class LinuxEventTap : public EventTap {
public:
    LinuxEventTap(std::shared_ptr<LinuxEventSystem::Taps> taps, std::uint64_t id) : taps_(std::move(taps)), id_(id) {}
    ~LinuxEventTap() override {
        std::lock_guard lock(taps_->mutex);
        taps_->entries.erase(id_);
    }
    void setEnabled(bool enabled) override {
        with([&](auto& e) { e.enabled = enabled; });
    }
    bool isEnabled() const override {
        std::lock_guard lock(taps_->mutex);
        auto it = taps_->entries.find(id_);
        return it != taps_->entries.end() && it->second.enabled;
    }
    void addToRunLoop() override {
        with([](auto& e) { e.inRunLoop = true; });
    }
    void removeFromRunLoop() override {
        with([](auto& e) { e.inRunLoop = false; });
    }

private:
    // Runs f on this tap's entry under the lock, and does nothing once the entry has been erased.
    template <typename F>
    void with(F f) {
        std::lock_guard lock(taps_->mutex);
        auto it = taps_->entries.find(id_);
        if (it != taps_->entries.end()) f(it->second);
    }
    std::shared_ptr<LinuxEventSystem::Taps> taps_;
    std::uint64_t id_;
};

}  // namespace

LinuxEventSystem::LinuxEventSystem(std::shared_ptr<MainQueue> mainQueue, std::shared_ptr<KeyOutput> keyboard,
                                   FrontApp frontApp, DesktopKind desktop, std::string inputFolder)
    : keyboard_(std::move(keyboard)),
      frontApp_(std::move(frontApp)),
      desktop_(desktop),
      taps_(std::make_shared<Taps>()) {
    buttons_ = std::make_unique<PointerButtons>(std::move(inputFolder));
    // The reader's callback holds the table only weakly; a press queued after the event system is
    // gone finds nothing to lock and delivers nothing.
    std::weak_ptr<Taps> weak = taps_;
    buttons_->setPressCallback([weak, queue = std::move(mainQueue)](MouseButton button) {
        // Any button other than right is reported as a left mouse down.
        const EventType type = button == MouseButton::right ? event_type::rightMouseDown : event_type::leftMouseDown;
        // The press arrives on the reader's thread; delivery moves to the main queue so tap
        // callbacks run on the main thread.
        queue->async([weak, type] {
            if (auto taps = weak.lock()) taps->deliver(type);
        });
    });
}

// The reader goes first: it joins its thread before anything it calls goes away.
LinuxEventSystem::~LinuxEventSystem() { buttons_.reset(); }

std::optional<EventSource> LinuxEventSystem::createEventSource(EventSourceStateID stateID) {
    return EventSource{stateID};
}

std::optional<KeyboardEvent> LinuxEventSystem::createKeyboardEvent(const std::optional<EventSource>& source,
                                                                   std::uint16_t virtualKey, bool keyDown) {
    KeyboardEvent e;
    e.source = source;
    e.virtualKey = virtualKey;
    e.keyDown = keyDown;
    return e;
}

std::optional<SystemDefinedEvent> LinuxEventSystem::createSystemDefinedEvent(const SystemDefinedEvent& fields) {
    return fields;
}

std::optional<Event> LinuxEventSystem::quartzEvent(const SystemDefinedEvent& event) { return Event{event}; }

// On key-up, the combination stored at key-down is returned and forgotten, even if the front app
// or the flags changed since. A key-up with nothing stored is mapped afresh. A key-down stores its
// mapping by virtual key, so a repeated key-down of the same key replaces the earlier one.
std::optional<LinuxCombination> LinuxEventSystem::combinationFor(const KeyboardEvent& event) {
    if (!event.keyDown) {
        if (auto it = pressed_.find(event.virtualKey); it != pressed_.end()) {
            auto combination = std::move(it->second);
            pressed_.erase(it);
            return combination;
        }
    }
    // Without a front-app function, the key style is looked up for no app at all.
    const KeyStyle app = keyStyle(frontApp_ ? frontApp_() : std::nullopt);
    auto combination = linuxCombination(event.virtualKey, event.flags, app, desktop_);
    if (combination && event.keyDown) pressed_[event.virtualKey] = *combination;
    return combination;
}

std::optional<std::uint16_t> LinuxEventSystem::virtualKeyForScanCode(std::uint32_t nativeScanCode) {
    return macVirtualKeyForScanCode(nativeScanCode);
}

// Only keyboard and system-defined events produce writes; any other kind of event, or a key with
// no combination, writes nothing.
void LinuxEventSystem::post(EventTapLocation, const Event& event) {
    std::vector<KeyWrite> writes;
    if (const auto* key = std::get_if<KeyboardEvent>(&event)) {
        if (auto combination = combinationFor(*key)) writes = keyWrites(*combination, key->keyDown);
    } else if (const auto* sys = std::get_if<SystemDefinedEvent>(&event)) {
        if (auto w = systemKeyWrite(*sys)) writes.push_back(*w);
    }
    // Posting reports nothing back: without the device the event is lost, as
    // it is for an untrusted process elsewhere.
    if (!writes.empty()) (void)keyboard_->write(writes);
}

// The state source is ignored: the answer is the pointer reader's current view of the button.
bool LinuxEventSystem::buttonState(EventSourceStateID, MouseButton button) { return buttons_->isDown(button); }

std::unique_ptr<EventTap> LinuxEventSystem::createEventTap(EventTapLocation, EventTapPlacement, EventTapOptions,
                                                           std::uint64_t eventsOfInterest, TapCallback callback) {
    // The entry starts disabled and outside the run loop, so setEnabled(true) and addToRunLoop()
    // must both be called before any press reaches callback. Location, placement and options are
    // not used.
    std::lock_guard lock(taps_->mutex);
    const std::uint64_t id = taps_->next++;
    taps_->entries[id] = Taps::Entry{eventsOfInterest, std::move(callback), false, false};
    return std::make_unique<LinuxEventTap>(taps_, id);
}

}  // namespace velorin::linux_platform
