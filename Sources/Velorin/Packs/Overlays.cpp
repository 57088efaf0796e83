/*
 * Shows and removes overlay sheets for a widget. When the widget has a SheetHost, present and
 * dismiss hand the sheet to it, as a popover when there is an anchor. Otherwise the sheet is
 * parented to the top-level window, placed by place(), raised and focused; dismissing it then
 * hides it and deletes it later.
 */
#include "Velorin/Packs/Overlays.h"

#include <algorithm>

#include "Velorin/Design/Layers/SheetHost.h"

namespace velorin {

namespace {

// Sizes the sheet to its hint, capped at the window. With an anchor, its top-left sits 6 points
// below the anchor's bottom-left, clamped inside the window: for a window 800 wide, a 340-wide
// sheet and an anchor at x 700, the left edge clamps to 460. With no anchor, the sheet is centred.
void place(QWidget* sheet, QWidget* window, QWidget* anchor) {
    const QSize size = sheet->sizeHint().boundedTo(window->size());
    QRect frame(QPoint(0, 0), size);
    if (anchor) {
        const QPoint below = anchor->mapTo(window, QPoint(0, anchor->height() + 6));
        frame.moveTopLeft(below);
        frame.moveLeft(std::clamp(frame.left(), 0, std::max(0, window->width() - size.width())));
        frame.moveTop(std::clamp(frame.top(), 0, std::max(0, window->height() - size.height())));
    } else {
        frame.moveCenter(window->rect().center());
    }
    sheet->setGeometry(frame);
}

}  // namespace

void Overlays::present(QWidget* from, QWidget* sheet, std::function<void()> dismissRequested, QWidget* anchor) {
    if (SheetHost* host = SheetHost::of(from)) {
        if (anchor) {
            host->presentPopover(sheet, anchor, std::move(dismissRequested));
        } else {
            host->present(sheet, std::move(dismissRequested));
        }
        return;
    }
    QWidget* window = from->window();
    sheet->setParent(window);
    place(sheet, window, anchor);
    sheet->show();
    sheet->raise();
    sheet->setFocus(Qt::OtherFocusReason);
}

void Overlays::dismiss(QWidget* from, QWidget* sheet) {
    if (!sheet) return;
    // Only a sheet whose parent is the host goes back through it; a sheet placed by hand on the
    // window falls through to hide and deleteLater.
    if (SheetHost* host = SheetHost::of(from); host && sheet->parentWidget() == host) {
        host->dismiss(sheet);
        return;
    }
    sheet->hide();
    sheet->deleteLater();
}

}  // namespace velorin
