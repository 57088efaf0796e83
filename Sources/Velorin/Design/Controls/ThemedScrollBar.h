#pragma once
// The scroll bar of the design: a thin rounded handle in muted ink, without
// arrows or groove, drawn in the appearance of the view it scrolls (so a dark
// popover gets a dark-appearance bar). The desktop's own bar, with its arrows
// and light groove, stands out on the glass surfaces.

#include <QScrollBar>

class QAbstractScrollArea;

namespace velorin {

class ThemedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int thickness = 8;

    explicit ThemedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Gives `area` a vertical bar of this kind; returns it.
    static ThemedScrollBar* install(QAbstractScrollArea* area);

    // Where the handle is drawn, in the bar's coordinates.
    QRect handleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace velorin
