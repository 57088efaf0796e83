/*
 * Paints a rounded glass card from layers that are cached as images and rebuilt only when their
 * key changes. The glass image holds the material, veil, tint and clipped flood. The rims go in a
 * second image only when artwork or the lamp must sit between them and the glass; otherwise one
 * image holds everything. An animated hover amount drives both the overlay shadow's opacity and
 * the lamp's opacity. The pointer position places the lamp and sets its hue turn. A separate
 * spring-animated scale grows or shrinks the flood circle, and hiding the card drops every cached
 * image.
 */
#include "Velorin/Design/Controls/GlassCard.h"

#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"

#include <QEnterEvent>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace velorin {

namespace {
constexpr double veilOpacity = 0.66;
constexpr double shadowRadius = 16;
constexpr QPointF shadowOffset{0, 7};
constexpr double lampOpacityDark = 0.22;
constexpr double lampOpacityLight = 0.30;
constexpr double floodButterInner = 0.42;
constexpr double floodButterOuter = 0.14;
// The flood circle's diameter is 2.2 times the card's diagonal. For a 300×200 card the diagonal is
// about 360.6, so d is about 793 and the full radius about 397, enough to cover the card from a
// centre near the top-right.
constexpr double floodDiagonalFactor = 2.2;
}  // namespace

GlassCard::GlassCard(QWidget* parent) : GlassCard(defaultPadding, defaultRadius, ThemeColor::clear(), parent) {}

