/*
 * Sits as a transparent, click-through child over a scroll area's viewport and paints from its
 * vertical scroll bar. follow() fits the hint to the viewport, shows it only when there is
 * something to scroll, and raises it above the content. follow() runs on scroll value and range
 * changes, and on resize or child-added events of the viewport and of the content widget present
 * at construction.
 */
#include "Velorin/Design/Controls/ScrollHint.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

ScrollHint::ScrollHint(QScrollArea* area, ThemeColor background)
    : QWidget(area->viewport()), area_(area), background_(background), display_([this] { update(); }) {
    setObjectName(QStringLiteral("scrollHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->installEventFilter(this);
    if (area->widget()) area->widget()->installEventFilter(this);
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ScrollHint::follow);
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollHint::follow);
    follow();
}

bool ScrollHint::showsMore() const {
    if (!area_) return false;
    const QScrollBar* bar = area_->verticalScrollBar();
    // At the bottom the value equals the maximum, and the fade goes.
    return bar->value() < bar->maximum();
}

bool ScrollHint::eventFilter(QObject* watched, QEvent* event) {
    // A newly added child could cover the hint, so follow raises it again. The event always passes
    // on.
    if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded) follow();
    return QWidget::eventFilter(watched, event);
}

void ScrollHint::follow() {
    if (!area_) return;
    QWidget* viewport = area_->viewport();
    setGeometry(viewport->rect());
    setVisible(area_->verticalScrollBar()->maximum() > 0);
    raise();
    update();
}

void ScrollHint::paintEvent(QPaintEvent*) {
    if (!area_) return;
    const QScrollBar* bar = area_->verticalScrollBar();
    const double range = bar->maximum() - bar->minimum();
    // Nothing to scroll: nothing drawn.
    if (range <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    if (showsMore()) {
        const QRectF band(r.left(), r.bottom() - fadeHeight, r.width(), fadeHeight);
        QColor solid = background_.resolve(env);
        QColor clear = solid;
        clear.setAlphaF(0);
        QLinearGradient fade(band.topLeft(), band.bottomLeft());
        fade.setColorAt(0, clear);
        fade.setColorAt(1, solid);
        painter.fillRect(band, fade);
    }
    // The thumb: the share of the content in view, where it stands.
    const double page = bar->pageStep();
    const double track = r.height() - 4;
    // E.g. a 204-high viewport gives a 200 track; with page 100 and range 300 the thumb is
    // 200·100/400 = 50 long, never under 24. At value 150 it starts at 2 + 150·150/300 = 77.
    const double length = std::max(24.0, track * page / (range + page));
    const double top = 2 + (track - length) * (bar->value() - bar->minimum()) / range;
    const QRectF thumb(r.right() - thumbWidth - 2, top, thumbWidth, length);
    painter.fillPath(continuousCapsule(thumb), Theme::inkMuted.opacity(0.45).resolve(env));
}

}  // namespace velorin
