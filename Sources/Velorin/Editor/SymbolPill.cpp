/*
 * Draws a symbol with a `PillButton`, either beside its title or on its own. It makes room for the
 * symbol inside the button's own centred text by prefixing spaces. When the title is empty, it
 * grows the size hint instead. Painting draws the pill first, then the symbol on top in the pill's
 * text colour, rotated by the animated `turn_` value. `setTitle` and `symbolRect` must agree on
 * the text layout: the symbol lands where the leading spaces are.
 */
#include "Velorin/Editor/SymbolPill.h"

#include <QPainter>

#include <cmath>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

SymbolPill::SymbolPill(std::string symbol, double symbolPoints, const QString& title, bool primary, QWidget* parent)
    : PillButton(QString(), primary, parent),
      symbol_(std::move(symbol)),
      symbolPoints_(symbolPoints),
      turn_(0.0, [this] { update(); }) {
    setTitle(title);
}

void SymbolPill::setTitle(const QString& title) {
    title_ = title;
    setAccessibleName(title);
    if (title.isEmpty()) {
        setText(QString());
        return;
    }
    // The pill centres its text; leading spaces leave the symbol its room.
    const QFontMetricsF metrics(font());
    // The space width is clamped to at least 1 so the division below cannot blow up with an odd
    // font.
    const double space = std::max(1.0, metrics.horizontalAdvance(QLatin1Char(' ')));
    // Uses enough spaces to cover the symbol plus the gap. For example, with a 14-point symbol, a
    // gap of 6 and a 4-point space, ceil(20 / 4) gives 5 spaces.
    const int spaces = int(std::ceil((symbolPoints_ + gap) / space));
    setText(QString(spaces, QLatin1Char(' ')) + title);
}

void SymbolPill::setTurn(double degrees) { turn_.animateTo(degrees, Animation::spring(Theme::wobble)); }

QSize SymbolPill::sizeHint() const {
    QSize size = PillButton::sizeHint();
    if (title_.isEmpty()) {
        // With no text to hold the room, the symbol's width is added outright. The height is
        // raised to fit the symbol plus vertical padding above and below.
        size.setWidth(size.width() + int(std::ceil(symbolPoints_)));
        size.setHeight(std::max(size.height(), int(std::ceil(symbolPoints_ + 2 * PillButtonStyle::verticalPadding))));
    }
    return size;
}

QRectF SymbolPill::symbolRect() const {
    const QRectF pill = pillRect();
    const QFontMetricsF metrics(font());
    const double textWidth = title_.isEmpty() ? 0 : metrics.horizontalAdvance(text());
    // Centred text starts half its width left of the centre, and its leading spaces sit there, so
    // the symbol goes at that edge. On its own, the symbol is centred.
    const double x = pill.center().x() - (title_.isEmpty() ? symbolPoints_ : textWidth) / 2;
    return QRectF(x, pill.center().y() - symbolPoints_ / 2, symbolPoints_, symbolPoints_);
}

void SymbolPill::paintEvent(QPaintEvent* event) {
    PillButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(paintOpacity());
    const QRectF mark = symbolRect();
    // Translating to the symbol's centre, rotating, and translating back turns the symbol about
    // its own middle, not the widget's corner.
    painter.translate(mark.center());
    painter.rotate(turn_.value());
    painter.translate(-mark.center());
    // Uses the pill's text colour for the pressed state, so the symbol matches the title.
    const QColor color = pillStyle().textColor(isDown()).resolve(colorEnvironmentFor(this));
    Symbols::draw(painter, mark, symbol_, color, symbolPoints_);
}

}  // namespace velorin
