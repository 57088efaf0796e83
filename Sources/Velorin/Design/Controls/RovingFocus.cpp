/*
 * Keeps a single Tab stop over a list of widgets by filtering their events. Each member's own
 * focus policy is saved in a dynamic property. makeStop adds TabFocus to the stop and strips it
 * from the rest. FocusIn on any member makes it the stop. Unmodified arrow, Home and End presses
 * pick the next visible, enabled member through shownFrom and focus it.
 */
#include "Velorin/Design/Controls/RovingFocus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVariant>

#include <cstdlib>

namespace velorin {

namespace {
// Saved only the first time, so calling setMembers again never saves a policy already stripped of
// TabFocus.
constexpr const char* policyProperty = "velorinOwnFocusPolicy";
}  // namespace

RovingFocus::RovingFocus(QObject* parent, int columns) : QObject(parent), columns_(columns) {}

void RovingFocus::setMembers(std::vector<QWidget*> members) {
    // QPointer members that were destroyed are null and skipped.
    for (const auto& old : members_) {
        if (old) old->removeEventFilter(this);
    }
    members_.clear();
    for (QWidget* member : members) {
        members_.emplace_back(member);
        member->installEventFilter(this);
        // What the control takes focus by, besides Tab, stays as it was.
        if (!member->property(policyProperty).isValid())
            member->setProperty(policyProperty, int(member->focusPolicy()));
    }
    // Keeps the current stop if it is still a member, otherwise takes the first; an empty list
    // leaves no stop.
    QWidget* keep = indexOf(current_) >= 0 ? current_.data() : (members.empty() ? nullptr : members.front());
    makeStop(keep);
}

void RovingFocus::setCurrent(QWidget* member) {
    if (indexOf(member) < 0) return;
    // While one of them has the focus, that one stays the stop.
    for (const auto& m : members_) {
        // The focused member stays the stop.
        if (m && m->hasFocus()) return;
    }
    makeStop(member);
}

void RovingFocus::makeStop(QWidget* member) {
    current_ = member;
    for (const auto& m : members_) {
        if (!m) continue;
        const int own = m->property(policyProperty).toInt();
        // E.g. own StrongFocus: the stop keeps StrongFocus, the others get ClickFocus.
        m->setFocusPolicy(Qt::FocusPolicy(m == member ? (own | Qt::TabFocus) : (own & ~Qt::TabFocus)));
    }
}

int RovingFocus::indexOf(const QObject* member) const {
    if (!member) return -1;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i] == member) return int(i);
    }
    return -1;
}

QWidget* RovingFocus::shownFrom(int from, int step) const {
    // Left and Right skip hidden or disabled members. A grid step checks one cell only: with 3
    // columns, Up from index 4 tries index 1.
    for (int i = from + step; i >= 0 && i < int(members_.size()); i += step) {
        QWidget* m = members_[std::size_t(i)];
        if (m && m->isVisible() && m->isEnabled()) return m;
        // A grid's vertical step that lands on a hidden control goes no further.
        if (std::abs(step) > 1) return nullptr;
    }
    return nullptr;
}

bool RovingFocus::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0) return false;
    if (event->type() == QEvent::FocusIn) {
        makeStop(members_[std::size_t(index)]);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad arrows still count; any other modifier leaves the key to the control.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int columns = columnsOf_ ? columnsOf_() : columns_;
    // With no columns the row is the whole list, though Up and Down then step by one anyway.
    const int row = columns > 0 ? columns : int(members_.size());
    QWidget* next = nullptr;
    switch (key->key()) {
        case Qt::Key_Left:
            next = shownFrom(index, -1);
            break;
        case Qt::Key_Right:
            next = shownFrom(index, 1);
            break;
        case Qt::Key_Up:
            next = columns > 0 ? shownFrom(index, -row) : shownFrom(index, -1);
            break;
        case Qt::Key_Down:
            next = columns > 0 ? shownFrom(index, row) : shownFrom(index, 1);
            break;
        case Qt::Key_Home:
            // Starting just outside an end finds the first shown member from the top, or the last
            // from the bottom.
            next = shownFrom(-1, 1);
            break;
        case Qt::Key_End:
            next = shownFrom(int(members_.size()), -1);
            break;
        default:
            return false;
    }
    // At an end the key stops here rather than scrolling what lies around.
    if (next) next->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace velorin
