#pragma once
// A source of contact frames, as the engine drives it.

#include <functional>
#include <optional>

#include "TouchInput/Touch.h"

namespace velorin {

// Called with every frame, on whatever thread the source delivers on.
using TouchFrameHandler = std::function<void(const TouchFrame&)>;

class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Throws the source's error when it cannot deliver.
    virtual void start(TouchFrameHandler handler) = 0;
    virtual void stop() = 0;
    // While started: how many touchpads deliver now (pads come and go), or nothing when the
    // source cannot tell.
    virtual std::optional<long> presentDevices() { return std::nullopt; }
};

}  // namespace velorin
