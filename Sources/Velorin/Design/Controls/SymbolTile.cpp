/*
 * Draws a rounded tile that cross-fades between a cream fill with a muted symbol and a
 * butter-to-honey gradient with an on-accent symbol. `setActive` springs `activeAmount_` toward 0
 * or 1 and plays the bounce. Every spring frame and bounce step calls `update`. `paintEvent` then
 * reads the current blend amount and bounce scale, so the look in between is painted frame by
 * frame.
 */
#include "Velorin/Design/Controls/SymbolTile.h"

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fill.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

#include <QPainter>

#include <cmath>

namespace velorin {

SymbolTile::SymbolTile(QWidget* parent) : SymbolTile("questionmark", false, 40, parent) {}

SymbolTile::SymbolTile(std::string symbol, bool active, double size, QWidget* parent)
    : QWidget(parent),
      symbol_(std::move(symbol)),
      active_(active),
      size_(size),
      activeAmount_(active ? 1 : 0),
      bounce_([this] { update(); }),
      display_([this] { update(); }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each spring frame repaints, so the blend is seen while it moves and not only at its end.
    activeAmount_.setOnFrame([this] { update(); });
}

void SymbolTile::setSymbol(std::string symbol) {
    if (symbol == symbol_) return;
    symbol_ = std::move(symbol);
    update();
}

void SymbolTile::setActive(bool active) {
    // Setting the same state again neither restarts the spring nor plays the bounce.
    if (active == active_) return;
    active_ = active;
    activeAmount_.animateTo(active ? 1 : 0, Animation::spring(Theme::wobble));
    bounce_.play();
}

void SymbolTile::setEdge(double size) {
    if (size == size_) return;
    size_ = size;
    updateGeometry();
    update();
}

QSize SymbolTile::sizeHint() const {
    // Rounded up, so a fractional edge such as 40.5 asks for 41 pixels and the tile is not cut
    // off.
    const int edge = int(std::ceil(size_));
    return QSize(edge, edge);
}

void SymbolTile::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    // Clamped so that a value past 0 or 1 still gives both opacities within 0…1.
    const double a = std::clamp(activeAmount_.value(), 0.0, 1.0);
    const QRectF tile(0, 0, size_, size_);
    const QPainterPath shape = continuousRoundedRect(tile, cornerRadius());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The two fills are drawn at complementary opacities: at a = 0.3 the cream shows at 0.7 and
    // the gradient at 0.3. At 0 or 1 only one fill is drawn.
    if (a < 1) {
        painter.setOpacity(1 - a);
        painter.fillPath(shape, Theme::cream.resolve(env));
    }
    if (a > 0) {
        painter.setOpacity(a);
        const LinearFill accent{evenStops({Theme::butter, Theme::honey}), UnitPoint::topLeading(),
                                UnitPoint::bottomTrailing()};
        painter.fillPath(shape, brush(accent, tile, env));
    }
    painter.setOpacity(1);

    // The symbol colour is blended between muted ink and the on-accent colour by the same amount
    // as the fills.
    const Rgba ink = blended(Theme::inkMuted.resolveRgba(env), a, Theme::onAccent.resolveRgba(env));
    // The bounce scales about the tile's centre, so the symbol shrinks in place instead of toward
    // the top-left corner.
    painter.translate(tile.center());
    painter.scale(symbolScale(), symbolScale());
    painter.translate(-tile.center());
    Symbols::draw(painter, tile, symbol_, ink.toQColor(), symbolPixelSize());
}

}  // namespace velorin
