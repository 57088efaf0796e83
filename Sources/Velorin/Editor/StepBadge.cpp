/*
 * Paints a fixed-size badge: a honey disc with its step number centred in bold, in the on-accent
 * colour.
 */
#include "Velorin/Editor/StepBadge.h"

#include <QPainter>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

// The fixed size is side by side, so the disc drawn into rect() is a circle.
StepBadge::StepBadge(int step, QWidget* parent) : QWidget(parent), step_(step) { setFixedSize(side, side); }

void StepBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment environment = colorEnvironmentFor(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::honey.resolve(environment));
    painter.drawEllipse(QRectF(rect()));
    painter.setFont(Fonts::system(11, QFont::Bold));
    painter.setPen(Theme::onAccent.resolve(environment));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(step_));
}

}  // namespace velorin
