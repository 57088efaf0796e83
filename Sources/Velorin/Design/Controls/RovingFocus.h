#pragma once
// A row or grid of controls that Tab visits as one stop, as a list: only one
// of them (the one last focused, else the one named current) is in the Tab
// chain, and the arrow keys move the focus among them (Left and Right along
// the row, Up and Down by a row of the grid, Home and End to the ends). A
// click still focuses any of them.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace velorin {

class RovingFocus final : public QObject {
public:
    // `columns` is how many controls a row of the grid holds; 0 for a single row.
    explicit RovingFocus(QObject* parent, int columns = 0);

    // The controls, in reading order; replaces the earlier ones.
    void setMembers(std::vector<QWidget*> members);
    // The control Tab stops at while none of them has the focus.
    void setCurrent(QWidget* member);
    QWidget* current() const { return current_; }
    void setColumns(int columns) { columns_ = columns; }
    // For a grid whose rows change with its width: asked at each key.
    void setColumns(std::function<int()> columns) { columnsOf_ = std::move(columns); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeStop(QWidget* member);
    int indexOf(const QObject* member) const;
    // The next shown member `step` places on from `from`, if any.
    QWidget* shownFrom(int from, int step) const;

    std::vector<QPointer<QWidget>> members_;
    QPointer<QWidget> current_;
    int columns_ = 0;
    std::function<int()> columnsOf_;
};

}  // namespace velorin
