#include "Velorin/Design/Layers/SheetHost.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Layers/EffectsOverlay.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {
// Where a popover was placed, told to the popover as dynamic properties.
constexpr const char* arrowEdgeProperty = "velorinPopoverArrowEdge";
constexpr const char* arrowXProperty = "velorinPopoverArrowX";
}  // namespace

// The dim over a lower sheet: the host's own dim again, taking clicks as the host does.
class SheetHost::Dimmer final : public QWidget {
public:
    explicit Dimmer(SheetHost* host) : QWidget(host), host_(host) {
        setObjectName("sheetDimmer");
        EffectsOverlay::setCoversEffects(this);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override { paintDim(*this); }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        host_->requestDismissTop();
    }

private:
    SheetHost* host_;
};

SheetHost::SheetHost(QWidget* covered) : QWidget(covered), dimmer_(new Dimmer(this)) {
    setObjectName("sheetHost");
    // It takes the keys its sheets leave alone, but is no Tab stop.
    setFocusPolicy(Qt::ClickFocus);
    covered->installEventFilter(this);
    setGeometry(covered->rect());
    // Glows and splashes of what lies beneath must not shine through the dimmer and the sheets.
    EffectsOverlay::setCoversEffects(this);
    hide();
}

SheetHost::~SheetHost() {
    // The sheets are our children and die after our members: they must not
    // tell us. That includes dismissed ones still waiting to be deleted.
    for (QObject* child : children()) disconnect(child, nullptr, this, nullptr);
}

bool SheetKeys::handle(QKeyEvent* event) const {
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) return false;
    const std::function<void()>* action = nullptr;
    if (event->key() == Qt::Key_Escape) action = &cancel;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) action = &accept;
    if (!action || !*action) return false;  // a key the sheet leaves alone goes on up
    event->accept();
    // Through a copy: the action may dismiss the sheet that holds these keys.
    if (auto run = *action) run();
    return true;
}

SheetHost& SheetHost::over(QWidget* widget) {
    if (SheetHost* host = of(widget)) return *host;
    return *new SheetHost(widget->window());
}

SheetHost* SheetHost::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* host = w->findChild<SheetHost*>(QString(), Qt::FindDirectChildrenOnly)) return host;
    }
    return nullptr;
}

QWidget* SheetHost::topSheet() const {
    for (auto it = sheets_.rbegin(); it != sheets_.rend(); ++it) {
        if (it->sheet) return it->sheet;
    }
    return nullptr;
}

void SheetHost::sheetDestroyed(QObject* sheet) {
    const bool was = isPresenting();
    // A widget tells it is destroyed before its guards are cleared: drop it by address.
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(), [&](const Entry& e) { return e.sheet == sheet; }),
                  sheets_.end());
    prune();
    placeDimmer();
    if (was && !isPresenting()) {
        hide();
        emit presentingChanged(false);
    }
}

void SheetHost::showSheet(std::unique_ptr<QWidget> owned, SheetKeys keys, QWidget* anchor) {
    if (!owned) return;
    prune();
    const bool wasPresenting = isPresenting();
    QWidget* sheet = owned.release();
    sheet->setParent(this);
    sheets_.push_back({sheet, std::move(keys), anchor});
    // A member function: Qt refuses a unique connection to a lambda, and then makes none.
    connect(sheet, &QObject::destroyed, this, &SheetHost::sheetDestroyed, Qt::UniqueConnection);
    // Nothing of what lies beneath may shine through it, lower sheets included.
    EffectsOverlay::setCoversEffects(sheet);
    setGeometry(parentWidget()->rect());
    layoutSheets();
    show();
    raise();
    // The window's effects stay above the sheets, so that a sheet's own glows
    // and shadows show; what lies beneath a sheet is kept out of them.
    EffectsOverlay::of(this)->raise();
    sheet->show();
    sheet->raise();
    placeDimmer();
    sheet->setFocus(Qt::OtherFocusReason);
    if (!sheet->hasFocus()) setFocus(Qt::OtherFocusReason);
    if (!wasPresenting) emit presentingChanged(true);
}

void SheetHost::dismiss(QWidget* sheet) {
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const Entry& e) { return e.sheet == sheet; });
    if (it == sheets_.end()) return;
    sheets_.erase(it);
    sheet->hide();
    sheet->deleteLater();
    prune();
    placeDimmer();
    if (!isPresenting()) {
        hide();
        emit presentingChanged(false);
    } else if (QWidget* top = topSheet()) {
        top->setFocus(Qt::OtherFocusReason);
    }
}

void SheetHost::dismissShown(QWidget* sheet) {
    if (!sheet) return;
    if (auto* host = qobject_cast<SheetHost*>(sheet->parentWidget())) host->dismiss(sheet);
}

void SheetHost::prune() {
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(), [](const Entry& e) { return !e.sheet; }),
                  sheets_.end());
}

