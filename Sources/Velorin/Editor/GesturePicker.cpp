/*
 * Shows one gesture as a row of pop-up menus: a kind menu, then the detail menus that kind has.
 * The user's picks become new gestures through GestureChoices. gesture_ is the single source.
 * setGesture and each pick replace it and call showGesture, which selects the matching items and
 * hides the menus the kind lacks. Only picks that change the gesture emit gesturePicked.
 */
#include "Velorin/Editor/GesturePicker.h"

#include <QComboBox>
#include <QHBoxLayout>

#include "Velorin/Editor/GestureChoices.h"
#include "Velorin/Editor/PopUpMenu.h"

namespace velorin {
namespace {

// Every menu is a PopUpMenu with a fixed width and the given object name.
QComboBox* menu(QWidget* parent, const char* name, int width) {
    auto* box = new PopUpMenu(parent);
    box->setObjectName(name);
    box->setFixedWidth(width);
    return box;
}

// Selects the item whose data is `value`; a value no item has (a gesture
// recorded with more fingers than the menu lists) shows as the label's
// placeholder with no item selected.
void select(QComboBox* box, int value, const std::string& text) {
    const int index = box->findData(value);
    // The placeholder is cleared whenever the value has an item, so an earlier out-of-range
    // gesture's text does not linger.
    box->setPlaceholderText(index < 0 ? QString::fromStdString(text) : QString());
    box->setCurrentIndex(index);
}

}  // namespace

GesturePicker::GesturePicker(QWidget* parent) : QWidget(parent) {
    setObjectName("gesturePicker");
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);

    kind_ = menu(this, "gesturePicker.kind", GestureChoices::kindMenuWidth);
    for (auto k : GestureChoices::allKinds) {
        // Each item's data is the kind's enum value, read back by the activated handler and by
        // showGesture.
        kind_->addItem(QString::fromUtf8(GestureChoices::text(k).data(), qsizetype(GestureChoices::text(k).size())),
                       int(k));
    }
    fingers_ = menu(this, "gesturePicker.fingers", GestureChoices::fingerMenuWidth);
    // Finger items run from 1 to maxFingers and count items from 1 to maxCount, each item's data
    // being its number.
    for (int n = 1; n <= GestureChoices::maxFingers; ++n) {
        fingers_->addItem(QString::fromStdString(GestureChoices::fingerText(n)), n);
    }
    count_ = menu(this, "gesturePicker.count", GestureChoices::countMenuWidth);
    for (int n = 1; n <= GestureChoices::maxCount; ++n) {
        count_->addItem(QString::fromStdString(GestureChoices::countText(n)), n);
    }
    corner_ = menu(this, "gesturePicker.corner", GestureChoices::cornerMenuWidth);
    for (auto c : Gesture::allCorners) corner_->addItem(QString::fromStdString(GestureChoices::cornerText(c)), int(c));

    row_->addWidget(kind_, 0, Qt::AlignVCenter);
    row_->addWidget(fingers_, 0, Qt::AlignVCenter);
    row_->addWidget(count_, 0, Qt::AlignVCenter);
    row_->addWidget(corner_, 0, Qt::AlignVCenter);
    // The stretch keeps the menus packed at the leading edge.
    row_->addStretch(1);

    // `activated` is the user's pick only, also of the item already selected.
    connect(kind_, &QComboBox::activated, this, [this](int index) {
        // Picking a kind always resets to that kind's starting gesture, even for the kind already
        // shown; pick then drops it if nothing changed.
        pick(GestureChoices::pickingKind(GestureChoices::Kind(kind_->itemData(index).toInt())));
    });
    connect(fingers_, &QComboBox::activated, this,
            [this](int index) { pick(GestureChoices::pickingFingers(gesture_, fingers_->itemData(index).toInt())); });
    connect(count_, &QComboBox::activated, this,
            [this](int index) { pick(GestureChoices::pickingCount(gesture_, count_->itemData(index).toInt())); });
    connect(corner_, &QComboBox::activated, this, [this](int index) {
        pick(GestureChoices::pickingCorner(gesture_, Gesture::Corner(corner_->itemData(index).toInt())));
    });
    showGesture();
}

GesturePicker::~GesturePicker() = default;

void GesturePicker::setGesture(const Gesture& gesture) {
    // An equal gesture leaves the menus as they are.
    if (gesture == gesture_) return;
    gesture_ = gesture;
    showGesture();
}

void GesturePicker::pick(const Gesture& gesture) {
    // Re-picking what is shown writes nothing.
    if (gesture == gesture_) return;
    setGesture(gesture);
    // Emitted after the menus show the new gesture, with the stored copy.
    emit gesturePicked(gesture_);
}

void GesturePicker::showGesture() {
    const auto kind = GestureChoices::kind(gesture_);
    kind_->setCurrentIndex(kind_->findData(int(kind)));
    bool showsFingers = false, showsCount = false, showsCorner = false;
    for (const auto& slot : GestureChoices::detailMenus(kind)) {
        switch (slot.menu) {
            case GestureChoices::Menu::fingers:
                showsFingers = true;
                break;
            case GestureChoices::Menu::count:
                showsCount = true;
                break;
            case GestureChoices::Menu::corner:
                showsCorner = true;
                break;
            case GestureChoices::Menu::kind:
                break;
        }
    }
    // Only the menus the gesture's kind has are reselected; the others keep their last selection
    // while hidden.
    if (auto n = GestureChoices::fingers(gesture_)) select(fingers_, *n, GestureChoices::fingerText(*n));
    if (auto n = GestureChoices::count(gesture_)) select(count_, *n, GestureChoices::countText(*n));
    if (auto c = GestureChoices::corner(gesture_)) select(corner_, int(*c), GestureChoices::cornerText(*c));
    // Visibility is set last, from detailMenus, so switching kind hides the menus that no longer
    // apply.
    fingers_->setVisible(showsFingers);
    count_->setVisible(showsCount);
    corner_->setVisible(showsCorner);
}

}  // namespace velorin
