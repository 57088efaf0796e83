/*
 * Paints the tap badge from the shared TapBadgeState and replays a ripple each time the state's
 * count changes. The constructor subscribes to every state field, so any change repaints.
 * capsuleRect sizes the capsule from the current texts' widths. paintEvent walks the same layout
 * from left to right: padding, the symbol well with its ring, the gesture name, an arrow, then the
 * action name cut short to fit. capsuleShape returns that same rectangle as a path, so whoever
 * masks or hit-tests the badge sees the shape that was drawn.
 */
#include "Velorin/App/Overlay/TapBadge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Shadow.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/QtText.h"

namespace velorin {

namespace {

// The symbol well is a square of this side, and the ripple ring's base radius is half of it.
constexpr double wellSize = 30;
constexpr double spacing = 12;
// Horizontal and vertical space between the capsule's edge and its content.
constexpr double paddingX = 22;
constexpr double paddingY = 14;
// Material glyphs sit smaller in their square than the system symbols they
// stand for: a fifth larger matches the 20- and 14-point symbols.
constexpr double symbolPixels = 24;
constexpr double arrowPixels = 17;
// Sizes are the desktop's logical pixels, as points are on the system the design comes from.
constexpr double textPoints = 17;
// The ring grows linearly from 0.6 to 1.9 times the well's size while its opacity falls linearly
// from 0.7 to 0.
constexpr double ringStartScale = 0.6;
constexpr double ringEndScale = 1.9;
constexpr double ringStartOpacity = 0.7;
const QColor failedColor(255, 149, 0);  // the system's orange

}  // namespace

TapBadge::TapBadge(TapBadgeState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName("tapBadge");
    setAttribute(Qt::WA_TranslucentBackground);
    // Each animation frame repaints, so the ring follows the ripple's current value.
    ripple_.setOnFrame([this] { update(); });
    // A generic lambda, so one redraw serves the string and the bool observables alike.
    auto redraw = [this](const auto&) { update(); };
    observations_.add(state_.gesture, redraw);
    observations_.add(state_.symbol, redraw);
    observations_.add(state_.action, redraw);
    observations_.add(state_.failed, redraw);
    // Count changes once per badge shown, so it restarts the ripple instead of only repainting;
    // the ripple repaints frame by frame itself.
    observations_.add(state_.count, [this](const int&) { replayRipple(); });
    // ripple_ starts at 1, its finished state, so this plays the first badge's ripple.
    replayRipple();
}

TapBadge::~TapBadge() = default;

QFont TapBadge::gestureFont() { return Fonts::rounded(textPoints, QFont::DemiBold); }
QFont TapBadge::actionFont() { return Fonts::rounded(textPoints, QFont::Normal); }

QSize TapBadge::sizeHint() const { return {560, 120}; }

// Jumping to 0 before animating restarts the ripple from the beginning even while one is still
// running.
void TapBadge::replayRipple() {
    ripple_.setValue(0);
    ripple_.animateTo(1, Animation::easeOut(rippleSeconds));
}

QRect TapBadge::capsuleRect() const {
    const QFontMetricsF gestureMetrics(gestureFont(), this);
    const QFontMetricsF actionMetrics(actionFont(), this);
    // Keeps the centred capsule at least one pixel inside each side of the widget.
    const double maxWidth = width() - 2.0;
    // Everything but the two texts: paddings, well, arrow and the three gaps between the four
    // items, so 2·22 + 30 + 17 + 3·12 = 127.
    const double fixed = 2 * paddingX + wellSize + arrowPixels + 3 * spacing;
    const double gestureWidth = gestureMetrics.horizontalAdvance(qt(state_.gesture.get()));
    // A point to spare, so rounding never elides a text that fits.
    const double actionWidth = std::min(actionMetrics.horizontalAdvance(qt(state_.action.get())) + 1,
                                        std::max(0.0, maxWidth - fixed - gestureWidth));
    // The content row is as tall as its tallest item.
    const double contentHeight = std::max({wellSize, gestureMetrics.height(), actionMetrics.height()});
    // Only the action text gives way: in a 560-wide widget, maxWidth is 558, and a 100-wide
    // gesture leaves the action at most 558 − 127 − 100 = 331.
    const double w = std::min(maxWidth, fixed + gestureWidth + actionWidth);
    const double h = contentHeight + 2 * paddingY;
    // Centred in the widget, then grown to the smallest whole-pixel rectangle that holds it.
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h).toAlignedRect();
}