void SheetHost::placeDimmer() {
    for (std::size_t i = sheets_.size(); i-- > 1;) {
        const Entry& entry = sheets_[i];
        if (!entry.sheet || entry.anchor) continue;
        dimmer_->setGeometry(rect());
        dimmer_->stackUnder(entry.sheet);
        dimmer_->show();
        return;
    }
    dimmer_->hide();
}

void SheetHost::layoutSheets() {
    dimmer_->setGeometry(rect());
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    for (const auto& entry : sheets_) {
        if (!entry.sheet) continue;
        // A sheet never runs off the window: one made larger than the room
        // there is gives way (its content scrolls or shrinks).
        entry.sheet->setMinimumSize(entry.sheet->minimumSize().boundedTo(area.size()));
        const QSize hint = entry.sheet->sizeHint().expandedTo(entry.sheet->minimumSizeHint());
        if (entry.anchor) {
            const QRect anchor(mapFrom(window(), entry.anchor->mapTo(window(), QPoint(0, 0))), entry.anchor->size());
            const int minimumHeight = std::max(entry.sheet->minimumSizeHint().height(), entry.sheet->minimumHeight());
            const PopoverPlacement placed = placePopover(hint, minimumHeight, anchor, area);
            entry.sheet->setGeometry(placed.frame);
            entry.sheet->setProperty(arrowEdgeProperty, int(placed.arrowEdge));
            entry.sheet->setProperty(arrowXProperty, placed.arrowX);
            continue;
        }
        const QSize size = hint.boundedTo(area.size()).expandedTo(QSize(1, 1));
        QRect frame(QPoint(0, 0), size);
        frame.moveCenter(rect().center());
        entry.sheet->setGeometry(frame);
    }
}

SheetHost::PopoverPlacement SheetHost::placePopover(QSize wanted, int minimumHeight, QRect anchor, QRect area) {
    const int belowTop = anchor.y() + anchor.height() + popoverGap;
    const int belowRoom = area.y() + area.height() - belowTop;
    const int aboveBottom = anchor.y() - popoverGap;  // just past the popover's last row
    const int aboveRoom = aboveBottom - area.y();
    bool below = true;
    int height = wanted.height();
    if (height <= belowRoom) {
        below = true;
    } else if (height <= aboveRoom) {
        below = false;
    } else {
        // Fits on neither side: the roomier one, shortened to its room.
        below = belowRoom >= aboveRoom;
        height = std::max(std::min(height, below ? belowRoom : aboveRoom), minimumHeight);
    }
    const int width = std::max(1, std::min(wanted.width(), area.width()));
    const int middle = anchor.x() + anchor.width() / 2;
    const int left = std::clamp(middle - width / 2, area.x(), std::max(area.x(), area.x() + area.width() - width));
    PopoverPlacement placed;
    placed.frame = QRect(left, below ? belowTop : aboveBottom - height, width, std::max(1, height));
    placed.arrowEdge = below ? Qt::TopEdge : Qt::BottomEdge;
    placed.arrowX = std::clamp(middle - left, 0, width);
    return placed;
}

std::optional<SheetHost::PopoverPlacement> SheetHost::placementOf(const QWidget* popover) {
    if (!popover) return std::nullopt;
    const QVariant edge = popover->property(arrowEdgeProperty);
    if (!edge.isValid()) return std::nullopt;
    PopoverPlacement placed;
    placed.frame = popover->geometry();
    placed.arrowEdge = Qt::Edge(edge.toInt());
    placed.arrowX = popover->property(arrowXProperty).toInt();
    return placed;
}

void SheetHost::requestDismissTop() {
    prune();
    if (sheets_.empty()) return;
    // Called through a copy: the presenter may dismiss, which drops the entry.
    auto request = sheets_.back().keys.cancel;
    if (request) request();
}

bool SheetHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            layoutSheets();
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            raise();  // stays above children added later
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetHost::paintDim(QWidget& on) {
    QPainter painter(&on);
    QColor dim = Theme::shadow.resolve(colorEnvironmentFor(&on));
    dim.setAlphaF(0.28f);
    painter.fillRect(on.rect(), dim);
}

void SheetHost::paintEvent(QPaintEvent*) { paintDim(*this); }

void SheetHost::mousePressEvent(QMouseEvent* event) {
    event->accept();
    QWidget* top = topSheet();
    if (top && !top->geometry().contains(event->position().toPoint())) requestDismissTop();
}

void SheetHost::keyPressEvent(QKeyEvent* event) {
    // Keys the top sheet's widgets leave alone come up to here.
    prune();
    if (!sheets_.empty()) {
        const SheetKeys keys = sheets_.back().keys;
        if (keys.handle(event)) return;
        // Escape stops at an open sheet, whether or not the sheet answers it.
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velorin
