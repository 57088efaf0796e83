/*
 * A scroll bar whose style sheet sets only its thickness, margins and zero-sized arrows, while
 * `paintEvent` draws the handle alone as a rounded shape in muted ink. The handle's place comes
 * from the style's slider sub-control rect, so what is drawn matches the area the style treats as
 * the handle. Enter and leave events repaint the bar, so the hover opacity changes at once.
 * `install` gives a scroll area a vertical bar of this kind.
 */
#include "Velorin/Design/Controls/ThemedScrollBar.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionSlider>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

ThemedScrollBar::ThemedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setObjectName("themedScrollBar");
    // The sheet gives the geometry only (thickness, no arrow buttons), so that
    // the bar's hit areas are those of the handle drawn here; the colours
    // follow the appearance when painted.
    setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 2px 0; }"
                                 "QScrollBar::handle:vertical { min-height: 24px; }"
                                 "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0 2px; }"
                                 "QScrollBar::handle:horizontal { min-width: 24px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                                 "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                      .arg(thickness));
}

ThemedScrollBar* ThemedScrollBar::install(QAbstractScrollArea* area) {
    auto* bar = new ThemedScrollBar(Qt::Vertical, area);
    // The area takes the bar as its vertical scroll bar and becomes its parent; the returned
    // pointer stays valid while the area keeps it.
    area->setVerticalScrollBar(bar);
    return bar;
}

QRect ThemedScrollBar::handleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ThemedScrollBar::paintEvent(QPaintEvent*) {
    // When there is nothing to scroll, nothing is drawn and the bar stays transparent.
    if (maximum() <= minimum()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The handle is inset by 1.5 across its width, so on an 8-pixel bar it is 5 pixels thick.
    const QRectF handle = orientation() == Qt::Vertical ? QRectF(handleRect()).adjusted(1.5, 0, -1.5, 0)
                                                        : QRectF(handleRect()).adjusted(0, 1.5, 0, -1.5);
    // Dragging gives 0.7 opacity, hovering 0.6 and rest 0.45.
    const double opacity = isSliderDown() ? 0.7 : underMouse() ? 0.6 : 0.45;
    // Half the shorter side as the corner radius makes both ends fully round.
    const double corner = std::min(handle.width(), handle.height()) / 2;
    QPainterPath shape;
    shape.addRoundedRect(handle, corner, corner);
    painter.fillPath(shape, Theme::inkMuted.opacity(opacity).resolve(colorEnvironmentFor(this)));
}

void ThemedScrollBar::enterEvent(QEnterEvent* event) {
    QScrollBar::enterEvent(event);
    update();
}

void ThemedScrollBar::leaveEvent(QEvent* event) {
    QScrollBar::leaveEvent(event);
    update();
}

}  // namespace velorin
