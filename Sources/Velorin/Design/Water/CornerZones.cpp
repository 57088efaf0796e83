/*
 * Lays out four rounded corner zones scaled to a pad, and paints each with a faint fill and a
 * dashed outline drawn inside its edge. paint() takes its geometry from zones().
 */
#include "Velorin/Design/Water/CornerZones.h"

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace velorin {

std::array<QRectF, 4> CornerZones::zones(const QSizeF& pad) const {
    std::array<QRectF, 4> out{};
    // A size that is NaN, infinite, zero or negative returns four empty rectangles, which paint()
    // skips.
    if (!std::isfinite(size) || size <= 0) return out;
    const double w = size * pad.width();
    const double h = size * pad.height();
    for (int i = 0; i < 4; ++i) {
        // Even indices sit on the left and odd ones on the right. For a 560 by 350 pad at size
        // 0.2, zone 1 is 112 by 70 at x 440, ending 8 points from the right edge.
        const double cx = i % 2 == 0 ? w / 2 + inset : pad.width() - w / 2 - inset;
        const double cy = i < 2 ? h / 2 + inset : pad.height() - h / 2 - inset;
        out[std::size_t(i)] = QRectF(cx - w / 2, cy - h / 2, w, h);
    }
    return out;
}

void CornerZones::paint(QPainter& painter, const QRectF& pad, const ColorEnvironment& environment) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::ink.opacity(strokeOpacity).resolve(environment), strokeWidth);
    // Qt measures dash lengths in pen widths, so dividing by the width keeps each dash at 4
    // points.
    pen.setDashPattern({dash / strokeWidth, dash / strokeWidth});
    const QColor fill = Theme::warmWhite.opacity(fillOpacity).resolve(environment);
    for (const QRectF& zone : zones(pad.size())) {
        if (zone.isEmpty()) continue;
        const QRectF r = zone.translated(pad.topLeft());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(continuousRoundedRect(r, radius));
        // Stroked on the inside of the edge.
        const double half = strokeWidth / 2;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, with the radius reduced to match, so the stroke stays
        // inside the fill's edge.
        painter.drawPath(continuousRoundedRect(r.adjusted(half, half, -half, -half), radius - half));
    }
    painter.restore();
}

}  // namespace velorin
