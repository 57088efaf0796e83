#pragma once
// A source of contact frames, as the engine drives it.

#include <array>
#include <functional>
#include <optional>

#include "TouchInput/Touch.h"

namespace velorin {

// Called with every frame, on whatever thread the source delivers on.
using TouchFrameHandler = std::function<void(const TouchFrame&)>;

// The taps bound now, as a source needs them to keep the desktop's own tap-to-click from
// also clicking for them.
struct BoundTaps {
    std::array<bool, 4> fingers{};  // [n]: a tap of n fingers (1 to 3), of any count
    std::array<bool, 4> corners{};  // the corner taps, in Gesture::Corner's order
    bool recording = false;         // a gesture is being recorded: every tap counts as bound
    float maxTravel = 0;
    float cornerSize = 0;
    double maxTapDuration = 0;
    bool operator==(const BoundTaps&) const = default;
};

class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Throws the source's error when it cannot deliver.
    virtual void start(TouchFrameHandler handler) = 0;
    virtual void stop() = 0;
    // While started: how many touchpads deliver now (pads come and go), or nothing when the
    // source cannot tell.
    virtual std::optional<long> presentDevices() { return std::nullopt; }
    // The taps bound from now on; whenever they change, started or not.
    virtual void setBoundTaps(const BoundTaps&) {}
};

}  // namespace velorin
