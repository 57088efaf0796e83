#pragma once
// The mouse buttons, read from every evdev pointer device (mice, touchpads,
// trackpoints): which are down now, and a press notice for each left or right
// button going down. The reader thread only reads; notices are handed to a
// callback the owner supplies (it posts them to the main queue).

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <linux/input.h>

#include "Platform/EventSystem.h"
#include "Support/DevicePoller.h"

namespace velorin::linux_platform {

// The pure part: button state from a stream of events of several devices.
class ButtonState {
public:
    // Gives the press notice an event makes: a left or right button going down.
    std::optional<MouseButton> feed(int device, const input_event& event);
    // A device just opened: the buttons it holds down already, without notices.
    void seed(int device, bool left, bool right, bool center);
    // A device went away: its buttons are up.
    void forget(int device);
    bool isDown(MouseButton button) const;

private:
    std::map<int, std::uint32_t> down_;  // device → bit per button
};

class PointerButtons {
public:
    using PressCallback = std::function<void(MouseButton)>;

    // Opens the devices there are and reads their buttons before returning,
    // then reads on a thread of its own; devices that come later are picked up.
    explicit PointerButtons(std::string folder = "/dev/input");
    ~PointerButtons();
    PointerButtons(const PointerButtons&) = delete;
    PointerButtons& operator=(const PointerButtons&) = delete;

    bool isDown(MouseButton button) const;
    // Called on the reader thread.
    void setPressCallback(PressCallback callback);

private:
    bool accept(int fd, const std::string& node);
    bool read(int fd);
    void reseed(int fd);
    void forget(int fd);

    mutable std::mutex mutex_;
    ButtonState state_;
    PressCallback callback_;
    std::set<int> dropping_;  // devices whose buffer overflowed, until their next report; the poller's thread's own
    DevicePoller poller_;     // last: it calls the members above from its first moment to its last
};

// Whether the evdev device open at `fd` reports mouse buttons.
bool isPointerDevice(int fd);

}  // namespace velorin::linux_platform
