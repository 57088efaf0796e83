#pragma once
// Shows that a scroll area whose indicators are hidden holds more than it
// shows: while more lies below, the bottom of its viewport fades into the
// colour behind it, and a slim thumb along the right edge tells how much of
// the content is in view and where. Lives on the viewport, above the
// content, and takes no clicks.

#include <QPointer>
#include <QWidget>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Color.h"

class QScrollArea;

namespace velorin {

class ScrollHint : public QWidget {
    Q_OBJECT
public:
    static constexpr double fadeHeight = 28;  // points
    static constexpr double thumbWidth = 3;   // points

    // `background`: the colour the content sits on, which the fade turns into.
    ScrollHint(QScrollArea* area, ThemeColor background);

    // Whether content lies below the part in view.
    bool showsMore() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QScrollArea> area_;
    ThemeColor background_;
    DisplayObserver display_;
};

}  // namespace velorin
