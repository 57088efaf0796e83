/*
 * Paints a rounded card in the theme's milk colour with a faint half-point outline, behind a
 * vertical column layout with the given padding and spacing. Once pointAt sets an anchor, the top
 * margin and the card's top both move down by arrowHeight, leaving room for an arrow whose tip
 * sits over the anchor's centre.
 */
#include "Velorin/Packs/SheetSurface.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

SheetSurface::SheetSurface(int padding, int spacing, QWidget* parent)
    : QWidget(parent), padding_(padding), display_([this] { update(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);
}

void SheetSurface::pointAt(QWidget* anchor) {
    anchor_ = anchor;
    column_->setContentsMargins(padding_, padding_ + arrowHeight, padding_, padding_);
    update();
}

std::optional<double> SheetSurface::arrowX() const {
    // With no anchor, or an anchor in another window, there is no arrow, yet the card stays
    // lowered.
    if (!anchor_ || !anchor_->window() || anchor_->window() != window()) return std::nullopt;
    const double x = mapFrom(window(), anchor_->mapTo(window(), QPointF(anchor_->width() / 2.0, 0))).x();
    // The clamp keeps the arrow's base clear of the rounded corners.
    return std::clamp(x, radius + arrowHeight, width() - radius - arrowHeight);
}

void SheetSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    // A quarter-point inset keeps the half-point outline inside the widget.
    QRectF card = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    if (anchor_) {
        card.setTop(card.top() + arrowHeight);
        shape = continuousRoundedRect(card, radius);
        if (const auto x = arrowX()) {
            QPainterPath arrow;
            // The arrow's base runs one point wider and one point into the card, so the union
            // leaves no seam at the join.
            arrow.moveTo(*x - arrowHeight - 1, card.top() + 1);
            arrow.lineTo(*x, card.top() - arrowHeight);
            arrow.lineTo(*x + arrowHeight + 1, card.top() + 1);
            arrow.closeSubpath();
            shape = shape.united(arrow);
        }
    } else {
        shape = continuousRoundedRect(card, radius);
    }
    painter.fillPath(shape, Theme::milk.resolve(env));
    painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
    painter.drawPath(shape);
}

}  // namespace velorin
