/*
 * Implements the rainbow palette lookups, the subpixel grain, the wavy outline of the rainbow
 * liquid and the layered capsule glass. Geometry comes from functions that paint nothing
 * (pixelGrainStripes, waveTopPath, bandsRect); the painters then fill those shapes.
 * paintPixelGrain screens stripes onto what lies below, RainbowLiquid::paint clips the banded fill
 * to the wave outline, and paintRainbowGlass stacks material, veil, grain, sheen and rim on one
 * capsule path. RainbowLiquid keeps a level and a clock time that tick advances only while the
 * wave runs, and the phase is derived from that time.
 */
#include "Velorin/Design/Effects/Rainbow.h"

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velorin {

namespace {
// A modulo that stays in 0…count−1 for negative indexes as well, since % keeps the dividend's
// sign: wrap(-1, 6) = ((-1 % 6) + 6) % 6 = 5 and wrap(7, 6) = 1. count must not be 0.
int wrap(int index, int count) { return ((index % count) + count) % count; }

// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double referenceDateUnixSeconds = 978307200.0;

constexpr int wavePoints = 24;              // segments across the width
constexpr double wavePeriods = 2.2;         // sine periods across the width
constexpr double minimumBandsLevel = 0.01;  // so an empty liquid still has a frame
}  // namespace

ThemeColor Rainbow::color(int index) { return ThemeColor::plain(colors[std::size_t(wrap(index, 6))]); }
ThemeColor Rainbow::subpixel(int index) { return ThemeColor::plain(rgb[std::size_t(wrap(index, 3))]); }

LinearFill Rainbow::bands() {
    std::vector<ThemeColor> six;
    for (int i = 0; i < 6; ++i) six.push_back(color(i));
    return LinearFill{hardBands(six), UnitPoint::top(), UnitPoint::bottom()};
}

std::vector<GrainStripe> pixelGrainStripes(const QSizeF& size) {
    std::vector<GrainStripe> stripes;
    // Written as !(width > 0) so that a NaN width is rejected along with zero and negative ones.
    if (!(size.width() > 0)) return stripes;
    // For example, width 10 gives triples at x = 0, 4 and 8, so nine stripes; the last one starts
    // at 10 and ends at 10.8, past the width.
    for (double x = 0; x < size.width(); x += grainPitch) {
        for (int i = 0; i < 3; ++i) stripes.push_back({QRectF(x + i, 0, grainStripeWidth, size.height()), i});
    }
    return stripes;
}

void paintPixelGrain(QPainter& painter, const QRectF& rect, double strength) {
    // A zero, negative or NaN strength draws nothing; a strength above 1 is clamped to full
    // opacity below.
    if (!(strength > 0)) return;
    painter.save();
    // Screen mode can only lighten, so each stripe adds its channel's light to whatever was
    // painted below.
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.setPen(Qt::NoPen);
    QColor channel[3];
    for (int i = 0; i < 3; ++i) {
        Rgba c = Rainbow::rgb[std::size_t(i)];
        c.alpha = std::clamp(strength, 0.0, 1.0);
        channel[i] = c.toQColor();
    }
    for (const GrainStripe& s : pixelGrainStripes(rect.size()))
        painter.fillRect(s.rect.translated(rect.topLeft()), channel[s.channel]);
    painter.restore();
}

QPainterPath waveTopPath(const QRectF& rect, double level, double phase, double amplitude) {
    QPainterPath path;
    // The level counts up from the bottom. For example, a rect from y 0 to 100 with level 0.3
    // gives top = 100 − 30 = 70; level 0 puts the top on the bottom edge.
    const double top = rect.bottom() - level * rect.height();
    path.moveTo(rect.left(), rect.bottom());
    // The loop includes both ends, so it makes wavePoints + 1 points, from the left edge to the
    // right edge.
    for (int i = 0; i <= wavePoints; ++i) {
        const double share = double(i) / wavePoints;
        // Each point sits at the level's top, offset by up to ±amplitude; phase slides the whole
        // wave sideways.
        path.lineTo(rect.left() + rect.width() * share,
                    top + amplitude * std::sin(phase + wavePeriods * std::numbers::pi * share));
    }
    // Going down the right edge and closing along the bottom puts everything under the wave inside
    // the path.
    path.lineTo(rect.right(), rect.bottom());
    path.closeSubpath();
    return path;
}

double secondsSinceReferenceDate(Date date) { return secondsSince1970(date) - referenceDateUnixSeconds; }

RainbowLiquid::RainbowLiquid(double level, double now) : level_(level), time_(now) {}

void RainbowLiquid::tick(double now) {
    // While stopped, time_ is kept, so the phase stands still; the next running tick jumps
    // straight to the phase of `now`.
    if (isRunning()) time_ = now;
}

// Reduced to one turn before it goes into the sine, so the large clock value never enters std::sin
// directly.
double RainbowLiquid::phase() const { return std::fmod(phaseRate * time_, 2 * std::numbers::pi); }

double RainbowLiquid::amplitude() const { return level_ >= 1 ? 0 : waveAmplitude; }

QRectF RainbowLiquid::bandsRect(const QSizeF& size) const {
    // The extra troughAllowance lets the bands reach above the crests, which rise up to
    // waveAmplitude (2.5) over the top. For example, level 0.5 at height 100 gives 53 points,
    // starting at y 47; level 0 still gives 0.01 × 100 + 3 = 4.
    const double height = std::clamp(level_, minimumBandsLevel, 1.0) * size.height() + troughAllowance;
    return QRectF(0, size.height() - height, size.width(), height);
}

QPainterPath RainbowLiquid::outline(const QSizeF& size) const {
    // Built at the origin, because paint translates the painter to the rect's corner first.
    return waveTopPath(QRectF(QPointF(0, 0), size), level_, phase(), amplitude());
}

void RainbowLiquid::paint(QPainter& painter, const QRectF& rect, const ColorEnvironment& environment) const {
    painter.save();
    painter.translate(rect.topLeft());
    const QRectF bands = bandsRect(rect.size());
    // IntersectClip keeps any clip the caller already set.
    painter.setClipPath(outline(rect.size()), Qt::IntersectClip);
    painter.fillRect(bands, brush(Rainbow::bands(), bands, environment));
    painter.restore();
}

namespace {
constexpr double darkGrainShare = 0.35;
}

void paintRainbowGlass(QPainter& painter, const QRectF& rect, bool dark, bool solid,
                       const ColorEnvironment& environment) {
    // One capsule path serves the material, the veil and the clip.
    const QPainterPath capsule = continuousCapsule(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule, ultraThinMaterial.resolve(environment));
    // The dark glass gets a black veil at 0.28; the light one gets warm white at 0.9 when solid,
    // otherwise 0.32.
    const ThemeColor veil = dark ? ThemeColor::plain(0x000000, 0.28) : Theme::warmWhite.opacity(solid ? 0.9 : 0.32);
    painter.fillPath(capsule, veil.resolve(environment));

    painter.save();
    // The inner save confines this clip, and the composition mode set below, to grain and sheen,
    // so the rim stroke is drawn normally. For example, solid glass in a dark environment gets
    // grain at 0.06 × 0.35 = 0.021.
    painter.setClipPath(capsule, Qt::IntersectClip);
    // Screened onto a dark glass the stripes stand out far more than on a
    // light one: there they are kept faint.
    paintPixelGrain(painter, rect, (solid ? 0.06 : 0.12) * (environment.isDark() ? darkGrainShare : 1.0));
    // A sheen from the top down to the middle.
    QLinearGradient sheen(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.45f));
    sheen.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.fillRect(rect, sheen);
    painter.restore();

    // The rim: a 1-point stroke inside the edge, rim colour at the top to faint ink at the bottom.
    QLinearGradient rimFill(rect.topLeft(), rect.bottomLeft());
    rimFill.setColorAt(0, Theme::rim.resolve(environment));
    rimFill.setColorAt(1, Theme::inkFaint.resolve(environment));
    painter.setPen(QPen(QBrush(rimFill), 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a point so that the 1-point pen, which is centred on the path, stays inside
    // the rect.
    painter.drawPath(continuousCapsule(rect.adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.restore();
}

ShadowStyle rainbowGlassShadow(const ColorEnvironment& environment) {
    return {Theme::shadow.opacity(0.18).resolve(environment), 8, QPointF(0, 4)};
}

}  // namespace velorin
