/*
 * Builds one row of the shortcut list and keeps it in step with the binding it is given. The
 * constructor lays out a glass card holding the switch, the gesture's tile and name, an arrow, an
 * optional app icon, the action text, the scope label and a duplicate chip in its own holder. It
 * also builds a context menu with edit and delete. Every later change goes through show, which
 * rewrites the parts, animates the card's opacity when the enabled state flips and shakes the chip
 * only when a conflict newly appears. User actions leave as signals carrying the binding's id.
 */
#include "Velorin/Settings/Shortcuts/BindingRow.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <cmath>

#include "Velorin/App/AppInfo.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Packs/Card/ScopeLabel.h"
#include "Velorin/Settings/Shortcuts/MyShortcutsRules.h"

namespace velorin {

namespace {

// The icon of the app an action opens, if it opens one and the app has one.
std::optional<QImage> openedAppIcon(const Action& action) {
    // Only an OpenApp action with a non-empty bundle ID reaches the icon lookup; every other
    // action gives no icon, which show turns into a hidden icon label.
    if (const auto* open = action.as<Action::OpenApp>()) {
        if (!open->bundleID.empty()) return AppInfo::icon(open->bundleID);
    }
    return std::nullopt;
}

// The arrow between the gesture and the action.
class Arrow final : public QWidget {
public:
    explicit Arrow(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, QRectF(rect()), "arrow.right", Theme::honey.resolve(colorEnvironmentFor(this)), 11);
    }
};

}  // namespace

// The shake's callback re-places the chip and the opacity's callback re-applies the card's effect;
// opacity starts at its end value, so a row built disabled appears at 0.6 without animating.
BindingRow::BindingRow(const Binding& binding, bool conflict, QWidget* parent)
    : QWidget(parent),
      binding_(binding),
      shake_([this] { placeChip(); }),
      opacity_(binding.enabled ? 1.0 : disabledOpacity, [this] { applyOpacity(); }) {
    setObjectName("bindingRow");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new GlassCard(12, 14, ThemeColor::clear(), this);
    outer->addWidget(card_);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    card_->contentLayout()->addLayout(row);

    switch_ = new LiquidSwitch(binding_.enabled, std::nullopt, card_);
    switch_->setObjectName("row.switch");
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) { emit switched(binding_.id, on); });
    row->addWidget(switch_, 0, Qt::AlignVCenter);

    tile_ = new SymbolTile(std::string(symbol(binding_.gesture)), binding_.enabled, 32, card_);
    tile_->setObjectName("row.tile");
    row->addWidget(tile_, 0, Qt::AlignVCenter);

    gesture_ = new ThemedText(qt(displayName(binding_.gesture)), Fonts::system(13, QFont::DemiBold), Theme::ink, card_);
    gesture_->setObjectName("row.gesture");
    gesture_->setFixedWidth(gestureWidth);
    row->addWidget(gesture_, 0, Qt::AlignVCenter);

    row->addWidget(new Arrow(card_), 0, Qt::AlignVCenter);

    appIcon_ = new QLabel(card_);
    appIcon_->setObjectName("row.appIcon");
    appIcon_->setFixedSize(iconSide, iconSide);
    appIcon_->setScaledContents(true);
    row->addWidget(appIcon_, 0, Qt::AlignVCenter);

    action_ = new ThemedText(QString(), Fonts::system(13), Theme::ink, card_);
    action_->setObjectName("row.action");
    row->addWidget(action_, 1, Qt::AlignVCenter);
    row->addSpacing(6);

    scope_ = new ScopeLabel(binding_.apps, MyShortcutsRules::scopeIcons, card_);
    scope_->setObjectName("row.scope");
    row->addWidget(scope_, 0, Qt::AlignVCenter);

    // The chip shakes inside a holder that keeps its place in the row.
    chipHolder_ = new QWidget(card_);
    chip_ = new Chip(MyShortcutsRules::duplicateText, "exclamationmark.triangle.fill", Theme::warning.opacity(0.15),
                     Theme::warning, chipHolder_);
    chip_->setObjectName("row.duplicate");
    chip_->setToolTip(MyShortcutsRules::duplicateHelp);
    const QSize chipSize = chip_->sizeHint();
    // The holder is wider than the chip by twice the shake amplitude, so the chip can swing that
    // far either way without leaving its holder or shifting the row's other parts.
    chipHolder_->setFixedSize(chipSize.width() + 2 * int(ShakeEffect::amplitude), chipSize.height());
    row->addWidget(chipHolder_, 0, Qt::AlignVCenter);

    menu_ = new QMenu(this);
    QAction* edit = menu_->addAction(MyShortcutsRules::editText);
    edit->setObjectName("row.edit");
    connect(edit, &QAction::triggered, this, [this] { emit editRequested(binding_.id); });
    QAction* remove = menu_->addAction(MyShortcutsRules::deleteText);
    remove->setObjectName("row.delete");
    connect(remove, &QAction::triggered, this, [this] { emit deleteRequested(binding_.id); });

    // Starting from the opposite value makes show see a change, so the holder's visibility is set
    // on the first call, and a row built in conflict starts its first shake.
    conflict_ = !conflict;  // so the first show sets everything
    // show compares against binding_ and then overwrites it, so it is given a copy; enabled is
    // unchanged here, so no animation starts, and applyOpacity sets the starting value once.
    Binding first = binding_;
    show(first, conflict);
    applyOpacity();
}

