#pragma once
// A touch source the bench feeds by hand, from whichever thread calls `deliver`.

#include <utility>

#include "TouchInput/TouchSource.h"

namespace velorin::bench {

class HandFedTouchSource final : public TouchSource {
public:
    void start(TouchFrameHandler handler) override { handler_ = std::move(handler); }
    void stop() override { handler_ = nullptr; }
    void deliver(const TouchFrame& frame) const { handler_(frame); }

private:
    TouchFrameHandler handler_;
};

}  // namespace velorin::bench
