/*
 * Paints soft shadows of paths. paintShadow renders the shape's coverage with room for the blur,
 * blurs it, caches the mask by shape, radius and density, then tints it and draws it at the
 * offset. shadowMargins gives the room needed around a shape for that blur.
 */
#include "Velorin/Design/Paint/Shadow.h"

#include "Velorin/Design/Paint/Blur.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// Blurred masks kept for reuse, by shape, radius and pixel density (cost in kilobytes).
QCache<QString, QImage>& maskCache() {
    // A cost limit of 16 × 1024 kilobytes caps the cache at about 16 MB.
    static QCache<QString, QImage> cache(16 * 1024);
    return cache;
}

QString maskKey(const QPainterPath& shape, double radius, double dpr) {
    const QRectF bounds = shape.boundingRect();
    QString key = QStringLiteral("%1:%2:%3:").arg(radius).arg(dpr).arg(int(shape.fillRule()));
    key.reserve(key.size() + shape.elementCount() * 16);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        key += QStringLiteral("%1,%2,%3;")
                   .arg(int(e.type))
                   .arg(std::round((e.x - bounds.x()) * 100) / 100)
                   .arg(std::round((e.y - bounds.y()) * 100) / 100);
    }
    return key;
}

}  // namespace

QMargins shadowMargins(double radius, QPointF offset) {
    const double reach = blurReach(radius);
    // The epsilon stops float noise such as 6.0000000001 from adding a pixel, and negative sides
    // become 0. Radius 4 with offset (0, 2) gives 6, 4, 6, 8.
    auto side = [](double v) { return std::max(0, int(std::ceil(v - 1e-9))); };
    return QMargins(side(reach - offset.x()), side(reach - offset.y()), side(reach + offset.x()),
                    side(reach + offset.y()));
}

QMargins shadowMargins(const ShadowStyle& shadow) { return shadowMargins(shadow.radius, shadow.offset); }

void paintShadow(QPainter& painter, const QPainterPath& shape, const ShadowStyle& shadow, bool outsideOnly) {
    if (shape.isEmpty() || shadow.color.alpha() == 0) return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double reach = std::ceil(blurReach(shadow.radius)) + 1;
    const QRectF bounds = shape.boundingRect();
    const QRectF area = bounds.adjusted(-reach, -reach, reach, reach);

    const QString key = maskKey(shape, shadow.radius, dpr);
    QImage* cached = maskCache().object(key);
    QImage mask;
    if (cached) {
        // The image is copied out because a later insert may evict and delete the cached one.
        mask = *cached;
    } else {
        QImage coverage(QSize(int(std::ceil(area.width() * dpr)), int(std::ceil(area.height() * dpr))),
                        QImage::Format_Alpha8);
        coverage.fill(0);
        {
            QPainter p(&coverage);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            p.translate(-area.topLeft());
            p.fillPath(shape, Qt::black);
        }
        mask = blurredAlpha(coverage, blurSigma(shadow.radius) * dpr);
        mask.setDevicePixelRatio(dpr);
        maskCache().insert(key, new QImage(mask), std::max<qsizetype>(1, mask.sizeInBytes() / 1024));
    }

    painter.save();
    if (outsideOnly) {
        QPainterPath outside;
        // The clip covers the shadow and the shape with a pixel to spare, minus the shape itself,
        // so nothing is drawn beneath a translucent shape.
        outside.addRect(area.translated(shadow.offset).united(bounds).adjusted(-1, -1, 1, 1));
        painter.setClipPath(outside.subtracted(shape), Qt::IntersectClip);
    }
    painter.drawImage(area.topLeft() + shadow.offset, tinted(mask, shadow.color));
    painter.restore();
}

}  // namespace velorin
