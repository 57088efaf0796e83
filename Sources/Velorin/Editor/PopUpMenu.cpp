/*
 * Draws a combo box as a rounded face showing the chosen text and a chevron, while items,
 * selection and signals stay with QComboBox. The enter and leave handlers keep a hover flag that
 * the paint pass reads, together with the focus ring's state. The preferred width is measured from
 * the widest text, so the face does not resize as the choice changes. showPopup gives the list the
 * palette resolved for this widget before it opens.
 */
#include "Velorin/Editor/PopUpMenu.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

namespace velorin {
namespace {

QFont faceFont() {
    QFont font;
    // The size is set in pixels from fontPoints, the same unit the face's other measures use.
    font.setPixelSize(int(PopUpMenu::fontPoints));
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

PopUpMenu::PopUpMenu(QWidget* parent) : QComboBox(parent) {
    setFont(faceFont());
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// currentIndex is -1 when nothing is chosen, for example with an empty list, and the placeholder
// shows then.
QString PopUpMenu::shownText() const { return currentIndex() < 0 ? placeholderText() : currentText(); }

// The width fits the widest of the placeholder and every item, so picking another item never
// changes it. Example: with a widest text of 60, the hint is 10 + 60 + 8 + 14 + 6 = 98 by 24.
QSize PopUpMenu::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = metrics.horizontalAdvance(placeholderText());
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    return {int(textInset + widest + 8 + chevronPoints + chevronInset), int(faceHeight)};
}

// Only room for the inset and the chevron. Narrower faces still paint, with the text elided down
// to nothing.
QSize PopUpMenu::minimumSizeHint() const { return {int(textInset + chevronPoints + chevronInset), int(faceHeight)}; }

void PopUpMenu::showPopup() {
    // The list opens in the appearance the face is drawn in.
    const QPalette palette = designPalette(this, view()->palette());
    view()->setPalette(palette);
    // The list sits in a separate popup frame, which gets the same palette so its background
    // matches the list.
    if (QWidget* frame = view()->parentWidget()) frame->setPalette(palette);
    QComboBox::showPopup();
}

void PopUpMenu::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled menu is drawn at 45% opacity and gets no hover tint.
    painter.setOpacity(isEnabled() ? 1 : 0.45);
    // Inset by half a pixel so the 0.5-wide rim lands on pixel centres and is not cut off at the
    // widget's edge.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(face, radius);
    painter.fillPath(shape, Theme::warmWhite.resolve(env));
    // The hover tint is laid over the base fill rather than replacing it.
    if (hovered_ && isEnabled()) painter.fillPath(shape, Theme::inkFaint.opacity(0.5).resolve(env));
    painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
    painter.drawPath(shape);
    if (focusRing_.shows()) {
        painter.setPen(QPen(Theme::honey.resolve(env), 2));
        // The ring sits one point inside the face with a radius one smaller, so its curve runs
        // parallel to the face's.
        painter.drawPath(continuousRoundedRect(face.adjusted(1, 1, -1, -1), radius - 1));
    }

    // A chevronPoints square whose right edge is chevronInset from the face's right edge, centred
    // vertically.
    const QRectF chevron(face.right() - chevronInset - chevronPoints, face.center().y() - chevronPoints / 2,
                         chevronPoints, chevronPoints);
    Symbols::draw(painter, chevron, "chevron.up.chevron.down", Theme::inkMuted.resolve(env), chevronPoints);

    // The text runs from textInset to 4 points short of the chevron, and anything longer is cut
    // with an ellipsis at the right.
    const QRectF textRect(face.left() + textInset, face.top(), chevron.left() - 4 - face.left() - textInset,
                          face.height());
    painter.setFont(font());
    painter.setPen(Theme::ink.resolve(env));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font()).elidedText(shownText(), Qt::ElideRight, textRect.width()));
}

void PopUpMenu::enterEvent(QEnterEvent* event) {
    QComboBox::enterEvent(event);
    // The flag is set after the base handler runs, and update() repaints so the tint appears
    // straight away.
    hovered_ = true;
    update();
}

void PopUpMenu::leaveEvent(QEvent* event) {
    QComboBox::leaveEvent(event);
    hovered_ = false;
    update();
}

}  // namespace velorin
