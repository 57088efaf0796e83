/*
 * Measures pulse time from a start moment on the frame clock. It asks for frames only while the
 * pulse is begun, shown, not held by Reduce Motion and not instant. Each change of these calls
 * listen to subscribe or unsubscribe and then the changed callback, and a display observer does
 * the same when Reduce Motion switches.
 */
#include "Velorin/Design/Motion/Pulse.h"

#include "Velorin/Design/Motion/Animation.h"

#include <cmath>
#include <utility>

namespace velorin {

Pulse::Pulse(double stillSeconds, std::function<void()> changed)
    : stillSeconds_(stillSeconds), changed_(std::move(changed)), reduced_(Display::reduceMotion()), display_([this] {
          // Motion that comes back starts from the beginning, not from
          // wherever the time spent at rest would have taken it.
          const bool reduced = Display::reduceMotion();
          if (reduced_ && !reduced && begun_) start_ = now();
          reduced_ = reduced;
          listen();
          if (changed_) changed_();
      }) {}

Pulse::~Pulse() {
    // Clearing shown_ makes listen drop any clock subscription before the pulse goes away.
    shown_ = false;
    listen();
}

double Pulse::progress(double elapsed, double period) {
    if (period <= 0) return 1;
    // Only the share of the current period counts: 2.5 seconds into a 1-second period gives 0.5
    // before easing.
    const double fraction = elapsed / period - std::floor(elapsed / period);
    return EaseOut::progress(fraction);
}

void Pulse::begin(bool restart) {
    if (begun_ && !restart) return;
    begun_ = true;
    start_ = now();
    listen();
    if (changed_) changed_();
}

void Pulse::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    listen();
    if (changed_) changed_();
}

bool Pulse::isMoving() const { return begun_ && shown_ && !Display::reduceMotion(); }

std::optional<double> Pulse::elapsed() const {
    if (!begun_ || Display::reduceMotion()) return std::nullopt;
    if (Motion::instant()) return stillSeconds_;
    return now() - start_;
}

double Pulse::now() const { return clock_ ? clock_->now() : FrameClock::current().now(); }

void Pulse::listen() {
    // A pulse standing still needs no frames.
    const bool want = isMoving() && !Motion::instant();
    if (want == (clock_ != nullptr)) return;
    if (want) {
        clock_ = &FrameClock::current();
        token_ = clock_->addListener([this](double) {
            if (changed_) changed_();
        });
    } else {
        clock_->removeListener(token_);
        clock_ = nullptr;
    }
}

}  // namespace velorin
