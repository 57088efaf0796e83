#include "Velorin/Design/Layers/WindowGrowth.h"

#include <QScreen>

#include <algorithm>

namespace velorin {

int WindowGrowth::grownHeight(int current, int needed, int room) {
    if (needed <= current) return current;
    return std::max(current, std::min(needed, room));
}

void WindowGrowth::grow(QWidget* sheet, int margin) {
    QWidget* window = sheet ? sheet->window() : nullptr;
    QWidget* host = sheet ? sheet->parentWidget() : nullptr;
    if (!window || !host || window == sheet || window->isMaximized() || window->isFullScreen()) return;
    // Where something between the sheet's host and the window keeps its height, a taller window gives the sheet
    // nothing.
    for (QWidget* w = host; w; w = w->parentWidget()) {
        if (w->minimumHeight() == w->maximumHeight()) return;
        if (w == window) break;
    }
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const int frame = std::max(0, window->frameGeometry().height() - window->height());
    // The host grows with the window; what it lacks, the window takes on.
    const int needed = window->height() + sheet->sizeHint().height() + 2 * margin - host->height();
    const int height = grownHeight(window->height(), needed, available.height() - frame);
    if (height == window->height()) return;
    if (!window_) {
        window_ = window;
        before_ = window->height();
    }
    grown_ = height;
    window->resize(window->width(), height);
    // Kept on the screen: a window near its bottom moves up by what it grew past it.
    const int past = window->frameGeometry().bottom() - available.bottom();
    if (past > 0) window->move(window->x(), std::max(available.top(), window->y() - past));
}

void WindowGrowth::restore() {
    QPointer<QWidget> window = window_;
    window_ = nullptr;
    // A window the user resized since keeps the user's size.
    if (window && window->height() == grown_) window->resize(window->width(), before_);
}

}  // namespace velorin
