#pragma once
// How anything comes and goes: a progress from 0 (gone) to 1 (there) that
// moves along an animation on the frame clock, optionally after a delay on the
// same clock. Whoever shows it reads its look from the progress on every
// frame (`onFrame`). A spring turned back midway keeps its speed; under
// instant motion every move ends at once, and under Reduce Motion a delay
// before coming is dropped (the caller chooses the animation, or none).

#include <functional>
#include <optional>

#include "Velorin/Design/Motion/Animated.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Design/Motion/Transition.h"

namespace velorin {

class Presence {
public:
    // `onFrame` is called on every frame of a move and whenever the progress jumps.
    explicit Presence(bool present = false, std::function<void()> onFrame = {});
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    // Comes (true) or goes (false) along `animation` from wherever it stands,
    // coming `delay` seconds from now; without an animation, at once. Asking
    // for where it is already going changes nothing.
    void set(bool present, const std::optional<Animation>& animation, double delay = 0);
    // Comes as a view that has just come on screen: from 0 when it was at rest
    // (gone or there), else from wherever it stands.
    void appear(const Animation& animation, double delay = 0);
    // Goes, then calls `gone` once it has left (at once under instant motion).
    void leave(const Animation& animation, std::function<void()> gone = {});
    // Stands there at once, forgetting any motion and any pending `gone`.
    void show();

    double progress() const;
    bool isPresent() const { return target_ >= 1; }
    bool isMoving() const { return clock_ != nullptr; }
    // Whether any of it can be seen: there, or still on its way out.
    bool isShown() const { return isPresent() || isMoving(); }
    bool isLeaving() const { return !isPresent() && isMoving(); }
    TransitionLook look(const Transition& transition, double height) const {
        return transition.lookAt(progress(), height, !isPresent());
    }

private:
    void start(double target, const Animation& animation, double delay);
    void jumpTo(double target);
    void frame(double now);
    void stop();
    void ended();
    void told() const {
        if (onFrame_) onFrame_();
    }

    std::function<void()> onFrame_;
    Animated<double> progress_;
    double target_;
    bool pending_ = false;  // waiting out the delay
    Animation pendingAnimation_ = Animation::easeOut(0);
    double beginAt_ = 0;
    std::function<void()> gone_;
    FrameClock* clock_ = nullptr;
    FrameClock::Token token_ = 0;
};

}  // namespace velorin
