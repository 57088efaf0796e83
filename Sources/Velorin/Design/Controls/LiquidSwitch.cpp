/*
 * Draws and drives the liquid on/off switch. The constructor ties three animated values to
 * repaints and to the button's signals: toggled springs the liquid level between 0 and 1, while
 * pressed and released spring the knob between its pressed and rest sizes. Only nextCheckState,
 * the user's own toggle, plays the haptic, splashes in the rainbow look and starts a slosh, so
 * setChecked from code moves just the level and the knob. paintEvent builds each frame from
 * switchRect: the well, the clipped wave of liquid, a rim, the shadowed knob at knobRect and, when
 * shown, the focus ring.
 */
#include "Velorin/Design/Controls/LiquidSwitch.h"

#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Design/Paint/Blur.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Shadow.h"
#include "Velorin/Design/Theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace velorin {

namespace {
constexpr double wellOpacity = 0.32;
constexpr double wellShadeOpacity = 0.25;
constexpr double wellShadeWidth = 2;
constexpr double wellShadeBlur = 1.5;
// Grain strength runs from grainOff at level 0 to grainOn at level 1.
constexpr double grainOn = 0.2;
constexpr double grainOff = 0.1;
constexpr double rainbowRimOpacity = 0.6;
constexpr double darkRimOpacity = 2.2;  // of the dark rim's own 16 %
constexpr double pearlRadius = 16;
constexpr double knobShadowOpacity = 0.3;
constexpr double knobShadowRadius = 2.5;
constexpr QPointF knobShadowOffset{0, 1.5};

// Offers the switch to assistive technology as a standard toggle.
class SwitchAccessible final : public QAccessibleWidget {
public:
    explicit SwitchAccessible(LiquidSwitch* control) : QAccessibleWidget(control, QAccessible::CheckBox) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }
    // Marks the widget's own state checkable, with checked read from the switch each time it is
    // asked.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = control()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    // Both actions go through click(), so an assistive action takes the user's path, including
    // nextCheckState's haptic, splash and slosh.
    void doAction(const QString& name) override {
        if (name == toggleAction() || name == pressAction()) control()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    LiquidSwitch* control() const { return static_cast<LiquidSwitch*>(widget()); }
};

// The factory answers only for a widget whose class name is velorin::LiquidSwitch and returns
// nullptr for anything else.
QAccessibleInterface* switchAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("velorin::LiquidSwitch") && object && object->isWidgetType())
        return new SwitchAccessible(static_cast<LiquidSwitch*>(object));
    return nullptr;
}
}  // namespace

LiquidSwitch::LiquidSwitch(QWidget* parent) : LiquidSwitch(false, std::nullopt, parent) {}

LiquidSwitch::LiquidSwitch(bool on, std::optional<ShapeFill> fill, QWidget* parent)
    : QAbstractButton(parent),
      fill_(std::move(fill)),
      level_(on ? 1 : 0),
      knob_(knobSize),
      slosh_(0),
      splash_(this, splashes_),
      display_([this] { update(); }) {
    // A function-local static runs the lambda once, so the factory is installed a single time
    // however many switches are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(switchAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // Checkable must come first, since setChecked does nothing on a button that is not checkable.
    setCheckable(true);
    // This runs before the toggled connection below, so the first state starts no animation;
    // level_ already starts at 0 or 1.
    setChecked(on);
    setFocusPolicy(Qt::TabFocus);  // a ring only for keyboard focus, never after a click
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    level_.setOnFrame([this] { update(); });
    knob_.setOnFrame([this] { update(); });
    slosh_.setOnFrame([this] { update(); });
    // Every change of checked, the user's or a program's, springs the level; nextCheckState adds
    // only the extras.
    connect(this, &QAbstractButton::toggled, this,
            [this](bool checked) { level_.animateTo(checked ? 1 : 0, Animation::spring(Theme::wobble)); });
    connect(this, &QAbstractButton::pressed, this,
            [this] { knob_.animateTo(pressedKnobSize, Animation::spring(Theme::snappy)); });
    connect(this, &QAbstractButton::released, this,
            [this] { knob_.animateTo(knobSize, Animation::spring(Theme::wobble)); });
}

