/*
 * Widget for a pack tile that shows one of three looks. setPack stores the identity, name and
 * symbol, and searches for an icon again only when the icon apps change. arrange() then creates,
 * updates or deletes the RetroAppleTile or SymbolTile child so that only the child for the current
 * look exists. For the icon look, the tile paints through paintIcon, which caches the scaled
 * image, its blurred glow mask and a desaturated copy. IconSpill paints whatever lies beyond the
 * tile into the window's effects overlay, and symbolGlow_ casts the accent glow for the symbol
 * look. activeAmount_ springs between 0 and 1, and each frame runs changed(), which repaints and
 * refreshes both overlays.
 */
#include "Velorin/Design/PackVisuals/PackTile.h"

#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/PackVisuals/RetroAppleTile.h"
#include "Velorin/Design/Paint/Blur.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Saturation.h"
#include "Velorin/Design/Theme.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {
// A pack with this symbol and no icon gets the retro striped tile.
constexpr const char* logoSymbol = "apple.logo";

// Points the glow reaches beyond what casts it.
double glowReach() { return std::ceil(blurReach(PackTile::glowRadius)) + 1; }
}  // namespace

// What of the icon and its glow lies beyond the tile: the icon is a little
// larger than the tile (icons keep a margin round their artwork), and the
// glow spreads round it.
class PackTile::IconSpill final : public OverlayEffect {
public:
    explicit IconSpill(PackTile* tile) : OverlayEffect(tile), tile_(tile) {}

    QRectF area() const override {
        const double reach = glowReach();
        // The icon square grown by the glow's reach on every side, plus glowDrop at the bottom
        // where the shadow is offset, joined with the tile's own rect.
        return tile_->iconSquare().adjusted(-reach, -reach, reach, reach + glowDrop) | QRectF(tile_->rect());
    }

    void paint(QPainter& painter) override {
        // Nothing spills for the retro and symbol looks, which have no icon_.
        if (!tile_->isVisible() || !tile_->icon_) return;
        // The tile paints what lies inside itself.
        painter.setClipRegion(QRegion(area().toAlignedRect()).subtracted(QRegion(tile_->rect())), Qt::IntersectClip);
        tile_->paintIcon(painter, colorEnvironmentFor(tile_));
    }

private:
    PackTile* tile_;
};

