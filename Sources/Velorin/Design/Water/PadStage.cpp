/*
 * Builds the live pad from stacked children: the floor painted by the pad itself, a water layer,
 * an overlay with the zones and rim, and a finger-count chip. update() passes input to the water
 * and animates lit_ when fingers appear or go; each animation frame recolours the chip. Resizes
 * lay the water and overlay over padRect() again and refresh the shadow, which reads its shape and
 * style through callbacks.
 */
#include "Velorin/Design/Water/PadStage.h"

#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Design/Water/WaterPicture.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace velorin {

// The corner zones and the rim, painted over the water (a sibling above it).
class PadStage::Overlay final : public QWidget {
public:
    // Mouse events pass through and no focus is taken, so the overlay never intercepts input.
    explicit Overlay(PadStage* pad) : QWidget(pad), pad_(pad) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Its geometry equals the pad rectangle, so rect() is the pad in local coordinates.
    void paintEvent(QPaintEvent*) override {
        const ColorEnvironment env = colorEnvironmentFor(this);
        const QRectF pad(rect());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pad_->zones_.paint(painter, pad, env);
        // The rim, on the inside of the edge.
        const double half = rimWidth / 2;
        painter.setPen(QPen(Theme::rim.resolve(env), rimWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the rim width, so the whole stroke stays inside the pad's rounded edge.
        painter.drawPath(continuousRoundedRect(pad.adjusted(half, half, -half, -half), cornerRadius - half));
    }

private:
    PadStage* pad_;
};

PadStage::PadStage(QWidget* parent, std::function<double()> clock)
    : PadStage(parent, WaterLayer::surfaceFormat(), std::move(clock)) {}

PadStage::PadStage(QWidget* parent, const QSurfaceFormat& format, std::function<double()> clock)
    : QWidget(parent),
      lit_(0),
      shadow_(
          this, [this] { return shape(); },
          [this] {
              const ColorEnvironment env = colorEnvironmentFor(this);
              // Resolved on every call, so the shadow follows the current colour environment.
              return ShadowStyle{Theme::shadow.opacity(shadowOpacity).resolve(env), shadowRadius, shadowOffset};
          }),
      display_([this] {
          // Redoes everything drawn with resolved colours: the chip, the floor, the overlay and
          // the shadow.
          refreshChip();
          QWidget::update();
          overlay_->update();
          shadow_.refresh();
      }) {
    setObjectName("padStage");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets layouts give the pad a height that keeps its ratio.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Back to front: the water, the zones and rim, the chip.
    water_ = new WaterLayer(this, WaterLayer::Clipped{cornerRadius}, format, std::move(clock));
    // Sibling widgets created later stack above earlier ones, so the overlay covers the water and
    // the chip covers both.
    overlay_ = new Overlay(this);
    chip_ = new Chip(this);
    chip_->setObjectName("fingerChip");
    chip_->setSystemImage(std::string(chipSymbol));
    chip_->move(int(chipInset), int(chipInset));
    // Each animation frame recolours the chip, so its tint follows the spring.
    lit_.setOnFrame([this] { refreshChip(); });
    refreshChip();
    layoutLayers();
}

PadStage::~PadStage() = default;

// 1 gives "1 finger"; 0, 2 and any other count take the plural.
std::string PadStage::fingerText(int count) { return std::to_string(count) + (count == 1 ? " finger" : " fingers"); }

void PadStage::update(const WaterInput& input) {
    // Unchanged input does no work.
    if (input == input_) return;
    const int before = fingers();
    input_ = input;
    water_->update(input_);
    if (fingers() != before) {
        // The target only moves between 0 and 1. Going from 2 to 3 fingers keeps target 1, so no
        // new animation starts, but the chip's text is still refreshed.
        const double lit = fingers() > 0 ? 1 : 0;
        if (lit != lit_.target()) lit_.animateTo(lit, Animation::spring(Theme::snappy));
        refreshChip();
    }
}

void PadStage::setCornerSize(double size) {
    // NaN never equals itself, so two NaNs are checked separately to avoid a needless repaint.
    if (size == zones_.size || (std::isnan(size) && std::isnan(zones_.size))) return;
    zones_.size = size;
    overlay_->update();
}

void PadStage::refreshChip() {
    const ColorEnvironment env = colorEnvironmentFor(this);
    const double t = lit_.value();
    // The spring overshoots its ends; `blended` keeps the fraction, and so every channel, within 0…1.
    const Rgba idleTint = Theme::warmWhite.opacity(0.7).resolveRgba(env);
    const Rgba litTint = Rainbow::colors[2];
    const Rgba idleText = Theme::ink.resolveRgba(env);
    const Rgba litText = Theme::onAccent.resolveRgba(env);
    chip_->setText(QString::fromStdString(fingerText(fingers())));
    chip_->setTint(ThemeColor::plain(blended(idleTint, t, litTint)));
    chip_->setForeground(ThemeColor::plain(blended(idleText, t, litText)));
    // The chip's size follows its text, so "1 finger" and "10 fingers" get different widths.
    chip_->resize(chip_->sizeHint());
}

QSizeF PadStage::fittedSize(const QSizeF& offered) {
    // Offered 800 by 400: min(800, 560, 640) gives 560 by 350. Offered 300 by 150: min(300, 560,
    // 240) gives 240 by 150. Negative results clamp to 0.
    const double w = std::max(0.0, std::min({offered.width(), maxWidth, offered.height() * aspectRatio}));
    return {w, w / aspectRatio};
}

QRectF PadStage::padRect() const { return QRectF(QPointF(0, 0), fittedSize(QSizeF(size()))); }

QPainterPath PadStage::shape() const {
    const QRectF pad = padRect();
    // An empty pad yields an empty path.
    if (pad.isEmpty()) return {};
    return continuousRoundedRect(pad, cornerRadius);
}

void PadStage::drawFrame() {
    // Does nothing while the water layer has no picture.
    if (WaterPicture* picture = water_->picture()) picture->drawFrame();
}

int PadStage::heightForWidth(int width) const {
    // A width of 400 gives 250; widths above 560 are capped first, giving 350.
    return int(std::lround(std::min(double(width), maxWidth) / aspectRatio));
}

QSize PadStage::sizeHint() const { return QSize(int(maxWidth), heightForWidth(int(maxWidth))); }

QSize PadStage::minimumSizeHint() const { return QSize(160, 100); }

void PadStage::layoutLayers() {
    // The water and the overlay share the pad's rectangle, while the chip keeps its fixed inset.
    const QRect pad = padRect().toRect();
    water_->setGeometry(pad);
    overlay_->setGeometry(pad);
    // The pad's shape may have changed, so the shadow is recomputed.
    shadow_.refresh();
}

void PadStage::paintEvent(QPaintEvent*) {
    // The floor beneath the water: all that shows where no water can be drawn.
    const QRectF pad = padRect();
    // Nothing is painted while the pad has no area.
    if (pad.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::milk.resolve(colorEnvironmentFor(this)));
    painter.drawPath(continuousRoundedRect(pad, cornerRadius));
}

void PadStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

void PadStage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shadow_.refresh();
}

}  // namespace velorin
