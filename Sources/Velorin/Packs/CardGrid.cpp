/*
 * Lays out cell widgets in equal-width columns, row by row, and animates changes to the list.
 * `setCells` compares the new list with the old one. Cells that stay glide from their current
 * geometry, new cells appear with a scaled presence, and removed cells leave and are then hidden.
 * A removed cell is deleted only if `discard` marked it. `Transitions` holds each cell's presence,
 * the shared glide value and the start and target rectangles. Each step of the glide calls
 * `moved()`, which places the cells again. `place()` serves both as the height measure for
 * `heightForWidth` and as the layout pass.
 */
#include "Velorin/Packs/CardGrid.h"

#include <QEvent>

#include <algorithm>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {

// Mixes each component linearly and rounds it: at `p` 0.25, an x going from 0 to 100 gives 25.
QRect between(const QRect& from, const QRect& to, double p) {
    auto mix = [p](int a, int b) { return int(std::lround(a + (b - a) * p)); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

}  // namespace

// The moving parts of a change: the glide of the cells that stay, and each
// cell's way in or out.
class CardGrid::Transitions {
public:
    struct Entry {
        QPointer<QWidget> cell;
        std::unique_ptr<PresentedView> presence;
        // Set by `discard` while the cell is leaving; the hide callback then deletes the cell.
        bool discarded = false;
    };

    // The glide starts at 1, meaning at rest, and each animation step re-places the cells.
    explicit Transitions(CardGrid* grid) : glide(1.0, [grid] { grid->moved(); }) {}

    Entry& entry(QWidget* cell) {
        Entry& e = entries[cell];
        if (e.cell != cell) {  // new, or a stale entry of a deleted cell at the same address
            e.cell = cell;
            // The cell enters from `enteringScale` with the given second value of 0.
            e.presence = std::make_unique<PresentedView>(cell, PresenceStyle{CardGrid::enteringScale, 0});
            e.discarded = false;
        }
        return e;
    }
    const Entry* find(const QWidget* cell) const {
        auto it = entries.find(const_cast<QWidget*>(cell));
        // A match on the address alone is not enough; the entry's `QPointer` must still point at
        // this cell, otherwise it belongs to a deleted one.
        return it != entries.end() && it->second.cell == cell ? &it->second : nullptr;
    }

    AnimatedValue<double> glide;  // 0 at `from`, 1 at the targets
    std::map<QWidget*, QRect> from;
    // Mutable because the const `place()` records the targets.
    mutable std::map<const QWidget*, QRect> targets;
    std::map<QWidget*, Entry> entries;
};

CardGrid::CardGrid(QWidget* parent) : QWidget(parent), transitions_(std::make_unique<Transitions>(this)) {
    setObjectName("packsGrid");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

CardGrid::~CardGrid() = default;

void CardGrid::setCells(std::vector<QWidget*> cells, bool animated) {
    Transitions& t = *transitions_;
    // Animates only when asked, while visible, and when motion is not set to instant.
    const bool animate = animated && isVisible() && !velorin::Motion::instant();
    // The same list needs no transitions, only making sure every cell shows.
    if (cells == cells_) {
        for (QWidget* cell : cells_) cell->show();
        return;
    }
    std::vector<QWidget*> old = std::move(cells_);
    auto listed = [](const std::vector<QWidget*>& list, QWidget* cell) {
        return std::find(list.begin(), list.end(), cell) != list.end();
    };

    // Cells that stay glide from where they stand now.
    t.from.clear();
    // With reduced motion, staying cells jump to their new place, while entering and leaving cells
    // still animate.
    if (animate && !Display::reduceMotion()) {
        for (QWidget* cell : cells)
            if (listed(old, cell) && !cell->isHidden()) t.from[cell] = cell->geometry();
    }
    for (QWidget* cell : cells) {
        // Cells are adopted as children so this widget can place them.
        if (cell->parentWidget() != this) cell->setParent(this);
        // A cell called back while it is still leaving counts as entering, so it reappears instead
        // of finishing its exit.
        const bool entering = !listed(old, cell) || isLeaving(cell);
        Transitions::Entry& e = t.entry(cell);
        // Coming back cancels any pending discard.
        e.discarded = false;
        if (entering && animate) {
            e.presence->appear(Animation::spring(Theme::snappy));
            // Raised so the growing cell draws above its neighbours.
            cell->raise();
        } else if (entering) {
            // Without animation, the presence is shown at once, which also ends any leave still in
            // progress.
            e.presence->show();
        }
        cell->show();
    }
    for (QWidget* cell : old) {
        if (listed(cells, cell)) continue;
        Transitions::Entry& e = t.entry(cell);
        // The guard lets the callback skip a cell deleted before its exit ends.
        QPointer<QWidget> guard(cell);
        auto hide = [this, guard] {
            if (!guard) return;
            guard->hide();
            const Transitions::Entry* left = transitions_->find(guard);
            // Only discarded cells are deleted; the others are just hidden and can be listed again
            // later.
            if (left && left->discarded) {
                transitions_->entries.erase(guard.data());
                guard->deleteLater();
            }
        };
        if (animate) {
            // Lowered so the leaving cell draws under the others.
            cell->lower();
            e.presence->leave(Animation::spring(Theme::snappy), hide);
        } else {
            // The presence is reset to shown, then the cell is hidden at once.
            e.presence->show();
            hide();
        }
    }
    cells_ = std::move(cells);
    // The glide restarts from 0 only when some staying cell has a start rectangle.
    if (!t.from.empty()) {
        t.glide.setValue(0);
        t.glide.animateTo(1, Animation::spring(Theme::snappy));
    } else {
        t.glide.setValue(1);
    }
    // Placing at once records the new targets; at glide 0, staying cells keep their old
    // rectangles.
    place(width(), true);
    updateGeometry();
}

void CardGrid::discard(QWidget* cell) {
    if (!cell) return;
    // A leaving cell's deletion waits for its hide callback.
    if (isLeaving(cell)) {
        transitions_->entry(cell).discarded = true;
        return;
    }
    // Otherwise its entry is dropped and the cell deleted now.
    transitions_->entries.erase(cell);
    cell->hide();
    cell->deleteLater();
}

bool CardGrid::isLeaving(const QWidget* cell) const {
    const Transitions::Entry* e = transitions_->find(cell);
    return e && e->presence->isLeaving();
}

QRect CardGrid::targetGeometry(const QWidget* cell) const {
    auto it = transitions_->targets.find(cell);
    // An unknown cell gives an empty rectangle.
    return it == transitions_->targets.end() ? QRect() : it->second;
}

void CardGrid::moved() {
    place(width(), true);
    const AnimatedValue<double>& glide = transitions_->glide;
    // Start rectangles are dropped once the glide rests at 1, so later layouts go straight to the
    // targets.
    if (!glide.isAnimating() && glide.value() >= 1) transitions_->from.clear();
}

// Counts how many `minimumColumn`-wide columns with `spacing` between them fit. Adding one
// `spacing` to the width accounts for there being one gap fewer than columns. The result is at
// least 1.
int CardGrid::columns(int width) { return std::max(1, (width + spacing) / (minimumColumn + spacing)); }

int CardGrid::place(int width, bool move) const {
    const Transitions& t = *transitions_;
    const int n = columns(width);
    // Columns share the width left after the gaps, rounded down and at least 1, so they can be
    // wider than `minimumColumn`.
    const int column = std::max(1, (width - spacing * (n - 1)) / n);
    const double glide = t.glide.value();
    // Targets are rebuilt on every layout pass, so removed cells drop out.
    if (move) t.targets.clear();
    int y = 0;
    for (std::size_t start = 0; start < cells_.size(); start += std::size_t(n)) {
        int rowHeight = 0;
        const std::size_t end = std::min(cells_.size(), start + std::size_t(n));
        for (std::size_t i = start; i < end; ++i) {
            QWidget* cell = cells_[i];
            // Each cell's height comes from `heightForWidth` at the column width when it supports
            // that, else from its size hint.
            const int h = cell->hasHeightForWidth() ? cell->heightForWidth(column) : cell->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
            // The measuring pass stops here and leaves geometry untouched.
            if (!move) continue;
            const QRect target(int(i - start) * (column + spacing), y, column, h);
            t.targets[cell] = target;
            auto from = t.from.find(cell);
            // A cell with a start rectangle is interpolated while the glide is below 1; the others
            // go straight to their target.
            cell->setGeometry(from != t.from.end() && glide < 1 ? between(from->second, target, glide) : target);
        }
        // A row is as tall as its tallest cell.
        y += rowHeight + spacing;
    }
    // The last row's trailing spacing is not counted, and an empty grid has a height of 0.
    return cells_.empty() ? 0 : y - spacing;
}

int CardGrid::heightForWidth(int width) const { return place(width, false); }

// The hint is a single column at the minimum width.
QSize CardGrid::sizeHint() const { return QSize(minimumColumn, heightForWidth(minimumColumn)); }

QSize CardGrid::minimumSizeHint() const { return QSize(0, 0); }

bool CardGrid::event(QEvent* event) {
    // A layout request from a cell, such as a changed size hint, re-places the cells and tells the
    // parent that the height may have changed.
    if (event->type() == QEvent::LayoutRequest) {
        place(width(), true);
        updateGeometry();
    }
    return QWidget::event(event);
}

void CardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
}

}  // namespace velorin
