/*
 * Drives a 0-to-1 progress on a frame clock. start sets the target, then either animates at once
 * or records a pending animation and its start time, and subscribes to the clock. frame begins a
 * pending animation when its time comes; once motion stops, it settles, unsubscribes and calls the
 * callbacks. The gone callback runs when a move to 0 ends, whether by settling or by a jump.
 */
#include "Velorin/Design/Motion/Presence.h"

#include <utility>

#include "Velorin/Design/Display.h"

namespace velorin {

Presence::Presence(bool present, std::function<void()> onFrame)
    : onFrame_(std::move(onFrame)), progress_(present ? 1.0 : 0.0), target_(present ? 1.0 : 0.0) {}

Presence::~Presence() { stop(); }

double Presence::progress() const {
    // At rest there is no clock to read, so the target stands for the value.
    if (!clock_) return progress_.target();
    return progress_.value(clock_->now());  // stands still through a delay
}

void Presence::set(bool present, const std::optional<Animation>& animation, double delay) {
    const double target = present ? 1.0 : 0.0;
    if (target == target_) return;
    if (!animation) {
        jumpTo(target);
        return;
    }
    // Only a coming move is delayed; a going one always starts now.
    start(target, *animation, present ? delay : 0);
}

void Presence::appear(const Animation& animation, double delay) {
    gone_ = {};
    if (!isMoving()) progress_.jump(0);
    start(1, animation, delay);
}

void Presence::leave(const Animation& animation, std::function<void()> gone) {
    gone_ = std::move(gone);
    start(0, animation, 0);
}

void Presence::show() {
    gone_ = {};
    jumpTo(1);
}

void Presence::jumpTo(double target) {
    stop();
    target_ = target;
    progress_.jump(target);
    told();
    ended();
}

void Presence::start(double target, const Animation& animation, double delay) {
    if (Motion::instant()) {
        jumpTo(target);
        return;
    }
    if (Display::reduceMotion()) delay = 0;
    target_ = target;
    FrameClock& clock = clock_ ? *clock_ : FrameClock::current();
    const double now = clock.now();
    if (delay > 0) {
        // The value stands still through the delay, then moves from there.
        progress_.jump(progress());
        pending_ = true;
        pendingAnimation_ = animation;
        beginAt_ = now + delay;
    } else {
        // A move that was still waiting is frozen where it stands, and the new animation starts
        // from there.
        if (pending_) progress_.jump(progress());
        pending_ = false;
        progress_.animate(target, animation, now);
    }
    if (!clock_) {
        clock_ = &clock;
        token_ = clock.addListener([this](double t) { frame(t); });
    }
    told();
}

void Presence::frame(double now) {
    if (pending_ && now >= beginAt_) {
        pending_ = false;
        // The animation starts at beginAt_ rather than at this frame's time, so a late frame does
        // not shift the curve.
        progress_.animate(target_, pendingAnimation_, beginAt_);
    }
    if (!pending_ && !progress_.isAnimating(now)) {
        progress_.settle();
        stop();
        told();
        ended();
        return;
    }
    told();
}

void Presence::ended() {
    if (target_ == 0 && gone_) std::exchange(gone_, {})();
}

void Presence::stop() {
    if (!clock_) return;
    clock_->removeListener(token_);
    clock_ = nullptr;
    pending_ = false;
}

}  // namespace velorin
