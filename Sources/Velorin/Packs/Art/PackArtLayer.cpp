/*
 * Renders a pack's pictures into a strip and paints it behind a card, cross-fading between a dim,
 * greyer idle look and a brighter, more saturated active look. renderUnsaturated lays the pictures
 * out with PackArtLayout, feathers the overlapping ones, blurs the whole strip and fades it
 * towards its left edge. paint keeps two saturated copies of that strip for one size and pixel
 * ratio, and draws both, weighted by activeness. setActive starts a switch by recording the
 * starting look and time and listening to the frame clock, whose ticks call frame to repaint until
 * switchSeconds have passed.
 */
#include "Velorin/Packs/Art/PackArtLayer.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/Blur.h"
#include "Velorin/Packs/Art/PackArtLayout.h"

namespace velorin {

namespace {

// The picture scaled to fill `frame` (keeping its aspect ratio), centred.
QRectF filling(const QImage& image, const QRectF& frame) {
    // The larger of the two ratios makes the picture cover both axes and crop the other: a 400×200
    // picture in a 100×100 frame gets max(0.25, 0.5) = 0.5, so it is drawn 200×100 and overhangs
    // 50 points on each side.
    const double scale = std::max(frame.width() / image.width(), frame.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    return QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
                  size.height());
}

// A separable Gaussian over premultiplied ARGB; outside the image is clear.
QImage blurred(const QImage& source, double sigma) {
    // A zero or negative sigma returns the source as it is, in whatever format it came.
    if (sigma <= 0) return source;
    // The kernel reaches three sigmas each way and is never narrower than one pixel: sigma 3 gives
    // radius 9 and 19 taps.
    const int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<double> kernel(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[std::size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    // The taps sum to one, so flat colour stays flat inside the image. Near the borders, taps that
    // fall outside are skipped without renormalising, which thins the edge towards clear.
    for (double& k : kernel) k /= sum;

    const int w = source.width();
    const int h = source.height();
    // The horizontal pass is kept in doubles, four per pixel in the order alpha, red, green, blue,
    // so values are rounded only once, at the end of the vertical pass.
    std::vector<double> pass(std::size_t(w) * std::size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        // Reading scan lines as QRgb relies on 32-bit pixels; renderUnsaturated passes its
        // premultiplied ARGB strip.
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const int sx = x + i;
                if (sx < 0 || sx >= w) continue;
                const QRgb p = line[sx];
                const double k = kernel[std::size_t(i + radius)];
                acc[0] += k * qAlpha(p);
                acc[1] += k * qRed(p);
                acc[2] += k * qGreen(p);
                acc[3] += k * qBlue(p);
            }
            std::copy(acc, acc + 4, pass.begin() + (std::ptrdiff_t(y) * w + x) * 4);
        }
    }
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const int sy = y + i;
                if (sy < 0 || sy >= h) continue;
                const double k = kernel[std::size_t(i + radius)];
                const double* p = &pass[(std::size_t(sy) * std::size_t(w) + std::size_t(x)) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += k * p[c];
            }
            // Each colour channel is clamped to the rounded alpha, so the premultiplied rule (no
            // channel above alpha) still holds after rounding.
            const int a = std::clamp(int(std::lround(acc[0])), 0, 255);
            auto channel = [a](double v) { return std::clamp(int(std::lround(v)), 0, a); };
            line[x] = qRgba(channel(acc[1]), channel(acc[2]), channel(acc[3]), a);
        }
    }
    return out;
}

// Moves each pixel's colour away from (or towards) its grey by `amount`.
void saturate(QImage& image, double amount) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Fully clear pixels are skipped, because their premultiplied channels must stay zero.
            if (a == 0) continue;
            // Rec. 709 luma weights. For (200, 100, 100) at alpha 255, grey is 121.26. With amount
            // 0.35, red becomes 121.26 + 0.35·78.74 ≈ 149 and green ≈ 114. Amount 1 leaves the
            // pixel as it is, and amounts above 1 push it away from grey.
            const double grey = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            auto channel = [&](int v) { return std::clamp(int(std::lround(grey + amount * (v - grey))), 0, a); };
            line[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), a);
        }
    }
}

}  // namespace

