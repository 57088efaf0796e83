/*
 * Holds the instant-motion switch and maps ease-out time fractions to progress through one cubic
 * Bézier curve, built on first use.
 */
#include "Velorin/Design/Motion/Animation.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

namespace velorin {

namespace {
bool instantMotion = false;

const QEasingCurve& easeOutCurve() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}
}  // namespace

double EaseOut::progress(double fraction) {
    // Fractions outside 0…1 are pinned to the ends and never reach the curve.
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    return easeOutCurve().valueForProgress(fraction);
}

bool Motion::instant() { return instantMotion; }
void Motion::setInstant(bool on) { instantMotion = on; }

}  // namespace velorin
