/*
 * Draws a tinted capsule label with an optional symbol. Each setter acts only when the value
 * changes: text and symbol changes call updateGeometry because they alter size, while colour
 * changes only repaint. The size hints, shownText and painting all use symbolWidth and the padding
 * constants, so at its natural width the whole text fits, and anything narrower is shortened in
 * the middle. display_ calls update() whenever it fires.
 */
#include "Velorin/Design/Controls/Chip.h"

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace velorin {

namespace {
QFont chipFont() { return Fonts::system(Chip::fontPoints, QFont::DemiBold); }
}  // namespace

// An empty chip with the faint ink tint and ink foreground, built through the full constructor.
Chip::Chip(QWidget* parent) : Chip(QString(), std::nullopt, Theme::inkFaint, Theme::ink, parent) {}

Chip::Chip(const QString& text, std::optional<std::string> systemImage, ShapeFill tint, ThemeColor foreground,
           QWidget* parent)
    : QWidget(parent),
      text_(text),
      systemImage_(std::move(systemImage)),
      tint_(std::move(tint)),
      foreground_(foreground),
      display_([this] { update(); }) {
    setFont(chipFont());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The accessible name carries the full text, not the shortened text that is drawn.
    setAccessibleName(text_);
}

void Chip::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void Chip::setSystemImage(std::optional<std::string> symbol) {
    if (symbol == systemImage_) return;
    systemImage_ = std::move(symbol);
    updateGeometry();
    update();
}

void Chip::setTint(const ShapeFill& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void Chip::setForeground(ThemeColor color) {
    if (color == foreground_) return;
    foreground_ = color;
    update();
}

double Chip::symbolWidth() const {
    // The symbol's glyph is a square one em wide.
    return systemImage_ ? symbolPoints + spacing : 0;
}

QString Chip::shownText() const {
    // For a chip 100 points wide with a symbol: 100 − 16 − 13 = 71 points for text; negative room
    // is clamped to zero.
    const double room = width() - 2 * horizontalPadding - symbolWidth();
    return QFontMetricsF(font()).elidedText(text_, Qt::ElideMiddle, std::max(0.0, room));
}

QSize Chip::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double w = 2 * horizontalPadding + symbolWidth() + metrics.horizontalAdvance(text_);
    const double h = 2 * verticalPadding + metrics.height();
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize Chip::minimumSizeHint() const {
    // Room for the symbol and an ellipsis with a letter either side.
    const QFontMetricsF metrics(font());
    const double w = 2 * horizontalPadding + symbolWidth() + metrics.horizontalAdvance(QStringLiteral("M…M"));
    // Capped at sizeHint's width, so a short text such as "A" never asks for more than its natural
    // width.
    return QSize(int(std::ceil(std::min(w, double(sizeHint().width())))), sizeHint().height());
}

void Chip::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The fill is resolved for this widget's colour environment and fills the whole rect.
    painter.fillPath(continuousCapsule(r), brush(tint_, r, env));

    const QColor ink = foreground_.resolve(env);
    const QFontMetricsF metrics(font());
    const QString shown = shownText();
    // The row is centred: symbol, spacing, text.
    const double content = symbolWidth() + metrics.horizontalAdvance(shown);
    // Starts half the content width left of centre, so the symbol and text together stay centred.
    double x = r.center().x() - content / 2;
    if (systemImage_) {
        QFont symbolFont = Symbols::font(symbolPoints);
        symbolFont.setWeight(QFont::Bold);
        painter.setFont(symbolFont);
        painter.setPen(ink);
        // The symbol gets a box exactly symbolPoints wide, the same width symbolWidth counts for
        // sizing.
        painter.drawText(QRectF(x, r.top(), symbolPoints, r.height()), Qt::AlignCenter, Symbols::text(*systemImage_));
        x += symbolPoints + spacing;
    }
    painter.setFont(font());
    painter.setPen(ink);
    // The text box runs from x to the chip's right edge, left-aligned.
    painter.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace velorin
