#include "Velorin/Design/Motion/Transition.h"

#include <algorithm>

namespace velorin {

namespace {
// Points down for a view `height` high that stands beside `edge`, `away` of the way out.
double slide(Transition::Edge edge, double height, double away) {
    switch (edge) {
        case Transition::Edge::none:
            return 0;
        case Transition::Edge::top:
            return -height * away;
        case Transition::Edge::bottom:
            return height * away;
    }
    return 0;
}
}  // namespace

TransitionLook Transition::lookAt(double progress, double height, bool leaving) const {
    const double away = 1 - progress;
    return TransitionLook{std::clamp(progress, 0.0, 1.0), scale + (1 - scale) * progress,
                          slide(leaving ? removal : insertion, height, away)};
}

}  // namespace velorin