BindingRow::~BindingRow() = default;

void BindingRow::show(const Binding& binding, bool conflict) {
    // Read before binding_ is overwritten: only a real flip of enabled starts the spring toward 1
    // or 0.6, so refreshing with the same values never restarts it.
    const bool enabledChanged = binding.enabled != binding_.enabled;
    binding_ = binding;
    switch_->setOn(binding_.enabled);
    tile_->setSymbol(std::string(symbol(binding_.gesture)));
    tile_->setActive(binding_.enabled);
    gesture_->setText(qt(displayName(binding_.gesture)));
    // A custom title wins; otherwise the action's display name, which depends on where the binding
    // works.
    const QString actionText = qt(binding_.title.value_or(displayName(binding_.action, keyTarget(binding_.apps))));
    action_->setText(actionText);
    if (const auto icon = openedAppIcon(binding_.action)) {
        appIcon_->setPixmap(QPixmap::fromImage(*icon));
        appIcon_->setVisible(true);
    } else {
        appIcon_->clear();
        appIcon_->setVisible(false);
    }
    scope_->setApps(binding_.apps);
    if (enabledChanged) opacity_.animateTo(binding_.enabled ? 1.0 : disabledOpacity, Animation::spring(Theme::snappy));
    // conflict_ mirrors whether the chip is showing; an unchanged conflict touches nothing, which
    // keeps a repeated refresh from shaking again.
    if (conflict != conflict_) {
        conflict_ = conflict;
        chipHolder_->setVisible(conflict_);
        // A chip that comes into view shakes; one that stays does not shake again.
        if (conflict_) {
            ++shakes_;
            shake_.trigger(true);
        }
    }
}

void BindingRow::applyOpacity() {
    const double value = opacity_.value();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect());
    // At full strength the effect is removed rather than kept at 1, so an enabled row is drawn
    // with no effect; values of 0.999 and above count as full.
    if (value >= 0.999) {
        if (effect) card_->setGraphicsEffect(nullptr);
        return;
    }
    // One effect is made per stretch below full strength and reused for each value until the row
    // returns to full.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(card_);
        card_->setGraphicsEffect(effect);
    }
    effect->setOpacity(value);
}

// At rest (offset 0) the chip sits at x = amplitude, the middle of its holder; an offset of minus
// the amplitude brings it to x = 0.
void BindingRow::placeChip() { chip_->move(int(std::lround(ShakeEffect::amplitude + shake_.offset())), 0); }

void BindingRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Puts the chip back at its current shake position after the row is resized.
    placeChip();
}

void BindingRow::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    // A double-click asks for the same edit as the menu's Edit action.
    emit editRequested(binding_.id);
}

void BindingRow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The menu opens at the pointer's screen position; popup returns at once, and the chosen
    // action sends its signal.
    menu_->popup(event->globalPos());
}

}  // namespace velorin
