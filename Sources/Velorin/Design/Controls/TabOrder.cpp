/*
 * Walks the widget tree under a root depth first and collects the focusable widgets in the order
 * they are shown on screen. At each widget, the items of its layout are visited in visual order
 * before the children no layout places. `tabInLayoutOrder` then links the widgets it collected
 * pairwise into the Tab chain. The `seen_` set keeps a widget reached both through a layout and as
 * a child from being counted twice. Other windows are not entered, and a scroll area is entered
 * only through its content widget.
 */
#include "Velorin/Design/Controls/TabOrder.h"

#include <QGridLayout>
#include <QLayout>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <set>
#include <vector>

namespace velorin {

namespace {

constexpr const char* rovingProperty = "velorinOwnFocusPolicy";  // set by RovingFocus on its controls

class Walk {
public:
    void widget(QWidget* w, bool isRoot) {
        // A widget already visited, reached again through a layout or as a child, is skipped.
        if (!seen_.insert(w).second) return;
        if (!isRoot && w->isWindow()) return;
        // A control of a roving group counts where it stands, also while it is not the group's stop.
        const bool control = (w->focusPolicy() & Qt::TabFocus) || w->property(rovingProperty).isValid();
        // The root itself is never added, and a widget with a focus proxy is left out.
        if (!isRoot && control && !w->focusProxy()) found.push_back(w);
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget()) widget(area->widget(), false);
            // The scroll area's own children, such as its viewport and scroll bars, are not
            // walked; only the content widget is.
            return;
        }
        if (w->layout()) layout(w->layout());
        // Children no layout places, in the order they were made.
        for (QObject* child : w->children()) {
            if (auto* c = qobject_cast<QWidget*>(child)) widget(c, false);
        }
    }

    std::vector<QWidget*> found;

private:
    void layout(QLayout* l) {
        std::vector<int> order(std::size_t(l->count()));
        for (int i = 0; i < l->count(); ++i) order[std::size_t(i)] = i;
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            auto cell = [grid](int i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                return std::pair(row, column);
            };
            // Grid items are sorted by row, then by column; the sort is stable, so items sharing a
            // cell keep their index order. Example: (0,2) comes before (1,0).
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
        } else if (auto* box = qobject_cast<QBoxLayout*>(l); box && (box->direction() == QBoxLayout::RightToLeft ||
                                                                     box->direction() == QBoxLayout::BottomToTop)) {
            // A reversed box lists its items opposite to where they appear, so walking them
            // backwards follows the screen.
            std::reverse(order.begin(), order.end());
        }
        for (int i : order) {
            QLayoutItem* item = l->itemAt(i);
            // Items with neither a widget nor a layout, such as spacers, add nothing.
            if (!item) continue;
            if (QWidget* w = item->widget()) {
                widget(w, false);
            } else if (QLayout* inner = item->layout()) {
                layout(inner);
            }
        }
    }

    std::set<QWidget*> seen_;
};

}  // namespace

void tabInLayoutOrder(QWidget* root) {
    if (!root) return;
    Walk walk;
    walk.widget(root, true);
    // Each control is put after the one before it, so the chain runs from the first control found
    // to the last; with fewer than two controls nothing changes.
    for (std::size_t i = 1; i < walk.found.size(); ++i) QWidget::setTabOrder(walk.found[i - 1], walk.found[i]);
}

}  // namespace velorin