LiquidSwitch::~LiquidSwitch() = default;

// Comparing first skips a repaint; changing between no fill and a fill switches between the
// rainbow and plain looks.
void LiquidSwitch::setFill(const std::optional<ShapeFill>& fill) {
    if (fill == fill_) return;
    fill_ = fill;
    update();
}

void LiquidSwitch::nextCheckState() {
    // The user's own toggle: one tick, the value, a splash in the rainbow
    // look (draining when it turns off), and the liquid sloshes.
    playHaptic(HapticPattern::alignment);
    // setChecked emits toggled, so the level animation starts here through the constructor's
    // connection.
    setChecked(!isChecked());
    if (isRainbow()) {
        // The counter only grows; the splash gets the new count and whether the switch is now off.
        ++splashes_;
        splash_.update(splashes_, !isChecked(), false);
    }
    // Jumping to 1 before springing to 0 restarts the slosh from full on each toggle, even
    // mid-slosh.
    slosh_.setValue(1);
    slosh_.animateTo(0, Animation::spring(sloshSpring));
}

bool LiquidSwitch::hitButton(const QPoint& position) const {
    // Once pressed, a release anywhere counts.
    if (isDown()) return true;
    // Before a press, only points inside the capsule start one, not the widget's whole rectangle.
    return continuousCapsule(switchRect()).contains(QPointF(position));
}

QSize LiquidSwitch::sizeHint() const { return QSize(int(width), int(height)); }

// The 46 by 26 frame is centred in the widget: in a 60 by 30 widget its left is 30 - 23 = 7 and
// its top 15 - 13 = 2.
QRectF LiquidSwitch::switchRect() const {
    const QRectF r(rect());
    return QRectF(r.center().x() - width / 2, r.center().y() - height / 2, width, height);
}

WaveFill LiquidSwitch::wave() const {
    const double s = slosh_.value();
    // Under reduced motion the amplitude is 0, so the surface stays flat while level and phase
    // still move.
    return WaveFill{level_.value(), Display::reduceMotion() ? 0 : s * sloshAmplitude, s * sloshPhase};
}

QRectF LiquidSwitch::knobRect() const {
    const QRectF frame = switchRect();
    const QSizeF k = knob_.value();
    // Travel is what the insets and the knob leave: 46 - 5 - 21 = 20 points at rest, 46 - 5 - 27 =
    // 14 while pressed. Clamping the level to -0.2…1.2 lets a spring overshoot carry the knob at
    // most a fifth of the travel past either end.
    const double travel = frame.width() - 2 * knobInset - k.width();
    const double x = frame.left() + knobInset + travel * std::clamp(level_.value(), -0.2, 1.2);
    return QRectF(x, frame.center().y() - k.height() / 2, k.width(), k.height());
}

