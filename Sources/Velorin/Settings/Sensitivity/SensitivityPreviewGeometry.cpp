/*
 * Turns the preview's tuning values into drawing sizes: four corner rectangles, the travel ring's
 * diameter and a timing bar's fill width. Each function clamps its result so that NaN, infinite,
 * negative or oversized input still draws inside the pad or track.
 */
#include "Velorin/Settings/Sensitivity/SensitivityPreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace velorin {

std::array<QRectF, 4> SensitivityPreviewGeometry::cornerZones(const QSizeF& pad, double cornerSize) {
    std::array<QRectF, 4> zones{};
    if (!std::isfinite(cornerSize) || cornerSize <= 0) return zones;
    // Capped at 1 so that a zone is never larger than the pad. For example, 0.2 on a 250 × 156.25
    // pad gives 50 × 31.25 zones.
    const double share = std::min(cornerSize, 1.0);
    const double cw = pad.width() * share;
    const double ch = pad.height() * share;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // Even indices sit on the left and indices below 2 sit at the top. Each centre lies half a
        // zone in from the edges, so zone 3 on that pad has its centre at x = 225 and its left
        // edge at x = 200.
        const double cx = i % 2 == 0 ? cw / 2 : pad.width() - cw / 2;
        const double cy = i < 2 ? ch / 2 : pad.height() - ch / 2;
        zones[i] = QRectF(cx - cw / 2, cy - ch / 2, cw, ch);
    }
    return zones;
}

double SensitivityPreviewGeometry::ringDiameter(double padWidth, double maxTravel) {
    double travel = padWidth * maxTravel;
    // NaN becomes 0, which the clamp then lifts to minTravelRadius. Infinity drops to half the
    // pad's width. For example, 250 × 0.04 = 10 gives 2 × 10 + 14 = 34.
    if (std::isnan(travel)) travel = 0;
    travel = std::clamp(travel, minTravelRadius, std::max(minTravelRadius, padWidth / 2));
    return 2 * travel + fingerDiameter;
}

double SensitivityPreviewGeometry::barFillWidth(double seconds, double trackWidth) {
    double width = seconds / trackSeconds * trackWidth;
    if (std::isnan(width)) width = 0;
    // The max keeps std::clamp's upper bound at or above its lower bound even on a narrow track.
    // For example, 0.5 s on a 120-point track gives 0.5 ÷ 3 × 120 = 20.
    return std::clamp(width, minBarWidth, std::max(minBarWidth, trackWidth));
}

}  // namespace velorin
