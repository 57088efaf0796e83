/*
 * Draws a live preview of the recognizer's settings: a small trackpad with corner zones and a
 * travel ring, and three timing bars for tap, gap and hold over a 0s to 3s axis. setConfig springs
 * five animated values toward the new config. setFocus springs one highlight per focus toward 1 or
 * 0. Every frame of any of these calls repaintParts, which updates the pad and the bars. The pad
 * and bars paint from shown(), a snapshot of the current animated values, so they draw the
 * in-between state rather than the config. Sizes and opacities come from
 * SensitivityPreviewGeometry.
 */
#include "Velorin/Settings/Sensitivity/SensitivityPreview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>

#include <cmath>

#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Shadow.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Settings/Sensitivity/SensitivityPreviewGeometry.h"

namespace velorin {

namespace {

using Geometry = SensitivityPreviewGeometry;

// Indexes values_, one slot per animated config field. The order must match the setValue and glide
// calls and the reads in shown().
enum Value { tapValue, gapValue, holdValue, travelValue, cornerValue };

// Assumes SensitivityFocus values can be used directly as indices into highlight_ and
// Shown::highlight.
std::size_t index(SensitivityFocus focus) { return static_cast<std::size_t>(focus); }

// Glides to a finite value; a value that is not finite (a hand-edited file)
// is shown at once, as no spring can travel to it, and so is every value
// under Reduce Motion.
void glide(AnimatedValue<double>& value, double target, const Animation& animation) {
    // Both ends must be finite. A spring starting from a non-finite value cannot travel either, so
    // in that case the target is set outright.
    if (!Display::reduceMotion() && std::isfinite(target) && std::isfinite(value.value()))
        value.animateTo(target, animation);
    else
        value.setValue(target);
}

QColor withOpacity(ThemeColor color, double opacity, const ColorEnvironment& env) {
    return color.opacity(opacity).resolve(env);
}

}  // namespace

// The small trackpad: its floor, the corner zones, the travel ring and the finger dot.
class SensitivityPreview::Pad final : public QWidget {
public:
    // Height-for-width lets the layout give the pad the height that Geometry::padSize derives from
    // its width.
    Pad(SensitivityPreview* preview, QWidget* parent) : QWidget(parent), preview_(preview) {
        setObjectName("sensitivity.previewPad");
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(std::lround(Geometry::padSize(w).height())); }
    QSize sizeHint() const override { return QSize(222, heightForWidth(222)); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Shown shown = preview_->shown();
        const ColorEnvironment env = colorEnvironmentFor(this);
        const QSizeF size = Geometry::padSize(width());
        // The pad is centred vertically in case the widget ends up taller than the derived height.
        const QRectF pad(QPointF(0, (height() - size.height()) / 2), size);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::cream.resolve(env));
        painter.drawPath(continuousRoundedRect(pad, Geometry::padCornerRadius));

        // The corner highlight raises the zones' opacity. Empty zones returned by cornerZones are
        // skipped.
        const double corner = shown.highlight[index(Focus::corner)];
        painter.setBrush(withOpacity(Theme::butter, Geometry::zoneOpacity(corner), env));
        for (const QRectF& zone : Geometry::cornerZones(size, shown.cornerSize)) {
            if (zone.isEmpty()) continue;
            painter.drawPath(continuousRoundedRect(zone.translated(pad.topLeft()), Geometry::zoneCornerRadius));
        }

        const double travel = shown.highlight[index(Focus::travel)];
        // The ring's diameter follows maxTravel, and its fill grows more opaque as the travel
        // highlight rises.
        const double d = Geometry::ringDiameter(size.width(), shown.maxTravel);
        const QPointF c = pad.center();
        painter.setBrush(withOpacity(Theme::honey, Geometry::ringFillOpacity(travel), env));
        painter.drawEllipse(c, d / 2, d / 2);
        // The dashed border lies on the inside of the ring's edge.
        QPen dashed(Theme::honey.resolve(env), Geometry::ringLineWidth);
        // QPen dash lengths are in units of the pen width, so dividing by ringLineWidth makes each
        // dash and gap ringDash pixels long.
        dashed.setDashPattern(
            {Geometry::ringDash / Geometry::ringLineWidth, Geometry::ringDash / Geometry::ringLineWidth});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // Stroking at the radius less half the line width keeps the whole stroke within the
        // diameter d, so its outer edge meets the fill's edge.
        const double inner = d / 2 - Geometry::ringLineWidth / 2;
        painter.drawEllipse(c, inner, inner);

