/*
 * Renders text inside soft halos so it stays readable over the water, both for painted text and
 * for whole widgets. Each halo blurs the image built so far and is laid beneath it, so halos stack
 * outward and their reaches add up. HaloText keeps finished images in one process-wide cache,
 * keyed by everything that affects the pixels. ReadableOnWaterEffect keeps its own last result and
 * redoes it only when the rendering, the halo colour or the pixel ratio changes.
 */
#include "Velorin/Design/Water/ReadableOnWater.h"

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Blur.h"
#include "Velorin/Design/Theme.h"

#include <QCache>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// Rendered texts with their halos, cost in kilobytes.
QCache<QString, QImage>& textCache() {
    // Costs are in kilobytes, so the cache holds about 8 MB before evicting.
    static QCache<QString, QImage> cache(8 * 1024);
    return cache;
}

QString textKey(const QString& text, const QFont& font, const QSizeF& size, int flags, const QColor& color,
                const QColor& halo, double dpr, Halos halos) {
    // Sizes are rounded to quarter points, so widths of 100.1 and 100.0 share an entry; the
    // colours go in as hex with their alpha.
    QString key = QStringLiteral("%1\x1f%2\x1f%3x%4\x1f%5\x1f%6\x1f%7\x1f%8")
                      .arg(text, font.key())
                      .arg(std::round(size.width() * 4) / 4)
                      .arg(std::round(size.height() * 4) / 4)
                      .arg(flags)
                      .arg(color.rgba(), 0, 16)
                      .arg(halo.rgba(), 0, 16)
                      .arg(dpr);
    // Each halo's radius, opacity and spread are appended, so different halo lists get different
    // keys.
    for (const Halo& h : halos) key += QStringLiteral("\x1f%1/%2/%3").arg(h.radius).arg(h.opacity).arg(h.spread);
    return key;
}

// Multiplies an Alpha8 coverage by `gain`, clamped to full coverage.
void spreadCoverage(QImage& coverage, double gain) {
    for (int y = 0; y < coverage.height(); ++y) {
        uchar* line = coverage.scanLine(y);
        // Reads one byte per pixel. A gain of 2 turns 100 into 200, and 200 into 255 after
        // clamping.
        for (int x = 0; x < coverage.width(); ++x) line[x] = uchar(std::min(255.0, std::round(line[x] * gain)));
    }
}

}  // namespace

int haloMargin(Halos halos) {
    double reach = 0;
    // Summed because each halo blurs the previous result, so its reach extends past the earlier
    // halos.
    for (const Halo& h : halos) reach += blurReach(h.radius);
    return int(std::ceil(reach));
}

QImage withHalos(const QImage& image, const QColor& haloColor, Halos halos) {
    const double dpr = image.devicePixelRatio();
    QImage layered = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    layered.setDevicePixelRatio(dpr);
    for (const Halo& halo : halos) {
        QColor c = haloColor;
        c.setAlphaF(float(c.alphaF() * halo.opacity));
        // Radii are in points, so the blur sigma is scaled by the pixel ratio.
        QImage coverage = blurredAlpha(layered, blurSigma(halo.radius) * dpr);
        if (halo.spread != 1) spreadCoverage(coverage, halo.spread);
        QImage next = tinted(coverage, c);
        // With a ratio of 1 on both images, drawing at the origin maps pixel to pixel.
        next.setDevicePixelRatio(1);
        QImage top = layered;
        top.setDevicePixelRatio(1);
        {
            QPainter p(&next);
            // The image so far goes over the new halo, so the text stays on top.
            p.drawImage(0, 0, top);
        }
        next.setDevicePixelRatio(dpr);
        layered = next;
    }
    return layered;
}

QImage HaloText::image(const QString& text, const QFont& font, const QSizeF& size, int flags, const QColor& color,
                       const QColor& haloColor, double devicePixelRatio, Halos halos) {
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QString key = textKey(text, font, size, flags, color, haloColor, dpr, halos);
    // A cache hit returns a copy of the cached image.
    if (QImage* cached = textCache().object(key)) return *cached;

    const int margin = haloMargin(halos);
    // Grown by the margin on each side so the outermost halo isn't clipped.
    const QSizeF logical(size.width() + 2 * margin, size.height() + 2 * margin);
    QImage canvas(QSize(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr))),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(QPointF(margin, margin), size), flags, text);
    }
    QImage result = withHalos(canvas, haloColor, halos);
    // The cache takes ownership of the new copy; the cost is at least 1, so tiny images still
    // count.
    textCache().insert(key, new QImage(result), std::max<qsizetype>(1, result.sizeInBytes() / 1024));
    return result;
}

void HaloText::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QFont& font,
                    const QColor& color, const ColorEnvironment& environment) {
    // Uses halos in the floor colour with the default halo list.
    draw(painter, rect, flags, text, font, color, Theme::milk.resolve(environment), readableOnWaterHalos);
}

void HaloText::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QFont& font,
                    const QColor& color, const QColor& haloColor, Halos halos) {
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage img = image(text, font, rect.size(), flags, color, haloColor, dpr, halos);
    const int margin = haloMargin(halos);
    // Offset back by the margin, so the text itself lands at rect.
    painter.drawImage(rect.topLeft() - QPointF(margin, margin), img);
}

int HaloText::cachedCount() { return int(textCache().count()); }
void HaloText::clearCache() { textCache().clear(); }

ReadableOnWaterEffect::ReadableOnWaterEffect(QObject* parent) : QGraphicsEffect(parent) {}

QRectF ReadableOnWaterEffect::boundingRectFor(const QRectF& rect) const {
    // Widens the effect's bounds so halos reaching past the widget are painted.
    const int m = haloMargin();
    return rect.adjusted(-m, -m, m, m);
}

void ReadableOnWaterEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull()) return;
    QWidget* widget = qobject_cast<QWidget*>(parent());
    const QColor halo = Theme::milk.resolve(colorEnvironmentFor(widget));
    // Device coordinates: the halos' radii are in points, so blur by the device's pixel density.
    QImage image = source.toImage();
    // Giving the image the device's ratio makes withHalos blur in device pixels.
    image.setDevicePixelRatio(painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    // Comparing images compares their pixels, so an unchanged rendering reuses the last result.
    if (cached_.isNull() || halo.rgba() != haloKey_ || image.devicePixelRatio() != source_.devicePixelRatio() ||
        image != source_) {
        cached_ = withHalos(image, halo);
        cached_.setDevicePixelRatio(1);
        source_ = image;
        haloKey_ = halo.rgba();
    }
    painter->save();
    // The source and its offset are in device coordinates, so the world transform is cleared
    // before drawing.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, cached_);
    painter->restore();
}

}  // namespace velorin