// moving_ starts false, so activeness reports the initial look with no animation until the first
// setActive.
PackArtLayer::PackArtLayer(std::vector<QImage> images, bool active, std::function<void()> repaint)
    : images_(std::move(images)), active_(active), repaint_(std::move(repaint)), from_(active ? 1 : 0) {}

PackArtLayer::~PackArtLayer() { stopListening(); }

void PackArtLayer::setActive(bool active) {
    if (active == active_) return;
    // The start time comes from the clock already being listened to, if any, so the time base
    // matches the ticks that later end the switch.
    const double now = clock_ ? clock_->now() : FrameClock::current().now();
    // Read before active_ flips: a switch reversed midway starts from where the look stands
    // instead of jumping.
    const double current = activeness();
    active_ = active;
    // With instant motion, any running switch is dropped and the look lands on its target at once.
    if (Motion::instant()) {
        stopListening();
        moving_ = false;
        from_ = active ? 1 : 0;
    } else {
        from_ = current;
        start_ = now;
        moving_ = true;
        // Only one listener is added. A new switch during a running one reuses it and just
        // restarts the timing from the current look.
        if (!clock_) {
            clock_ = &FrameClock::current();
            token_ = clock_->addListener([this](double t) { frame(t); });
        }
    }
    if (repaint_) repaint_();
}

double PackArtLayer::activeness() const {
    const double target = active_ ? 1 : 0;
    if (!moving_ || !clock_) return target;
    // At 0.3 s into a 0.6 s switch from 0 to 1, the fraction is 0.5; the symmetric curve gives
    // 0.5, so the look is halfway.
    const double fraction = (clock_->now() - start_) / PackArtLayout::switchSeconds;
    if (fraction >= 1) return target;
    return from_ + (target - from_) * PackArtLayout::easeInOut(fraction);
}

// Goes from 0.14 when idle to 0.3 when active: at activeness 0.5 it is 0.22.
double PackArtLayer::opacity() const {
    const double p = activeness();
    return PackArtLayout::idleOpacity + (PackArtLayout::activeOpacity - PackArtLayout::idleOpacity) * p;
}

// Goes from 0.35 to 1.15 in the same way: 0.75 at activeness 0.5.
double PackArtLayer::saturation() const {
    const double p = activeness();
    return PackArtLayout::idleSaturation + (PackArtLayout::activeSaturation - PackArtLayout::idleSaturation) * p;
}

// Ticks arrive only while listening. Once the switch has run its length, the listener is removed,
// but one last repaint still draws the final look.
void PackArtLayer::frame(double now) {
    if (now - start_ >= PackArtLayout::switchSeconds) {
        moving_ = false;
        stopListening();
    }
    if (repaint_) repaint_();
}

// Returns early when not listening, so both the destructor and the instant path can call it.
void PackArtLayer::stopListening() {
    if (!clock_) return;
    clock_->removeListener(token_);
    clock_ = nullptr;
}

// A single look at one saturation, without the per-size cache that paint keeps.
QImage PackArtLayer::render(const std::vector<QImage>& images, QSize size, double devicePixelRatio, double saturation) {
    QImage strip = renderUnsaturated(images, size, devicePixelRatio);
    saturate(strip, saturation);
    return strip;
}

