/*
 * Wraps the rainbow effects in Qt widgets. RainbowLiquidView owns a LiquidMotion and calls its
 * refresh on show, hide, a level change and display changes, and paints it over its whole rect.
 * PixelGrainView only paints grain at its strength. RainbowGlass paints the capsule glass and
 * keeps an OverlayShadow whose two lambdas read the widget's current rect and colour environment;
 * the shadow is refreshed on show, resize and display change. Each setter returns early on an
 * unchanged value, so no repaint is scheduled for it.
 */
#include "Velorin/Design/Effects/RainbowViews.h"

#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Paint/ContinuousShape.h"

#include <QPainter>

namespace velorin {

// --- RainbowLiquidView ---

RainbowLiquidView::RainbowLiquidView(double level, QWidget* parent)
    : QWidget(parent), liquid_(this, level), display_([this] {
          // The liquid is refreshed before the repaint so that the frame drawn follows the new
          // display settings.
          liquid_.refresh();
          update();
      }) {
    setObjectName(QStringLiteral("rainbowLiquid"));
    // Qt fills no background here, so whatever lies below shows where the liquid leaves gaps.
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RainbowLiquidView::setLevel(double level) {
    // Compared with the target level, so setting the same target again changes nothing.
    if (level == liquid_.targetLevel()) return;
    liquid_.setLevel(level);
    liquid_.refresh();
    update();
}

void RainbowLiquidView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    liquid_.paint(painter, QRectF(rect()), colorEnvironmentFor(this));
}

void RainbowLiquidView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshed after a visibility change because the header ties the wave's motion to the view
    // being shown.
    liquid_.refresh();
}

void RainbowLiquidView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    liquid_.refresh();
}

// --- PixelGrainView ---

PixelGrainView::PixelGrainView(double strength, QWidget* parent) : QWidget(parent), strength_(strength) {
    setObjectName(QStringLiteral("pixelGrain"));
    // Clicks go through to whatever lies below the grain.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PixelGrainView::setStrength(double strength) {
    if (strength == strength_) return;
    strength_ = strength;
    update();
}

void PixelGrainView::paintEvent(QPaintEvent*) {
    // Screen-blended in the shared backing store, so it lightens what the parent painted below.
    QPainter painter(this);
    paintPixelGrain(painter, QRectF(rect()), strength_);
}

// --- RainbowGlass ---

RainbowGlass::RainbowGlass(bool dark, bool solid, QWidget* parent)
    : QWidget(parent),
      dark_(dark),
      solid_(solid),
      shadow_(
          this, [this] { return continuousCapsule(QRectF(rect())); },
          [this] { return rainbowGlassShadow(colorEnvironmentFor(this)); }),
      display_([this] {
          update();
          // The shadow's colour is resolved per environment, so it must repaint too.
          shadow_.refresh();
      }) {
    setObjectName(QStringLiteral("rainbowGlass"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void RainbowGlass::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    // Only the glass's own paint changes; the shadow's style does not depend on dark_, so it is
    // left alone.
    update();
}

void RainbowGlass::setSolid(bool solid) {
    if (solid == solid_) return;
    solid_ = solid;
    update();
}

void RainbowGlass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRainbowGlass(painter, QRectF(rect()), dark_, solid_, colorEnvironmentFor(this));
}

void RainbowGlass::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shadow_.refresh();  // joins the effects overlay of the window it is shown in
}

void RainbowGlass::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size changes the capsule the shadow follows, so its area on the overlay must repaint.
    shadow_.refresh();
}

}  // namespace velorin
