/*
 * Keeps a per-widget opacity in a dynamic Qt property, so painting code can multiply its painter
 * by the product of those opacities up to the enclosing window. setFade writes the value and
 * repaints, fadeOf walks the parents, and applyFade applies the result.
 */
#include "Velorin/Design/Motion/Fade.h"

#include "Velorin/Design/Layers/EffectsOverlay.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace velorin {

namespace {
constexpr const char* fadeProperty = "velorinFade";
}

double ownFade(const QWidget* widget) {
    if (!widget) return 1;
    const QVariant value = widget->property(fadeProperty);
    return value.isValid() ? value.toDouble() : 1.0;
}

void setFade(QWidget* widget, double opacity) {
    if (!widget) return;
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == ownFade(widget)) return;
    // Fully there is no fade at all: nothing is left to read on each paint.
    widget->setProperty(fadeProperty, opacity >= 1 ? QVariant() : QVariant(opacity));
    widget->update();
    if (EffectsOverlay* overlay = EffectsOverlay::existing(widget)) overlay->refreshWithin(widget);
}

double fadeOf(const QWidget* widget) {
    double opacity = 1;
    // The walk stops after the first window: a page at 0.5 inside a container at 0.5 gives 0.25,
    // whatever lies beyond the window.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) opacity *= ownFade(w);
    return opacity;
}

void applyFade(QPainter& painter, const QWidget* widget) { painter.setOpacity(painter.opacity() * fadeOf(widget)); }

}  // namespace velorin
