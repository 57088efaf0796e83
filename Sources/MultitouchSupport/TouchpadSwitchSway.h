#pragma once
// Sway's input devices over its IPC socket: where its tap-to-click is off. Sway applies its
// configuration to each device through libinput and tells the outcome per device, so what it
// says is what the desktop does. Used by one thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MultitouchSupport/TouchpadSwitch.h"
#include "Support/UniqueFd.h"

namespace velorin::multitouch {

// The touchpads with tapping disabled in a GET_INPUTS reply; none for a reply that can't be read.
std::vector<PadName> swayPadsTapOff(std::string_view reply);

class SwayInputs {
public:
    // Connects to the socket and asks to be told of input changes; none without sway there.
    static std::unique_ptr<SwayInputs> connect(const std::string& socket);
    ~SwayInputs();
    SwayInputs(const SwayInputs&) = delete;
    SwayInputs& operator=(const SwayInputs&) = delete;

    // The subscription's socket, readable when sway tells of a change.
    int fd() const { return events_.get(); }
    // Takes what arrived: whether an input changed. Broken once sway is gone.
    bool takeEvents();
    bool broken() const { return broken_; }
    // The touchpads with tapping off now (asked on a connection of its own).
    std::vector<PadName> tapOff();

private:
    SwayInputs(std::string socket, UniqueFd events) : socket_(std::move(socket)), events_(std::move(events)) {}
    std::string socket_;
    UniqueFd events_;
    bool broken_ = false;
};

}  // namespace velorin::multitouch