        // The finger dot with its honey glow.
        QPainterPath dot;
        // The finger dot stays at the pad's centre at a fixed size. Only the ring and zones follow
        // the settings.
        const double r = Geometry::fingerDiameter / 2;
        dot.addEllipse(c, r, r);
        paintShadow(painter, dot, ShadowStyle{withOpacity(Theme::honey, 0.6, env), 6, QPointF(0, 0)});
        painter.setPen(Qt::NoPen);
        painter.fillPath(dot, Qt::white);
    }

private:
    SensitivityPreview* preview_;
};

// One timing bar: its label in a 30-point column, then the track standing for 3 seconds.
class SensitivityPreview::Bar final : public QWidget {
public:
    Bar(SensitivityPreview* preview, QString label, Value value, Focus focus, QWidget* parent)
        : QWidget(parent), preview_(preview), label_(std::move(label)), value_(value), focus_(focus) {
        setObjectName("sensitivity.bar." + label_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The row takes the taller of the label line and the bar at full highlight, so it does not
        // resize as a bar thickens.
        const double text = QFontMetricsF(font()).height();
        return QSize(200, int(std::ceil(std::max(text, Geometry::barHeight(1)))));
    }
    // The track gets the width left after the label column and the spacing.
    double trackWidth() const { return width() - Geometry::barLabelWidth - Geometry::barSpacing; }

protected:
    void paintEvent(QPaintEvent*) override {
        const Shown shown = preview_->shown();
        const ColorEnvironment env = colorEnvironmentFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(labelFont());
        painter.setPen(Theme::ink.resolve(env));
        painter.drawText(QRectF(0, 0, Geometry::barLabelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);

        const double highlight = shown.highlight[index(focus_)];
        // Bar thickness follows the highlight, so the focused bar grows thicker.
        const double h = Geometry::barHeight(highlight);
        const QRectF track(Geometry::barLabelWidth + Geometry::barSpacing, (height() - h) / 2, trackWidth(), h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::cream.resolve(env));
        painter.drawPath(continuousCapsule(track));
        // Any value other than tap or gap reads holdDuration. The constructor only ever gives bars
        // these three kinds.
        const double seconds = value_ == tapValue   ? shown.maxTapDuration
                               : value_ == gapValue ? shown.multiTapInterval
                                                    : shown.holdDuration;
        // Geometry::barFillWidth maps the seconds onto the track's width.
        const QRectF fill(track.topLeft(), QSizeF(Geometry::barFillWidth(seconds, track.width()), h));
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, Theme::butter.resolve(env));
        gradient.setColorAt(1, Theme::honey.resolve(env));
        // This opacity affects only the fill, because the label and track are already drawn.
        painter.setOpacity(Geometry::barOpacity(highlight));
        painter.setBrush(gradient);
        painter.drawPath(continuousCapsule(fill));
    }

private:
    static QFont labelFont() { return Fonts::system(10.5, QFont::DemiBold); }
    SensitivityPreview* preview_;
    QString label_;
    Value value_;
    Focus focus_;
};

SensitivityPreview::SensitivityPreview(QWidget* parent) : GlassCard(14, 20, ThemeColor::clear(), parent) {
    setObjectName("sensitivity.preview");
    setFixedWidth(int(width));
    // The frame callbacks are wired before any value is set, so every later change repaints the
    // parts.
    for (auto& v : values_) v.setOnFrame([this] { repaintParts(); });
    for (auto& h : highlight_) h.setOnFrame([this] { repaintParts(); });

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new ThemedText("Preview", Fonts::system(12, QFont::DemiBold), Theme::inkMuted, content));
    // pad_ and bars_ are kept so that repaintParts can reach them. They are children of content.
    pad_ = new Pad(this, content);
    column->addWidget(pad_);

