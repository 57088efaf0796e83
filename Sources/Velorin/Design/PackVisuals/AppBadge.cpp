/*
 * Draws a small app badge: whenever the bundle ID is set, look() asks the AppLookup for the icon
 * and name and keeps either a non-null icon or the name's first grapheme. paintEvent then draws
 * one of two things. With an icon, it draws the icon centred and iconShare times the edge, caching
 * the scaled copy in scaled_ for each pixel size and device pixel ratio. Without one, it draws a
 * cream disc with a faint rim and the letter. setEdge drops the cache and asks for new layout, and
 * display changes only repaint.
 */
#include "Velorin/Design/PackVisuals/AppBadge.h"

#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

namespace velorin {

QString firstCharacter(const QString& text) {
    if (text.isEmpty()) return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary returns the end of the first grapheme, so a letter followed by a combining
    // accent gives 2. The fallback to one code unit covers a result of -1 or 0.
    const qsizetype end = graphemes.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

AppBadge::AppBadge(AppLookup lookup, QWidget* parent)
    : QWidget(parent), lookup_(std::move(lookup)), display_([this] { update(); }) {
    setObjectName(QStringLiteral("appBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AppBadge::AppBadge(AppLookup lookup, std::string bundleID, double size, QWidget* parent)
    : AppBadge(std::move(lookup), parent) {
    size_ = size;
    bundleID_ = std::move(bundleID);
    look();
}

void AppBadge::setBundleID(const std::string& bundleID) {
    // An unchanged ID returns before asking the lookup, so a changed answer for the same ID is not
    // picked up here.
    if (bundleID == bundleID_) return;
    bundleID_ = bundleID;
    look();
    update();
}

void AppBadge::setEdge(double size) {
    if (size == size_) return;
    size_ = size;
    scaled_ = QPixmap();
    updateGeometry();
    update();
}

void AppBadge::look() {
    // No app, nothing to ask about.
    icon_ = bundleID_.empty() ? std::nullopt : lookup_.iconFor(bundleID_);
    // A null image counts as no icon, so the badge falls back to the letter.
    if (icon_ && icon_->isNull()) icon_.reset();
    scaled_ = QPixmap();
    const QString name = bundleID_.empty() ? QString() : QString::fromStdString(lookup_.nameFor(bundleID_));
    // The letter is kept only when no icon shows, as letter() promises.
    letter_ = icon_ ? QString() : firstCharacter(name);
    // The accessible name is the app name even when the icon shows, and empty for an empty bundle
    // ID.
    setAccessibleName(name);
}

QSize AppBadge::sizeHint() const {
    // Rounds up so a fractional edge is not cut: 20.5 points asks for 21.
    const int edge = int(std::ceil(size_));
    return QSize(edge, edge);
}

void AppBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorEnvironment environment = colorEnvironmentFor(this);
    // The badge's frame, centred in the widget.
    const QRectF frame(QPointF((width() - size_) / 2, (height() - size_) / 2), QSizeF(size_, size_));

    if (icon_) {
        // The icon overflows the frame a little (icons keep a margin round their artwork); what
        // overflows the widget is cut: badges stand in overlapping rows, where drawing beyond
        // the widget would lay one badge's edge over its neighbour.
        const double side = size_ * iconShare;
        const QRectF square(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        const double dpr = devicePixelRatioF();
        // At ratio 2, a 23-point side needs 46 device pixels.
        const QSize pixels(int(std::ceil(side * dpr)), int(std::ceil(side * dpr)));
        // Rebuilds only when the needed pixels or the ratio change, for example after a move to
        // another screen.
        if (scaled_.size() != pixels || scaled_.devicePixelRatio() != dpr) {
            scaled_ = QPixmap::fromImage(icon_->scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(dpr);
        }
        // KeepAspectRatio can leave a non-square icon smaller on one side, so the drawn size comes
        // from the pixmap itself and is centred in the square.
        const QSizeF drawn = QSizeF(scaled_.size()) / dpr;
        painter.drawPixmap(QRectF(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), scaled_,
                           QRectF(scaled_.rect()));
        return;
    }

    // Clamped so an edge under discInset gives an empty disc rather than a negative size.
    const double diameter = std::max(0.0, size_ - discInset);
    const QRectF disc(frame.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::cream.resolve(environment));
    painter.drawEllipse(disc);
    // The rim lies inside the disc's edge.
    const double half = rimWidth / 2;
    painter.setPen(QPen(Theme::inkFaint.resolve(environment), rimWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(half, half, -half, -half));
    // An empty name leaves a plain disc.
    if (!letter_.isEmpty()) {
        painter.setFont(Fonts::rounded(size_ * letterShare, QFont::Bold));
        painter.setPen(Theme::inkMuted.resolve(environment));
        painter.drawText(disc, Qt::AlignCenter, letter_);
    }
}

}  // namespace velorin
