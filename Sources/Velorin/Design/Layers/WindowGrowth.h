#pragma once
// A sheet taller than its window makes the window taller while it is shown,
// as far as the window's screen allows, and the window goes back to its
// height when the sheet goes (unless the user has resized it meanwhile). The
// sheet thus uses the window's height instead of scrolling in a slot.

#include <QPointer>
#include <QWidget>

namespace velorin {

class WindowGrowth {
public:
    // The window height a sheet that needs `needed` (margins included) asks
    // for: the current one when it is tall enough, else `needed` up to
    // `room` (the screen's available height less the window's frame), never
    // less than the current one.
    static int grownHeight(int current, int needed, int room);

    // Grows `sheet`'s top-level window so that `sheet`'s height hint and
    // `margin` above and below fit in its host (the sheet's parent, which
    // grows with the window unless something between them keeps its height).
    void grow(QWidget* sheet, int margin);
    // Gives back the height taken; nothing when nothing was taken.
    void restore();

private:
    QPointer<QWidget> window_;
    int before_ = 0;
    int grown_ = 0;
};

}  // namespace velorin