    auto* bars = new QVBoxLayout;
    bars->setSpacing(9);
    // Each row pairs a bar's label with the value it reads and the focus that highlights it.
    // bars_[i] follows this order.
    const std::array<std::tuple<const char*, Value, Focus>, 3> kinds{{
        {"Tap", tapValue, Focus::tap},
        {"Gap", gapValue, Focus::gap},
        {"Hold", holdValue, Focus::hold},
    }};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto [label, value, focus] = kinds[i];
        auto* bar = new Bar(this, label, value, focus, content);
        bar->setFont(Fonts::system(10.5, QFont::DemiBold));
        bars_[i] = bar;
        bars->addWidget(bar);
    }
    auto* axis = new QHBoxLayout;
    axis->setSpacing(0);
    const QFont axisFont = Fonts::system(9.5, QFont::Medium);
    axis->addWidget(new ThemedText("0s", axisFont, Theme::inkMuted, content));
    axis->addStretch(1);
    axis->addWidget(new ThemedText("1.5s", axisFont, Theme::inkMuted, content));
    axis->addStretch(1);
    axis->addWidget(new ThemedText("3s", axisFont, Theme::inkMuted, content));
    bars->addLayout(axis);
    column->addLayout(bars);
    addContent(content);

    // Stands at the defaults until the tab gives the stored values.
    values_[tapValue].setValue(config_.maxTapDuration);
    values_[gapValue].setValue(config_.multiTapInterval);
    values_[holdValue].setValue(config_.holdDuration);
    values_[travelValue].setValue(config_.maxTravel);
    values_[cornerValue].setValue(config_.cornerSize);
}

SensitivityPreview::~SensitivityPreview() = default;

void SensitivityPreview::setConfig(const RecognizerConfig& config) {
    // An equal config returns early, so repeated calls from the tab do not restart springs
    // mid-flight.
    if (config == config_) return;
    config_ = config;
    const Animation wobble = Animation::spring(Theme::wobble);
    glide(values_[tapValue], config_.maxTapDuration, wobble);
    glide(values_[gapValue], config_.multiTapInterval, wobble);
    glide(values_[holdValue], config_.holdDuration, wobble);
    glide(values_[travelValue], config_.maxTravel, wobble);
    glide(values_[cornerValue], config_.cornerSize, wobble);
}

void SensitivityPreview::setFocus(std::optional<Focus> focus) {
    if (focus == focus_) return;
    focus_ = focus;
    const Animation snappy = Animation::spring(Theme::snappy);
    const bool still = Display::reduceMotion();
    for (std::size_t i = 0; i < highlight_.size(); ++i) {
        // Example: a travel focus gives its own index the target 1 and every other index 0. No
        // focus gives every index 0.
        const double target = focus_ && index(*focus_) == i ? 1 : 0;
        // Comparing against the target rather than the current value leaves springs already
        // heading there undisturbed.
        if (highlight_[i].target() == target) continue;
        if (still)
            highlight_[i].setValue(target);
        else
            highlight_[i].animateTo(target, snappy);
    }
}

// Reads every animated value at its current frame, so the pad and the bars paint one consistent
// moment.
SensitivityPreview::Shown SensitivityPreview::shown() const {
    Shown s;
    s.maxTapDuration = values_[tapValue].value();
    s.multiTapInterval = values_[gapValue].value();
    s.holdDuration = values_[holdValue].value();
    s.maxTravel = values_[travelValue].value();
    s.cornerSize = values_[cornerValue].value();
    for (std::size_t i = 0; i < highlight_.size(); ++i) s.highlight[i] = highlight_[i].value();
    return s;
}

void SensitivityPreview::repaintParts() {
    // The null checks cover frames that could arrive before the pad and bars exist, since the
    // callbacks are wired first.
    if (pad_) pad_->update();
    for (QWidget* bar : bars_)
        if (bar) bar->update();
}

}  // namespace velorin