PackTile::PackTile(AppLookup lookup, QWidget* parent)
    : QWidget(parent),
      lookup_(std::move(lookup)),
      activeAmount_(0.0),
      symbolGlow_(
          this,
          [this] {
              // An empty path casts no glow, so symbolGlow_ is silent for the icon and retro
              // looks.
              if (look() != Look::symbol) return QPainterPath();
              return continuousRoundedRect(frame(), size_ * SymbolTile::cornerShare);
          },
          [this] { return glow(colorEnvironmentFor(this)); }),
      spill_(std::make_unique<IconSpill>(this)),
      display_([this] { changed(); }) {
    setObjectName(QStringLiteral("packTile"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Runs on every frame of the spring, so the glow's alpha and the icon's saturation track the
    // blend.
    activeAmount_.setOnFrame([this] { changed(); });
}

PackTile::PackTile(AppLookup lookup, const Pack& pack, bool active, double size, QWidget* parent)
    : PackTile(std::move(lookup), parent) {
    active_ = active;
    size_ = size;
    // setValue jumps straight to the end state, so a new tile does not animate in.
    activeAmount_.setValue(active ? 1.0 : 0.0);
    // A fresh identity_ has an empty id, so setPack never returns early here and always looks up
    // the icon.
    setPack(pack);
    arrange();
}

PackTile::~PackTile() = default;

void PackTile::setPack(const Pack& pack) {
    const PackIdentity identity = PackStyle::identity(pack);
    const bool sameApps = pack.iconApps == iconApps_;
    // Returns early only when nothing shown has changed and the tile already holds a pack; an
    // empty id always goes through.
    if (identity == identity_ && pack.name == name_ && pack.symbol == symbol_ && sameApps && !identity_.id.empty())
        return;
    identity_ = identity;
    name_ = pack.name;
    symbol_ = pack.symbol;
    setAccessibleName(QString::fromStdString(name_));
    // Icon lookups can be costly, so they run only when the app list changes, or when no pack has
    // been taken yet.
    if (!sameApps || identity_.id.empty()) {
        iconApps_ = pack.iconApps;
        findIcon();
    }
    arrange();
    changed();
}

void PackTile::findIcon() {
    icon_.reset();
    iconApp_.clear();
    // Clearing scaled_ makes paintIcon rescale and drop the glow mask and muted copy with it.
    scaled_ = QImage();
    // The first app in order with a non-null icon wins. If none has one, icon_ stays empty and
    // look() falls through to the retro or symbol look.
    for (const std::string& app : iconApps_) {
        std::optional<QImage> icon = lookup_.iconFor(app);
        if (icon && !icon->isNull()) {
            icon_ = std::move(icon);
            iconApp_ = app;
            return;
        }
    }
}

void PackTile::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // The child tiles run their own springs toward the same state.
    activeAmount_.animateTo(active ? 1.0 : 0.0, Animation::spring(Theme::wobble));
    if (retro_) retro_->setActive(active);
    if (symbolTile_) symbolTile_->setActive(active);
}

void PackTile::setEdge(double size) {
    if (size == size_) return;
    size_ = size;
    // No cache is cleared here: paintIcon notices the new pixel size itself.
    updateGeometry();
    arrange();
    changed();
}

PackTile::Look PackTile::look() const {
    // An icon takes priority over the symbol, even the logo symbol.
    if (icon_) return Look::icon;
    if (symbol_ == logoSymbol) return Look::retroApple;
    return Look::symbol;
}

QRectF PackTile::frame() const {
    // Centred, as the widget may be larger than the edge.
    return QRectF(QPointF((width() - size_) / 2, (height() - size_) / 2), QSizeF(size_, size_));
}

QRectF PackTile::iconSquare() const {
    // With the default edge of 44 this is 48.4 points, spilling 2.2 on each side.
    const double side = size_ * iconShare;
    return QRectF(frame().center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

void PackTile::arrange() {
    const Look current = look();
    // Only the child for the current look is kept; the other is deleted, since the tile owns both
    // through raw pointers.
    if (current != Look::retroApple && retro_) {
        delete retro_;
        retro_ = nullptr;
    }
    if (current != Look::symbol && symbolTile_) {
        delete symbolTile_;
        symbolTile_ = nullptr;
    }
    // Rounded outward to whole pixels so the child covers the frame.
    const QRect square = frame().toAlignedRect();
    if (current == Look::retroApple) {
        if (!retro_) {
            retro_ = new RetroAppleTile(active_, size_, this);
            // Clicks pass through to the tile itself.
            retro_->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        retro_->setActive(active_);
        retro_->setEdge(size_);
        retro_->setGeometry(square);
        retro_->show();
    }
    if (current == Look::symbol) {
        if (!symbolTile_) {
            symbolTile_ = new SymbolTile(symbol_, active_, size_, this);
            symbolTile_->setObjectName(QStringLiteral("packTileSymbol"));
            symbolTile_->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        symbolTile_->setSymbol(symbol_);
        symbolTile_->setActive(active_);
        symbolTile_->setEdge(size_);
        symbolTile_->setGeometry(square);
        symbolTile_->show();
    }
}

void PackTile::changed() {
    update();
    symbolGlow_.refresh();
    spill_->refresh();
}

ShadowStyle PackTile::glow(const ColorEnvironment& environment) const {
    Rgba color = PackStyle::accent(std::optional<PackIdentity>(identity_)).resolveRgba(environment);
    // The accent's alpha is scaled by glowOpacity × amount and clamped, so idle gives 0 and an
    // overshoot of 1.2 gives 0.54.
    color.alpha *= std::clamp(glowOpacity * activeAmount_.value(), 0.0, 1.0);
    return {color.toQColor(), glowRadius, QPointF(0, glowDrop)};
}

QSize PackTile::sizeHint() const {
    const int edge = int(std::ceil(size_));
    return QSize(edge, edge);
}

void PackTile::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    changed();  // the effects join the overlay of the window the tile is shown in
}

void PackTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // frame() depends on the widget's size, so the child is placed again.
    arrange();
    changed();
}

void PackTile::paintEvent(QPaintEvent*) {
    if (look() != Look::icon) return;  // the child tile draws itself
    QPainter painter(this);
    paintIcon(painter, colorEnvironmentFor(this));
}

void PackTile::paintIcon(QPainter& painter, const ColorEnvironment& environment) {
    if (!icon_) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter may target the overlay rather than this widget, so its device's ratio is used,
    // and 1 when it has no device.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF square = iconSquare();
    const QSize pixels(int(std::ceil(square.width() * dpr)), int(std::ceil(square.height() * dpr)));
    // A new pixel size or ratio invalidates the glow mask and the muted copy made from the scaled
    // image.
    if (scaled_.isNull() || scaledFor_ != pixels || scaled_.devicePixelRatio() != dpr) {
        // Scaled once to the pixels it covers, with high-quality filtering.
        scaled_ = icon_->scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        scaled_.setDevicePixelRatio(dpr);
        scaledFor_ = pixels;
        glowMask_ = QImage();
        muted_ = QImage();
        // -1 is never a real saturation, so the next muted draw rebuilds.
        mutedSaturation_ = -1;
    }
    const QSizeF drawnSize = QSizeF(scaled_.size()) / dpr;
    const QRectF drawn(square.center() - QPointF(drawnSize.width() / 2, drawnSize.height() / 2), drawnSize);
    const double amount = activeAmount_.value();

    const ShadowStyle shadow = glow(environment);
    // When idle the alpha is 0 and all blur work is skipped.
    if (shadow.color.alpha() > 0) {
        // Padding in device pixels so the blur has room; a reach of 10 points at ratio 2 gives 20
        // pixels.
        const int margin = int(std::round(glowReach() * dpr));
        if (glowMask_.isNull()) {
            // Only coverage is blurred and cached, and tinted at draw time, so a change of colour
            // or alpha does not blur again.
            QImage coverage(scaled_.size() + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
            coverage.fill(0);
            {
                QImage pixelsOnly = scaled_;  // drawn pixel for pixel
                // A ratio of 1 makes the image land pixel for pixel in the coverage buffer.
                pixelsOnly.setDevicePixelRatio(1);
                QPainter p(&coverage);
                p.drawImage(QPoint(margin, margin), pixelsOnly);
            }
            // The sigma is scaled by the ratio because the coverage is measured in device pixels.
            glowMask_ = blurredAlpha(coverage, blurSigma(glowRadius) * dpr);
            glowMask_.setDevicePixelRatio(dpr);
        }
        // The padding converted back to points, so the mask lines up with the icon before the
        // shadow offset moves it.
        const double m = margin / dpr;
        painter.drawImage(drawn.topLeft() - QPointF(m, m) + shadow.offset, tinted(glowMask_, shadow.color));
    }

    // Idle gives saturation 0.75 and opacity 0.9; amount 0.5 gives 0.875 and 0.95. Overshoot
    // pushes saturation past 1.
    const double saturation = idleSaturation + (1 - idleSaturation) * amount;
    painter.setOpacity(std::clamp(idleOpacity + (1 - idleOpacity) * amount, 0.0, 1.0));
    // Only an amount of exactly 1 draws the unaltered image; every other value uses a saturated
    // copy.
    if (saturation == 1) {
        painter.drawImage(drawn, scaled_);
    } else {
        // The copy is cached for one saturation, so while the spring moves it is rebuilt on each
        // frame.
        if (saturation != mutedSaturation_) {
            muted_ = saturated(scaled_, saturation);
            muted_.setDevicePixelRatio(dpr);
            mutedSaturation_ = saturation;
        }
        painter.drawImage(drawn, muted_);
    }
    // Undoes the opacity and hints, since the overlay's painter goes on to paint other things.
    painter.restore();
}

}  // namespace velorin