GlassCard::GlassCard(double padding, double radius, ThemeColor tint, QWidget* parent)
    : QWidget(parent),
      padding_(padding),
      radius_(radius),
      tint_(tint),
      hover_(0),
      floodScale_(drainedFloodScale),
      shadow_(
          this, [this] { return shape(); },
          [this] {
              // The shadow's shape and style are read through these lambdas at each refresh, so
              // the opacity tracks the current hover amount.
              const ColorEnvironment env = colorEnvironmentFor(this);
              return ShadowStyle{Theme::shadow.opacity(shadowOpacity()).resolve(env), shadowRadius, shadowOffset};
          }),
      display_([this] { update(); }) {
    // WA_Hover is what delivers the HoverMove events that `event` turns into pointer moves.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    layout_ = new QVBoxLayout(this);
    // Margins are whole pixels: the padding is rounded half away from zero, so 16.5 becomes 17.
    const int m = int(std::lround(padding_));
    layout_->setContentsMargins(m, m, m, m);
    layout_->setAlignment(Qt::AlignTop);
    // Each hover frame also refreshes the shadow, because its opacity is derived from the hover
    // value.
    hover_.setOnFrame([this] {
        update();
        shadow_.refresh();
    });
    floodScale_.setOnFrame([this] { update(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

GlassCard::~GlassCard() = default;

void GlassCard::setPadding(double padding) {
    if (padding == padding_) return;
    padding_ = padding;
    const int m = int(std::lround(padding_));
    layout_->setContentsMargins(m, m, m, m);
    update();
}

void GlassCard::setRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    update();
    // The shadow follows the card's shape, which depends on the radius.
    shadow_.refresh();
}

void GlassCard::setTint(const ShapeFill& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void GlassCard::setFlood(std::optional<bool> flood) {
    if (flood == flood_) return;
    const bool hadLayer = flood_.has_value();
    flood_ = flood;
    // Both false and a removed layer use the near-zero drained scale.
    const double scale = flood_.value_or(false) ? 1.0 : drainedFloodScale;
    // A layer that appears starts where its value puts it; only a change of
    // a present layer floods or drains.
    if (!hadLayer || !flood_)
        floodScale_.setValue(scale);
    else
        floodScale_.animateTo(scale, Animation::spring(floodSpring));
    // The flood scale is part of the layer key, so this repaint rebuilds the glass image.
    update();
}

void GlassCard::setFloodFill(const std::optional<ShapeFill>& fill) {
    if (fill == floodFill_) return;
    floodFill_ = fill;
    update();
}

void GlassCard::setArt(Art art) {
    // No equality check is possible for a function, so every call repaints.
    art_ = std::move(art);
    update();
}

void GlassCard::addContent(QWidget* widget) { layout_->addWidget(widget); }

// Linear in the hover amount. At h = 0.5 this gives 0.14 + 0.12 × 0.5 = 0.20.
double GlassCard::shadowOpacity() const {
    const double h = hover_.value();
    return restingShadowOpacity + (hoveringShadowOpacity - restingShadowOpacity) * h;
}

bool GlassCard::showsLamp() const { return hover_.value() > 0 && !Display::reduceMotion(); }

QPainterPath GlassCard::shape() const { return continuousRoundedRect(QRectF(rect()), radius_); }

// The first move after leaving starts the fade-in. Later moves repaint only when the lamp is
// drawn, since nothing else uses the pointer.
void GlassCard::pointerMoved(QPointF position) {
    pointer_ = position;
    if (!hovering_) {
        hovering_ = true;
        hover_.animateTo(1, Animation::easeOut(hoverInDuration));
    }
    if (showsLamp()) update();
}

void GlassCard::enterEvent(QEnterEvent* event) {
    pointerMoved(event->position());
    QWidget::enterEvent(event);
}

// Fading out takes longer than fading in (0.35 s against 0.18 s). The pointer keeps its last
// position, so the lamp fades where it was.
void GlassCard::leaveEvent(QEvent* event) {
    if (hovering_) {
        hovering_ = false;
        hover_.animateTo(0, Animation::easeOut(hoverOutDuration));
    }
    QWidget::leaveEvent(event);
}

bool GlassCard::event(QEvent* event) {
    // Hover moves reach the card over its children too, so the lamp follows
    // the pointer across the whole card.
    if (event->type() == QEvent::HoverMove) pointerMoved(static_cast<QHoverEvent*>(event)->position());
    return QWidget::event(event);
}

// The shadow's shape depends on the card's size, so it must be refreshed after a resize.
void GlassCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shadow_.refresh();
}

void GlassCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shadow_.refresh();
}

void GlassCard::paintFlood(QPainter& painter, const QRectF& rect, const ColorEnvironment& env) {
    const double w = rect.width();
    const double h = rect.height();
    const double d = floodDiagonalFactor * std::hypot(w, h);
    QBrush fill;
    if (floodFill_) {
        fill = brush(*floodFill_, rect, env);
    } else {
        const QPointF corner = rect.topRight();
        QRadialGradient glow(corner, d / 2, corner, 0);
        glow.setColorAt(0, Theme::butter.opacity(floodButterInner).resolve(env));
        glow.setColorAt(1, Theme::butter.opacity(floodButterOuter).resolve(env));
        fill = QBrush(glow);
    }
    // The mask: a circle of diameter d about the flood's point, scaled about that point.
    const QPointF centre(rect.left() + w - floodInsetRight, rect.top() + floodInsetTop);
    // With a drained scale of 0.001 and d = 793, the radius is about 0.4 points, so the layer is
    // practically invisible.
    const double r = d / 2 * floodScale_.value();
    QPainterPath circle;
    circle.addEllipse(centre, r, r);
    painter.fillPath(circle, fill);
}

// The disc image is rebuilt only when the pixel ratio, turn or colour environment changes. It is
// then drawn centred on the pointer.
void GlassCard::paintLamp(QPainter& painter, const QRectF& rect, const ColorEnvironment& env) {
    const double dpr = devicePixelRatioF();
    // The hue turn follows the pointer diagonal: at (100, 50) it is 150 × 0.6 = 90 degrees. Any
    // move that changes x + y rebuilds the disc.
    const double turn = (pointer_.x() + pointer_.y()) * lampTurnPerPoint;
    const LampKey key{dpr, turn, env};
    if (lampKey_ != key) {
        // The size is rounded up to whole device pixels: at a ratio of 1.25, 340 points become 425
        // pixels.
        lampImage_ = QImage(QSize(int(std::ceil(lampSize * dpr)), int(std::ceil(lampSize * dpr))),
                            QImage::Format_ARGB32_Premultiplied);
        lampImage_.setDevicePixelRatio(dpr);
        lampImage_.fill(Qt::transparent);
        QPainter p(&lampImage_);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(0, 0, lampSize, lampSize);
        std::vector<ThemeColor> colors;
        // Colour 0 is repeated at the end so the angular gradient meets itself without a seam.
        for (int i = 0; i < 6; ++i) colors.push_back(Rainbow::color(i));
        colors.push_back(Rainbow::color(0));  // closes the circle
        p.fillRect(disc, brush(AngularFill{evenStops(colors), UnitPoint::center(), turn}, disc, env));
        // A soft spot: full in the middle, a third at half the radius, gone at the rim.
        QRadialGradient spot(disc.center(), lampRadius);
        spot.setColorAt(0, QColor(0, 0, 0, 255));
        spot.setColorAt(0.5, QColor::fromRgbF(0, 0, 0, 0.35f));
        spot.setColorAt(1, QColor(0, 0, 0, 0));
        // DestinationIn keeps the rainbow only as far as the spot's alpha, turning the square into
        // a soft round lamp.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(disc, spot);
        lampKey_ = key;
    }
    painter.save();
    // Lamp opacity also fades with hover: a dark environment at hover 0.5 gives 0.22 × 0.5 = 0.11.
    painter.setOpacity((env.isDark() ? lampOpacityDark : lampOpacityLight) * hover_.value());
    painter.drawImage(QPointF(rect.left() + pointer_.x() - lampSize / 2, rect.top() + pointer_.y() - lampSize / 2),
                      lampImage_);
    painter.restore();
}

// The order matters. Material goes first, then the veil, then the tint, and the flood is last,
// clipped to the card so its large circle never spills out.
void GlassCard::paintGlass(QPainter& painter, const QRectF& r, const ColorEnvironment& env) {
    const QPainterPath card = shape();
    // The system blurs the desktop behind a card; here the card lies on the
    // window's own water, so the material is the theme's thin raised-surface
    // veil that the capsule glass uses too.
    painter.fillPath(card, ultraThinMaterial.resolve(env));
    painter.fillPath(card, Theme::warmWhite.opacity(veilOpacity).resolve(env));
    painter.fillPath(card, brush(tint_, r, env));
    if (flood_) {
        painter.save();
        painter.setClipPath(card, Qt::IntersectClip);
        paintFlood(painter, r, env);
        painter.restore();
    }
}

// The 1-point rim is inset half a point so its stroke lies fully inside the rectangle. The
// 0.5-point line is inset a quarter point. Each radius shrinks by its inset, floored at 0.
void GlassCard::paintRims(QPainter& painter, const QRectF& r, const ColorEnvironment& env) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::rim.resolve(env), 1));
    painter.drawPath(continuousRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius_ - 0.5)));
    painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
    painter.drawPath(continuousRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), std::max(0.0, radius_ - 0.25)));
}