QImage PackArtLayer::renderUnsaturated(const std::vector<QImage>& images, QSize size, double devicePixelRatio) {
    // Pixel sizes round up so the strip covers fractional edges: 301×80 points at ratio 1.5
    // becomes 452×120 pixels.
    const QSize pixels(int(std::ceil(size.width() * devicePixelRatio)),
                       int(std::ceil(size.height() * devicePixelRatio)));
    QImage strip(pixels, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(devicePixelRatio);
    strip.fill(Qt::transparent);
    // With no pictures or an empty size, the result is a fully transparent strip of that size.
    if (images.empty() || size.isEmpty()) return strip;

    const double width = size.width();
    const double height = size.height();
    // One frame per picture, in the pictures' order.
    const auto frames = PackArtLayout::frames(int(images.size()), width);
    {
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const auto& f = frames[i];
            const QRectF frame(f.x, 0, f.width, height);
            // Only a lone picture fades neither way. It is drawn straight into the strip, clipped
            // to its frame.
            if (!f.fadesIn && !f.fadesOut) {
                painter.save();
                painter.setClipRect(frame);
                painter.drawImage(filling(images[i], frame), images[i]);
                painter.restore();
                continue;
            }
            // Each picture is feathered on its own, then laid over the earlier ones.
            const QSize layerPixels(int(std::ceil(f.width * devicePixelRatio)), pixels.height());
            // Each feathered picture gets its own layer, so the DestinationIn mask fades only that
            // picture and not those already painted beneath it.
            QImage layer(layerPixels, QImage::Format_ARGB32_Premultiplied);
            layer.setDevicePixelRatio(devicePixelRatio);
            layer.fill(Qt::transparent);
            {
                QPainter lp(&layer);
                lp.setRenderHint(QPainter::SmoothPixmapTransform);
                const QRectF local(0, 0, f.width, height);
                lp.drawImage(filling(images[i], local), images[i]);
                // Horizontal alpha mask: it rises from clear over the first 18% of the width, is
                // opaque to 82%, then falls to clear. A side that does not fade is black, so it
                // stays opaque.
                QLinearGradient feather(local.topLeft(), local.topRight());
                feather.setColorAt(0, f.fadesIn ? Qt::transparent : Qt::black);
                feather.setColorAt(PackArtLayout::featherStart, Qt::black);
                feather.setColorAt(PackArtLayout::featherEnd, Qt::black);
                feather.setColorAt(1, f.fadesOut ? Qt::transparent : Qt::black);
                lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                lp.fillRect(local, feather);
            }
            // Later pictures start 20 points before their slot, so each faded-in edge lies over
            // the previous picture's faded-out edge.
            painter.drawImage(QPointF(f.x, 0), layer);
        }
    }
    // The radius is in points but the blur runs on device pixels, so sigma is multiplied by the
    // pixel ratio.
    strip = blurred(strip, blurSigma(PackArtLayout::blurRadius) * devicePixelRatio);
    {
        QPainter painter(&strip);
        // A mask in points: 0.45 alpha at x = 0, rising linearly to full at 60% of the width. At
        // 30% of the width it is 0.725.
        QLinearGradient fade(QPointF(0, 0), QPointF(width, 0));
        QColor leading(Qt::black);
        leading.setAlphaF(float(PackArtLayout::leadingStrength));
        fade.setColorAt(0, leading);
        fade.setColorAt(PackArtLayout::fullFrom, Qt::black);
        fade.setColorAt(1, Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(QRectF(0, 0, width, height), fade);
    }
    return strip;
}

void PackArtLayer::paint(QPainter& painter, const QRectF& rect) {
    // With no pictures or an empty rect, nothing is drawn and the cache is left as it was.
    if (images_.empty() || rect.isEmpty()) return;
    const QSize size = rect.size().toSize();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Re-renders only when the rounded size or the pixel ratio changes. The pictures are fixed at
    // construction, so switching looks never repeats the blur.
    if (size != cachedSize_ || ratio != cachedRatio_) {
        const QImage strip = renderUnsaturated(images_, size, ratio);
        // Each look is saturated in place on its own copy of the shared unsaturated strip.
        idleStrip_ = strip.copy();
        saturate(idleStrip_, PackArtLayout::idleSaturation);
        activeStrip_ = strip.copy();
        saturate(activeStrip_, PackArtLayout::activeSaturation);
        cachedSize_ = size;
        cachedRatio_ = ratio;
    }
    // Cross-fade: the idle strip is weighted o·(1−p) and the active strip o·p. At p = 0.5 and o =
    // 0.22, each is drawn at 0.11 times the painter's existing opacity.
    const double p = activeness();
    const double o = opacity();
    painter.save();
    // A settled layer (p exactly 0 or 1) draws only one strip.
    if (p < 1) {
        painter.setOpacity(painter.opacity() * o * (1 - p));
        painter.drawImage(rect.topLeft(), idleStrip_);
        // Restoring and saving again makes the active strip's opacity start from the painter's
        // original value, not from the idle one already multiplied in.
        painter.restore();
        painter.save();
    }
    if (p > 0) {
        painter.setOpacity(painter.opacity() * o * p);
        painter.drawImage(rect.topLeft(), activeStrip_);
    }
    painter.restore();
}

}  // namespace velorin
