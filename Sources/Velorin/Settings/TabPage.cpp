#include "Velorin/Settings/TabPage.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace velorin {

namespace {

// The scrolled column. The area makes it at least as tall as its minimum;
// where its parts wrap, the parts' minimums are their heights at their
// narrowest, far taller than at the width they get, and the page would
// scroll on past its end. Its height for its width is what it needs.
class Column final : public QWidget {
public:
    QSize minimumSizeHint() const override {
        const QSize least = QWidget::minimumSizeHint();
        if (layout() && layout()->hasHeightForWidth()) return {least.width(), 0};
        return least;
    }
};

}  // namespace

TabPage::TabPage(QWidget* parent) : QScrollArea(parent) {
    setFocusPolicy(Qt::ClickFocus);  // the page is no Tab stop; its controls are
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The water shows through: neither the area nor its page paint a background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* page = new Column;
    column_ = new QVBoxLayout(page);
    column_->setContentsMargins(0, 0, 0, bottomPadding);
    column_->setSpacing(spacing);
    setWidget(page);
    // setWidget turns the page's background on: off again.
    page->setAutoFillBackground(false);
}

void TabPage::add(QWidget* part) { column_->addWidget(part); }

void TabPage::add(QLayout* part) { column_->addLayout(part); }

void TabPage::finish() { column_->addStretch(1); }

}  // namespace velorin
