/*
 * Implements the pill button. The constructor connects the liquid, the splash, the shadow and
 * three animated values (squash, swell, width) so that each frame repaints and moves the shadow.
 * Geometry is built in layers. contentSize is the text plus padding, or the gliding width. room
 * adds the swell margins and a fixed squash margin. pillRect is the widget minus that room, and
 * drawnPillRect scales pillRect about its centre by squash times swell. Presses drive the liquid
 * and the squash, and release also splashes. paintEvent draws the glass, then a clipped fill,
 * liquid and grain, then the label scaled like the pill, then the focus ring.
 */
#include "Velorin/Design/Controls/PillButton.h"

#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Design/Motion/Fade.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velorin {

namespace {
// Room on each side for the squash, which widens the pill by 5 %.
constexpr double squashRoom = 3;
// Alpha given to both stops of a primary pill's gradient, so the glass painted beneath still shows
// a little.
constexpr double primaryFillOpacity = 0.85;
// Blur radius and offset (one point down) of the shadow under white text.
constexpr double textShadowRadius = 2;
constexpr QPointF textShadowOffset{0, 1};

// Set once in the constructor; a later FontChange only redoes the geometry.
QFont pillFont() { return Fonts::system(PillButtonStyle::fontPoints, QFont::DemiBold); }

// Keeps the centre and scales each side on its own: a 100×30 rect at (0,0) scaled by (1.05, 0.9)
// becomes 105×27 at (−2.5, 1.5).
QRectF scaledAboutCentre(const QRectF& r, QSizeF scale) {
    const QPointF c = r.center();
    const double w = r.width() * scale.width();
    const double h = r.height() * scale.height();
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}
}  // namespace

// An empty, non-primary pill.
PillButton::PillButton(QWidget* parent) : PillButton(QString(), false, parent) {}