void LiquidSwitch::paintWell(QPainter& painter, const QRectF& frame, const ColorEnvironment& env) {
    const QPainterPath capsule = continuousCapsule(frame);
    if (!isRainbow()) {
        painter.fillPath(capsule, Theme::cream.resolve(env));
        return;
    }
    // A black well vanishes into a dark window: there it is a faint light one.
    painter.fillPath(capsule,
                     env.isDark() ? Theme::inkFaint.resolve(env) : QColor::fromRgbF(0, 0, 0, float(wellOpacity)));
    // An inset shade: a soft dark stroke along the inside of the edge.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The mask is in device pixels, rounded up, and drawn in points through the scale: a 46 by 26
    // frame at ratio 2 gives 92 by 52.
    QImage mask(QSize(int(std::ceil(frame.width() * dpr)), int(std::ceil(frame.height() * dpr))),
                QImage::Format_Alpha8);
    // A new QImage's pixels are uninitialised; this clears them to transparent.
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(QPen(Qt::black, wellShadeWidth));
        p.setBrush(Qt::NoBrush);
        // The 2-point stroke runs along a capsule inset by 1 point, so its outer edge meets the
        // frame's edge.
        p.drawPath(continuousCapsule(QRectF(QPointF(0, 0), frame.size()).adjusted(1, 1, -1, -1)));
    }
    // The blur sigma is scaled by the ratio because the mask is measured in device pixels.
    QImage shade =
        tinted(blurredAlpha(mask, blurSigma(wellShadeBlur) * dpr), QColor::fromRgbF(0, 0, 0, float(wellShadeOpacity)));
    // With the ratio set, drawImage places the shade at the frame's size in points.
    shade.setDevicePixelRatio(dpr);
    painter.save();
    // The clip keeps only the inner half of the blurred stroke, which reads as an inset shade.
    painter.setClipPath(capsule, Qt::IntersectClip);
    painter.drawImage(frame.topLeft(), shade);
    painter.restore();
}

void LiquidSwitch::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF frame = switchRect();
    const QPainterPath capsule = continuousCapsule(frame);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The reduced opacity covers everything drawn after it.
    if (!isEnabled()) painter.setOpacity(0.45);

    paintWell(painter, frame, env);

    painter.save();
    painter.setClipPath(capsule, Qt::IntersectClip);
    const ShapeFill liquid = fill_ ? *fill_ : ShapeFill(Rainbow::bands());
    painter.fillPath(wave().path(frame), brush(liquid, frame, env));
    if (isRainbow()) {
        // Clamping keeps a spring overshoot from pushing the grain outside 0.1…0.2; level 0.5
        // gives 0.15.
        const double on = std::clamp(level_.value(), 0.0, 1.0);
        paintPixelGrain(painter, frame, grainOff + (grainOn - grainOff) * on);
    }
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    if (isRainbow()) {
        painter.setPen(QPen(
            (env.isDark() ? Theme::rim.opacity(darkRimOpacity) : Theme::rim.opacity(rainbowRimOpacity)).resolve(env),
            1));
        // The half-point inset keeps the 1-point rim inside the frame; the plain look's 0.5-point
        // rim uses a quarter point.
        painter.drawPath(continuousCapsule(frame.adjusted(0.5, 0.5, -0.5, -0.5)));
    } else {
        painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
        painter.drawPath(continuousCapsule(frame.adjusted(0.25, 0.25, -0.25, -0.25)));
    }

    const QRectF knob = knobRect();
    const QPainterPath knobShape = continuousCapsule(knob);
    // The shadow is painted before the knob so the knob's fill covers its middle.
    paintShadow(painter, knobShape,
                {Theme::ink.opacity(knobShadowOpacity).resolve(env), knobShadowRadius, knobShadowOffset});
    if (isRainbow()) {
        // A pearl: white, then 0.9 and 0.7 grey, from a highlight up and to the left.
        const QPointF centre(knob.left() + knob.width() * 0.3, knob.top() + knob.height() * 0.25);
        // The highlight sits 30 % across and 25 % down the knob; past the 16-point radius the
        // gradient keeps its last grey.
        QRadialGradient pearl(centre, pearlRadius);
        pearl.setColorAt(0, Qt::white);
        pearl.setColorAt(0.5, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
        pearl.setColorAt(1, QColor::fromRgbF(0.7f, 0.7f, 0.7f));
        painter.fillPath(knobShape, pearl);
    } else {
        painter.fillPath(knobShape, Qt::white);
    }

    // Drawn last, above the knob, and inset 1 point so the 2-point ring stays inside the frame.
    if (focusRing_.shows()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::honey.resolve(env), 2));
        painter.drawPath(continuousCapsule(frame.adjusted(1, 1, -1, -1)));
    }
}

}  // namespace velorin