void GlassCard::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    const double dpr = devicePixelRatioF();
    // Art and the lamp go between the glass and the rims; without them one image holds both.
    const bool between = art_ || showsLamp();
    const LayerKey key{size(), radius_, dpr, env, tint_, flood_, floodFill_, floodScale_.value(), between};
    if (layersKey_ != key) {
        // Images are sized in device pixels, rounded up, and tagged with the ratio so they draw at
        // point size.
        const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
        const auto blank = [&] {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            return image;
        };
        glassImage_ = blank();
        {
            QPainter p(&glassImage_);
            p.setRenderHint(QPainter::Antialiasing);
            paintGlass(p, r, env);
            if (!between) paintRims(p, r, env);
        }
        // The rims image is cleared whenever the rims are baked into the glass, so no stale rims
        // are kept.
        rimsImage_ = QImage();
        if (between) {
            rimsImage_ = blank();
            QPainter p(&rimsImage_);
            p.setRenderHint(QPainter::Antialiasing);
            paintRims(p, r, env);
        }
        layersKey_ = key;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(0, 0), glassImage_);
    if (!between) return;
    painter.save();
    // Artwork and lamp are clipped to the card shape and painted before the rims image, so the
    // rims stay on top.
    painter.setClipPath(shape(), Qt::IntersectClip);
    if (art_) art_(painter, r, env);
    if (showsLamp()) paintLamp(painter, r, env);
    painter.restore();
    painter.drawImage(QPointF(0, 0), rimsImage_);
}

void GlassCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden card holds no pixels: closing the window gives them back.
    layersKey_.reset();
    glassImage_ = QImage();
    rimsImage_ = QImage();
    lampKey_.reset();
    lampImage_ = QImage();
}

}  // namespace velorin
