/*
 * Builds vectors of input_event for tests through chained calls, each of which appends one event.
 * at() sets the clock, and every event appended after it carries that time. The slot, tracking-id,
 * position and key helpers all go through event(), which stamps the time. events() lets a test
 * look at the sequence, and take() hands it over and leaves the script empty for the next batch.
 */
#pragma once
// Small evdev event sequences written the way a touchpad sends them.

#include <linux/input.h>

#include <vector>

namespace velorin::testing {

class EventScript {
public:
    // Only moves the clock and adds no event, so several events can share one timestamp up to the
    // next at().
    EventScript& at(double seconds) {
        time_ = seconds;
        return *this;
    }
    EventScript& slot(int s) { return abs(ABS_MT_SLOT, s); }
    EventScript& id(int trackingId) { return abs(ABS_MT_TRACKING_ID, trackingId); }
    EventScript& x(int v) { return abs(ABS_MT_POSITION_X, v); }
    EventScript& y(int v) { return abs(ABS_MT_POSITION_Y, v); }
    EventScript& pressure(int v) { return abs(ABS_MT_PRESSURE, v); }
    EventScript& major(int v) { return abs(ABS_MT_TOUCH_MAJOR, v); }
    // A new finger in the current slot.
    EventScript& land(int slotIndex, int trackingId, int px, int py) {
        return slot(slotIndex).id(trackingId).x(px).y(py);
    }
    // A tracking id of -1 ends the contact held in that slot.
    EventScript& lift(int slotIndex) { return slot(slotIndex).id(-1); }
    EventScript& toolType(int v) { return abs(ABS_MT_TOOL_TYPE, v); }
    EventScript& key(int code, bool down) { return event(EV_KEY, code, down ? 1 : 0); }
    // BTN_TOUCH and the BTN_TOOL_* key for `fingers` (0: none), the others up, as the kernel sends them.
    EventScript& fingers(int count) {
        const int tools[] = {BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP, BTN_TOOL_QUADTAP,
                             BTN_TOOL_QUINTTAP};
        for (int i = 0; i < 5; ++i) {
            if (i + 1 != count) key(tools[i], false);
        }
        if (count > 0) key(tools[count - 1], true);
        return key(BTN_TOUCH, count > 0);
    }
    EventScript& report() { return event(EV_SYN, SYN_REPORT, 0); }
    EventScript& dropped() { return event(EV_SYN, SYN_DROPPED, 0); }
    EventScript& event(int type, int code, int value) {
        input_event e{};
        // Rounds to the nearest microsecond before splitting it. For example, at(2.5) gives
        // 2500000, which becomes second 2 and microsecond 500000.
        const auto micros = static_cast<long long>(time_ * 1e6 + 0.5);
        e.input_event_sec = static_cast<decltype(e.input_event_sec)>(micros / 1000000);
        e.input_event_usec = static_cast<decltype(e.input_event_usec)>(micros % 1000000);
        e.type = static_cast<decltype(e.type)>(type);
        e.code = static_cast<decltype(e.code)>(code);
        e.value = value;
        events_.push_back(e);
        return *this;
    }

    const std::vector<input_event>& events() const { return events_; }
    std::vector<input_event> take() {
        // The clear() puts the moved-from vector into a known empty state so the script can be
        // refilled. time_ is left as it was.
        auto out = std::move(events_);
        events_.clear();
        return out;
    }

private:
    EventScript& abs(int code, int value) { return event(EV_ABS, code, value); }

    double time_ = 0;
    std::vector<input_event> events_;
};

}  // namespace velorin::testing
