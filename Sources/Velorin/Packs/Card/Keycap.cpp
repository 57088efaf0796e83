/*
 * Draws a key combination as text centred on a faint rounded plate. The size hint is the text's
 * advance and font height plus padding, and setText asks for a new layout only when the text
 * actually changes.
 */
#include "Velorin/Packs/Card/Keycap.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {

constexpr double horizontalPadding = 5;
constexpr double verticalPadding = 1;
constexpr double cornerRadius = 4;

QFont keycapFont() { return Fonts::rounded(10.5, QFont::Medium); }

}  // namespace

// A fixed policy makes layouts give exactly the size hint.
Keycap::Keycap(QWidget* parent) : QWidget(parent), display_([this] { update(); }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Keycap::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // The size hint depends on the text, so the layout is told to ask again.
    updateGeometry();
    update();
}

QSize Keycap::sizeHint() const {
    const QFontMetricsF m(keycapFont());
    // A text advance of 30 points gives a width of ceil(30 + 10) = 40; the height is the font
    // height plus 2.
    return QSize(int(std::ceil(m.horizontalAdvance(text_) + 2 * horizontalPadding)),
                 int(std::ceil(m.height() + 2 * verticalPadding)));
}

void Keycap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(0, 0, width(), height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::inkFaint.resolve(env));
    painter.drawPath(continuousRoundedRect(r, cornerRadius));
    painter.setFont(keycapFont());
    painter.setPen(Theme::inkMuted.resolve(env));
    painter.drawText(r, Qt::AlignCenter, text_);
}

}  // namespace velorin
