/*
 * Paints one named symbol inside a fixed square widget, optionally over a filled circle and turned
 * about its centre. Each setter returns early when the value is unchanged and otherwise asks for a
 * repaint. The display observer also asks for one, so paintEvent resolves both theme colours again
 * for the current environment on each paint.
 */
#include "Velorin/Packs/SymbolView.h"

#include <QPainter>

#include <cmath>

#include "Velorin/Design/Paint/Symbols.h"

namespace velorin {

SymbolView::SymbolView(std::string symbol, double points, ThemeColor color, double side, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), points_(points), color_(color), side_(side), display_([this] {
          update();
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(std::string symbol) {
    if (symbol == symbol_) return;
    symbol_ = std::move(symbol);
    update();
}

void SymbolView::setColor(ThemeColor color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void SymbolView::setDisc(std::optional<ThemeColor> disc) {
    if (disc == disc_) return;
    disc_ = disc;
    update();
}

void SymbolView::setRotation(double degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    update();
}

// Rounds the side up so the symbol is not clipped: a side of 20.5 gives a 21 by 21 hint.
QSize SymbolView::sizeHint() const { return QSize(int(std::ceil(side_)), int(std::ceil(side_))); }

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF box(0, 0, width(), height());
    if (disc_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc_->resolve(env));
        // The shorter side sets the diameter, so the disc stays round even if the widget is not
        // square.
        const double d = std::min(box.width(), box.height());
        painter.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
    }
    if (rotation_ != 0) {
        // Turning happens about the box centre. The disc is painted before the turn, so it is not
        // rotated.
        painter.translate(box.center());
        painter.rotate(rotation_);
        painter.translate(-box.center());
    }
    Symbols::draw(painter, box, symbol_, color_.resolve(env), points_);
}

}  // namespace velorin