// liquid_ reads style_, and splash_ reads splashes_; both are declared earlier, so they are
// already set when those members are built.
PillButton::PillButton(const QString& text, bool primary, QWidget* parent)
    : QAbstractButton(parent),
      style_{primary},
      liquid_(this, style_.liquidLevel(false)),
      squash_(QSizeF(1, 1)),
      swell_(1.0),
      width_(0.0),
      splash_(this, splashes_),
      shadow_(
          this, [this] { return continuousCapsule(drawnPillRect()); },
          [this] {
              // A disabled pill dims its shadow's alpha by the same 0.45 that paintOpacity applies
              // to the pill, e.g. 0.4 becomes 0.18.
              ShadowStyle style = rainbowGlassShadow(colorEnvironmentFor(this));
              if (!isEnabled()) style.color.setAlphaF(style.color.alphaF() * PillButtonStyle::disabledOpacity);
              return style;
          }),
      display_([this] {
          liquid_.refresh();
          update();
      }) {
    setText(text);
    setFont(pillFont());
    setFocusPolicy(Qt::TabFocus);  // a ring only for keyboard focus, never after a click
    // Fixed, so layouts take sizeHint, which grows with the swell room and follows a width glide.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Squash and swell change only the drawn rect, so a frame just repaints and moves the shadow.
    squash_.setOnFrame([this] {
        update();
        shadow_.refresh();
    });
    swell_.setOnFrame([this] {
        update();
        shadow_.refresh();
    });
    // The width also changes sizeHint, so each frame asks the layout again.
    width_.setOnFrame([this] {
        updateGeometry();
        update();
        shadow_.refresh();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { pressChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressChanged(false); });
}

PillButton::~PillButton() = default;

// The symbol changes symbolRoom and so the natural width; hence the geometry update.
void PillButton::setSymbol(std::optional<std::string> symbol) {
    if (symbol == symbol_) return;
    symbol_ = std::move(symbol);
    updateGeometry();
    update();
}

// With a symbol, 13 + 6 = 19 points go before the text.
double PillButton::symbolRoom() const { return symbol_ ? PillButtonStyle::fontPoints + symbolSpacing : 0; }

// The liquid goes to the new style's level, or to the pressed level if the pill is still held;
// sizes don't depend on primary.
void PillButton::setPrimary(bool primary) {
    if (primary == style_.primary) return;
    style_.primary = primary;
    liquid_.setLevel(style_.liquidLevel(isDown()));
    update();
}

// Used by paintEvent only while the text isn't white.
void PillButton::setTextColor(std::optional<ThemeColor> color) {
    if (color == textColor_) return;
    textColor_ = color;
    update();
}

// Levels: pressed 1.15, primary at rest 0.4, otherwise 0; the squash springs to (1.05, 0.9) or
// back to (1, 1).
void PillButton::pressChanged(bool pressed) {
    liquid_.setLevel(style_.liquidLevel(pressed));
    squash_.animateTo(style_.scale(pressed), Animation::spring(PillButtonStyle::pressSpring));
    if (!pressed) {
        // Letting go splashes and ticks, whether or not the action fires.
        ++splashes_;
        splash_.update(splashes_, false, false);
        if (ticks_) playHaptic(HapticPattern::alignment);
    }
    liquid_.refresh();
}

// Clamped to at least 1, so the margins are never negative: 0.5 becomes 1, which leaves no room.
void PillButton::setSwellRoom(double largest) {
    largest = std::max(1.0, largest);
    if (largest == swellRoom_) return;
    swellRoom_ = largest;
    updateGeometry();
    update();
}

// Only the drawn rect changes; sizeHint stays, since the room is reserved by setSwellRoom.
void PillButton::swellTo(double scale, const std::optional<Animation>& animation) {
    if (animation) {
        swell_.animateTo(scale, *animation);
    } else {
        swell_.setValue(scale);
    }
    update();
    shadow_.refresh();
}

// E.g. no symbol and text 50 wide: 50 + 2·15 = 80.
double PillButton::naturalWidth() const {
    return symbolRoom() + QFontMetricsF(font()).horizontalAdvance(text()) + 2 * PillButtonStyle::horizontalPadding;
}

// While the width glides, the animated width replaces the natural one, so sizeHint follows the
// glide; the height is the font height plus 16.
QSizeF PillButton::contentSize() const {
    const QFontMetricsF metrics(font());
    return {width_.isAnimating() ? width_.value() : naturalWidth(),
            metrics.height() + 2 * PillButtonStyle::verticalPadding};
}

void PillButton::setTextGliding(const QString& text, const Spring& spring) {
    if (text == this->text()) return;
    // Both are read before setText, because afterwards the natural width is the new text's.
    const double shown = contentSize().width();
    const bool glides = width_.isAnimating();
    setText(text);
    const double target = naturalWidth();
    // Off screen, under Reduce Motion or with instant motion the width jumps to the target.
    if (!isVisible() || Display::reduceMotion() || Motion::instant()) {
        width_.setValue(target);
    } else {
        // A glide under way turns toward the new width with the speed it has.
        if (!glides) width_.setValue(shown);
        // From rest the spring starts at the old shown width, e.g. 80, and runs toward the new
        // one, e.g. 110.
        width_.animateTo(target, Animation::spring(spring));
    }
    updateGeometry();
    update();
}

QMarginsF PillButton::swellMargins() const {
    // Whole points, so the pill keeps its own size inside the room.
    const QSizeF content = contentSize();
    // E.g. content 80×33 with room 1.1: x = ceil(4) = 4 and y = ceil(1.65) = 2.
    const double x = std::ceil(content.width() * (swellRoom_ - 1) / 2);
    const double y = std::ceil(content.height() * (swellRoom_ - 1) / 2);
    return {x, y, x, y};
}

// The squash room is only horizontal because a press narrows the height (0.9). A 120-wide pill
// widens by 6, which is 3 per side.
QMarginsF PillButton::room() const { return swellMargins() + QMarginsF(squashRoom, 0, squashRoom, 0); }

// Everything here is the unsquashed, unswollen capsule. hitButton and the label layout use it.
QRectF PillButton::pillRect() const { return QRectF(rect()).marginsRemoved(room()); }

// The factors multiply: pressed with swell 1.1 gives (1.155, 0.99).
QRectF PillButton::drawnPillRect() const {
    const QSizeF squash = squash_.value();
    const double swell = swell_.value();
    return scaledAboutCentre(pillRect(), QSizeF(squash.width() * swell, squash.height() * swell));
}

// E.g. disabled with a parent fade of 0.5: 0.45 × 0.5 = 0.225.
double PillButton::paintOpacity() const { return PillButtonStyle::opacity(isEnabled()) * fadeOf(this); }

QSize PillButton::sizeHint() const {
    const QSizeF content = contentSize();
    const QMarginsF m = room();
    return QSize(int(std::ceil(content.width() + m.left() + m.right())),
                 int(std::ceil(content.height() + m.top() + m.bottom())));
}

QSize PillButton::minimumSizeHint() const { return sizeHint(); }

// Tested against the undrawn capsule, so the squash doesn't move the hit area. Clicks in the room
// or beyond the rounded ends miss.
bool PillButton::hitButton(const QPoint& position) const {
    return continuousCapsule(pillRect()).contains(QPointF(position));
}

void PillButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The shadow style reads isEnabled, and the widths read font metrics.
    if (event->type() == QEvent::EnabledChange) shadow_.refresh();
    if (event->type() == QEvent::FontChange) updateGeometry();
}

void PillButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    liquid_.refresh();
    shadow_.refresh();
}

void PillButton::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    liquid_.refresh();
}

// The shadow's shape follows drawnPillRect, which follows the widget's rect.
void PillButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    shadow_.refresh();
}

void PillButton::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    const bool pressed = isDown();
    const QRectF pill = drawnPillRect();
    const QPainterPath capsule = continuousCapsule(pill);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(paintOpacity());

    // The glass lies behind the liquid and gives the pill its body and rim.
    paintRainbowGlass(painter, pill, style_.primary, false, env);

    painter.save();
    // Fill, liquid and grain stay inside the drawn capsule.
    painter.setClipPath(capsule, Qt::IntersectClip);
    if (style_.primary) {
        // A diagonal gradient between two rainbow entries.
        QLinearGradient fill(pill.topLeft(), pill.bottomRight());
        Rgba from = Rainbow::colors[5];
        Rgba to = Rainbow::colors[4];
        from.alpha = to.alpha = primaryFillOpacity;
        fill.setColorAt(0, from.toQColor());
        fill.setColorAt(1, to.toQColor());
        painter.fillPath(capsule, fill);
    }
    liquid_.paint(painter, pill, env);
    paintPixelGrain(painter, pill, PillButtonStyle::grainStrength);
    painter.restore();

    // The label, centred in the unsquashed padding, squashed and swollen with the pill.
    painter.save();
    // The same scale about the same centre as drawnPillRect. A label laid out in the unscaled
    // pillRect therefore lands with the drawn pill.
    const QPointF c = pill.center();
    painter.translate(c);
    painter.scale(squash_.value().width() * swell_.value(), squash_.value().height() * swell_.value());
    painter.translate(-c);
    const QRectF label = pillRect();
    const QFont f = font();
    const QFontMetricsF metrics(f);
    // While the width glides the text stays whole, cut by the capsule where
    // the pill is still narrower, rather than flickering between elisions.
    const bool gliding = width_.isAnimating();
    // Elided to the space left after padding and symbol: a 120-wide label with a symbol keeps 120
    // − 30 − 19 = 71.
    const QString shown =
        gliding ? text()
                : metrics.elidedText(text(), Qt::ElideRight,
                                     label.width() - 2 * PillButtonStyle::horizontalPadding - symbolRoom());
    if (gliding) painter.setClipPath(capsule, Qt::IntersectClip);
    // The symbol and the text, centred together.
    const double textWidth = metrics.horizontalAdvance(shown);
    // E.g. label centre 60, symbol 19, text 50: start = 25.5, so the symbol sits at 25.5 and the
    // text at 44.5.
    const double start = label.center().x() - (symbolRoom() + textWidth) / 2;
    const QRectF textRect(start + symbolRoom(), label.top(), textWidth, label.height());
    // The custom colour applies only while the text isn't white.
    const ThemeColor ink = !style_.whiteText(pressed) && textColor_ ? *textColor_ : style_.textColor(pressed);
    if (symbol_) {
        const double size = PillButtonStyle::fontPoints;
        Symbols::draw(painter, QRectF(start, label.center().y() - size / 2, size, size), *symbol_, ink.resolve(env),
                      size);
    }
    if (style_.whiteText(pressed)) {
        QPainterPath glyphs;
        const double x = textRect.x();
        // Centre plus (ascent − descent)/2 sets the baseline so the glyph box is vertically
        // centred, matching drawText's AlignCenter.
        const double y = label.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        glyphs.addText(QPointF(x, y), f, shown);
        paintShadow(
            painter, glyphs,
            {QColor::fromRgbF(0, 0, 0, float(PillButtonStyle::textShadowOpacity)), textShadowRadius, textShadowOffset},
            false);
    }
    painter.setFont(f);
    painter.setPen(ink.resolve(env));
    painter.drawText(textRect, Qt::AlignCenter, shown);
    painter.restore();

    // The ring is outside the label's transform and follows only the parents' fade, not the
    // disabled dimming. It is inset by 1 so the 2-point pen stays on the pill.
    if (focusRing_.shows()) {
        painter.setOpacity(fadeOf(this));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::honey.resolve(env), 2));
        painter.drawPath(continuousCapsule(pill.adjusted(1, 1, -1, -1)));
    }
}

}  // namespace velorin
