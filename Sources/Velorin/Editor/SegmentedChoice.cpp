/*
 * Lays checkable segment buttons side by side over a painted capsule track. A QButtonGroup makes
 * them exclusive, so at most one is checked at a time. addSegment creates each segment, gives it
 * to the group and to the row, and records it in segments() in the order added. Each segment
 * paints its own checked, hover and focus states, and the container paints only the track beneath
 * them.
 */
#include "Velorin/Editor/SegmentedChoice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

class SegmentedChoice::Segment final : public QAbstractButton {
public:
    Segment(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCheckable(true);
        QFont font;
        font.setPixelSize(int(fontPoints));
        font.setWeight(QFont::Medium);
        setFont(font);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Width is the text plus horizontalPadding on both sides. Height is the track less the inset
    // above and below, so a segment fills the track inside its margins. Example: text 40 wide
    // gives 64 by 22.
    QSize sizeHint() const override {
        return {int(QFontMetrics(font()).horizontalAdvance(text()) + 2 * horizontalPadding),
                int(trackHeight - 2 * inset)};
    }
    // The minimum equals the preferred size, so a layout never squeezes a segment or clips its
    // text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorEnvironment env = colorEnvironmentFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath capsule = continuousCapsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (isChecked()) {
            // Raised above the track: a veil of the rim lifts it in the dark as well.
            painter.fillPath(capsule, Theme::warmWhite.resolve(env));
            painter.fillPath(capsule, Theme::rim.opacity(0.5).resolve(env));
            painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
            painter.drawPath(capsule);
        } else if (underMouse() || isDown()) {
            painter.fillPath(capsule, Theme::inkFaint.opacity(0.6).resolve(env));
        }
        if (focusRing_.shows()) {
            painter.setPen(QPen(Theme::honey.resolve(env), 1.5));
            painter.drawPath(capsule);
        }
        painter.setFont(font());
        // The checked segment's text is in full ink and the others are muted.
        painter.setPen((isChecked() ? Theme::ink : Theme::inkMuted).resolve(env));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    FocusRing focusRing_{this};
};

SegmentedChoice::SegmentedChoice(QWidget* parent) : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    // Margins equal to inset keep that gap between the track's edge and the segments.
    row_->setContentsMargins(int(inset), int(inset), int(inset), int(inset));
    // No spacing, so neighbouring segments' capsules touch.
    row_->setSpacing(0);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QAbstractButton* SegmentedChoice::addSegment(const QString& text, const char* name) {
    // The container is the parent and owns the segment; the group and the row only hold it.
    auto* segment = new Segment(text, this);
    segment->setObjectName(name);
    group_->addButton(segment);
    row_->addWidget(segment);
    segments_.push_back(segment);
    return segment;
}

void SegmentedChoice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    // The track is a capsule over the whole widget, painted before the child segments draw over
    // it.
    painter.fillPath(continuousCapsule(QRectF(rect())), Theme::inkFaint.opacity(0.7).resolve(env));
}

}  // namespace velorin
