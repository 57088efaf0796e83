/*
 * Builds a closed path: along the top to the level's x, down a wavy trailing edge, then back along
 * the bottom.
 */
#include "Velorin/Design/Effects/WaveFill.h"

#include <cmath>
#include <numbers>

namespace velorin {

QPainterPath WaveFill::path(const QRectF& rect) const {
    QPainterPath p;
    const double x = rect.left() + level * rect.width();
    p.moveTo(rect.left(), rect.top());
    p.lineTo(x, rect.top());
    for (int i = 0; i <= segments; ++i) {
        const double share = double(i) / segments;
        // Here share × 2π gives one full period from top to bottom; in a width of 40 at level 0.5
        // with amplitude 2, the edge swings between x 18 and 22.
        p.lineTo(x + amplitude * std::sin(phase + share * 2 * std::numbers::pi), rect.top() + rect.height() * share);
    }
    p.lineTo(rect.left(), rect.bottom());
    p.closeSubpath();
    return p;
}

}  // namespace velorin