QPainterPath TapBadge::capsuleShape() const { return continuousCapsule(capsuleRect()); }

void TapBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF capsule = capsuleRect();
    const QPainterPath shape = capsuleShape();
    paintShadow(painter, shape, ShadowStyle{QColor(0, 0, 0, int(0.35 * 255)), 16, QPointF(0, 6)});
    painter.fillPath(shape, QColor(0, 0, 0, int(0.78 * 255)));
    // Clipping the 2-pixel stroke to the shape leaves a 1-pixel light hairline just inside the
    // edge.
    painter.save();
    painter.setClipPath(shape);
    painter.setPen(QPen(QColor(255, 255, 255, int(0.18 * 255)), 2));  // half of it falls inside the shape
    painter.drawPath(shape);
    painter.restore();

    double x = capsule.left() + paddingX;
    const double midY = capsule.center().y();

    // The symbol well with its ripple ring.
    const QRectF well(x, midY - wellSize / 2, wellSize, wellSize);
    const double progress = ripple_.value();
    const double scale = ringStartScale + (ringEndScale - ringStartScale) * progress;
    // At progress 0.5 the scale is 0.6 + 1.3·0.5 = 1.25 and the opacity 0.35; at 1 the opacity is
    // 0 and the ring is skipped.
    const double ringOpacity = ringStartOpacity * (1 - progress);
    if (ringOpacity > 0) {
        painter.save();
        painter.setPen(QPen(QColor(255, 255, 255, int(ringOpacity * 255)), 2 * scale));  // the ring scales whole
        painter.setBrush(Qt::NoBrush);
        // 15 times the scale: 9 at the start, 28.5 at the end.
        const double r = wellSize / 2 * scale;
        painter.drawEllipse(well.center(), r, r);
        painter.restore();
    }
    // Drawn after the ring, so the symbol sits on top of it.
    Symbols::draw(painter, well, state_.symbol.get(), Qt::white, symbolPixels);
    x += wellSize + spacing;

    const QFont gestureFace = gestureFont();
    const QFontMetricsF gestureMetrics(gestureFace, this);
    const QString gesture = qt(state_.gesture.get());
    const double gestureWidth = gestureMetrics.horizontalAdvance(gesture);
    painter.setFont(gestureFace);
    painter.setPen(Qt::white);
    // One pixel wider than the measured advance, so rounding never clips the gesture's text.
    painter.drawText(QRectF(x, capsule.top(), gestureWidth + 1, capsule.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     gesture);
    x += gestureWidth + spacing;

    Symbols::draw(painter, QRectF(x, midY - arrowPixels / 2, arrowPixels, arrowPixels), "arrow.right",
                  QColor(255, 255, 255, int(0.6 * 255)), arrowPixels);
    x += arrowPixels + spacing;

    const QFont actionFace = actionFont();
    // The action takes whatever remains up to the right padding, never a negative width, and is
    // cut with an ellipsis when its text is wider.
    const double actionWidth = std::max(0.0, capsule.right() - paddingX - x);
    const QString action =
        QFontMetricsF(actionFace, this).elidedText(qt(state_.action.get()), Qt::ElideRight, actionWidth);
    painter.setFont(actionFace);
    // A failed action shows in orange, a successful one in white.
    painter.setPen(state_.failed.get() ? failedColor : QColor(Qt::white));
    painter.drawText(QRectF(x, capsule.top(), actionWidth + 1, capsule.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     action);
}

}  // namespace velorin
