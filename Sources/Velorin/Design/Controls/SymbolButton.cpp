/*
 * Paints a fixed square button as a single symbol, in ink or muted ink; `isLit` picks the colour
 * on each repaint, and the display observer's callback repaints the button.
 */
#include "Velorin/Design/Controls/SymbolButton.h"

#include <QPainter>

#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

SymbolButton::SymbolButton(std::string symbol, double points, int side, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), points_(points), display_([this] { update(); }) {
    setFixedSize(side, side);
    // With hover events, Qt repaints on pointer enter and leave, so the `underMouse` test in
    // `isLit` shows at once.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

bool SymbolButton::isLit() const { return underMouse() || isDown() || keyboardFocus_.shows(); }

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    Symbols::draw(painter, QRectF(rect()), symbol_, (isLit() ? Theme::ink : Theme::inkMuted).resolve(env), points_);
}

}  // namespace velorin
