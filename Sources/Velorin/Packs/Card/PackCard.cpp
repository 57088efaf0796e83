/*
 * Shows one pack as a card: a head with tile, name, "Active now" badge, scope, edit button and
 * switch; a wrapped description; a disclosure button with a count that opens the shortcut list;
 * and art and a flood fill behind everything. refresh redraws every part from state_ and actions_,
 * and ends in refreshList, which builds the list on first open, keeps rows by binding id, animates
 * rows in and out, and lays them out as enabled rows, heading, spare rows, buttons. Edits from
 * rows and the menu picker go out through actions_.setShortcuts as a whole new list; they show
 * once setState brings them back. NewPackCard is the dashed "new pack" button, which grows on
 * hover and paints through an overlay while grown.
 */
#include "Velorin/Packs/Card/PackCard.h"

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Velorin/Design/KeptRows.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Packs/Card/PackCardRules.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "Velorin/App/AppLookups.h"
#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Controls/GlidingFrame.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/PulseDot.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/Layers/EffectsOverlay.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/PackVisuals/PackTile.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/MenuPicker/MenuCommandPicker.h"
#include "Velorin/Packs/Art/PackArt.h"
#include "Velorin/Packs/Art/PackArtLayer.h"
#include "Velorin/Packs/Card/ScopeLabel.h"
#include "Velorin/Packs/Card/ShortcutRow.h"
#include "Velorin/Packs/SymbolView.h"

namespace velorin {

namespace {

constexpr double activeNowScale = 0.00001;  // "Active now" grows from a point
constexpr double rowDrop = -6;              // rows come down from 6 points above
constexpr double rowCascade = 0.025;        // seconds between rows coming in
constexpr double rowLeave = 0.1;            // seconds for a row to fade out

// The pencil: a symbol on a 26-point cream circle with a faint rim.
class RoundButton : public QAbstractButton {
public:
    // The button is a fixed square `side` wide; `points` is the symbol's size.
    RoundButton(std::string symbol, double side, double points, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)), side_(side), points_(points), display_([this] {
              update();
          }) {
        setFixedSize(int(side_), int(side_));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment env = colorEnvironmentFor(this);
        const QRectF r(rect());
        painter.setBrush(Theme::cream.resolve(env));
        painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
        // Inset by a quarter point, so the 0.5-point rim stays inside the widget.
        painter.drawEllipse(r.adjusted(0.25, 0.25, -0.25, -0.25));
        Symbols::draw(painter, r, symbol_, Theme::ink.resolve(env), points_);
        if (focusRing_.shows()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Theme::honey.resolve(env), 2));
            painter.drawEllipse(r.adjusted(1, 1, -1, -1));
        }
    }

private:
    std::string symbol_;
    double side_;
    double points_;
    DisplayObserver display_;
    FocusRing focusRing_{this};
};

// A button whose label is a row of child views; the whole rectangle takes clicks.
class RowButton : public QAbstractButton {
public:
    explicit RowButton(QWidget* parent) : QAbstractButton(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    void add(QWidget* part) {
        // Parts ignore the mouse, so clicks on the label land on the button itself.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<QHBoxLayout*>(layout())->addWidget(part, 0, Qt::AlignVCenter);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Only the focus ring is painted here; the parts draw themselves.
        if (!focusRing_.shows()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::honey.resolve(colorEnvironmentFor(this)), 2));
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6));
    }

private:
    FocusRing focusRing_{this};
};

}  // namespace

// The description, wrapped; its height for a width is worked out once per
// width and text, since the grid asks for it on every layout.
class PackCard::Description : public ThemedText {
public:
    Description(QWidget* parent) : ThemedText(QString(), Fonts::system(12.5), Theme::inkMuted, parent) {
        setWrapping(true);
    }
    void setTextIfChanged(const QString& text) {
        if (text == this->text()) return;
        // Cached heights belong to one text, so they are cleared before the text changes.
        heights_.clear();
        setText(text);
    }
    int heightForWidth(int width) const override {
        auto it = heights_.find(width);
        // The first call at a width measures and stores the height; later calls at that width
        // return the stored value.
        if (it == heights_.end()) it = heights_.emplace(width, ThemedText::heightForWidth(width)).first;
        return it->second;
    }

private:
    mutable std::map<int, int> heights_;
};

// ---- PackCard

PackCard::PackCard(PackCardState state, PackCardActions actions, QWidget* parent)
    : PackCard(std::move(state), std::move(actions), AppDirectory::system(), appLookup(), {}, parent) {}

PackCard::PackCard(PackCardState state, PackCardActions actions, AppDirectory directory, AppLookup lookup,
                   ArtSource art, QWidget* parent)
    : GlassCard(16, 20, ThemeColor::clear(), parent),
      state_(std::move(state)),
      actions_(std::move(actions)),
      directory_(std::move(directory)),
      lookup_(std::move(lookup)),
      artSource_(std::move(art)) {
    setObjectName(QStringLiteral("packCard"));
    // Each frame of the chevron's animation sets its rotation.
    chevronTurn_.setOnFrame([this] { chevron_->setRotation(chevronTurn_.value()); });
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    // The card's bottom padding goes inside the frame that glides the card's
    // height, so what the frame cuts off is cut at the card's edge.
    const int bottom = int(std::lround(padding()));
    // Paired with the card's own bottom margin set to zero below, so the padding sits inside the
    // gliding frame.
    column->setContentsMargins(0, 0, 0, bottom);
    column->setSpacing(12);
    // Room the frame gives beyond the content stays below it.
    column->setAlignment(Qt::AlignTop);

    // The head.
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    tile_ = new PackTile(lookup_, state_.pack, state_.enabled, 44, content);
    tile_->setObjectName(QStringLiteral("packCard.tile"));
    head->addWidget(tile_, 0, Qt::AlignTop);

    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    name_ = new ThemedText(QString(), Fonts::rounded(16, QFont::Bold), Theme::ink, content);
    name_->setObjectName(QStringLiteral("packCard.name"));
    nameRow->addWidget(name_, 0, Qt::AlignVCenter);
    activeNow_ = new QWidget(content);
    activeNow_->setObjectName(QStringLiteral("packCard.activeNow"));
    auto* activeRow = new QHBoxLayout(activeNow_);
    activeRow->setContentsMargins(0, 0, 0, 0);
    activeRow->setSpacing(5);
    activeRow->addWidget(new PulseDot(Theme::success, activeNow_), 0, Qt::AlignVCenter);
    activeRow->addWidget(
        new ThemedText(QStringLiteral("Active now"), Fonts::system(11, QFont::DemiBold), Theme::success, activeNow_), 0,
        Qt::AlignVCenter);
    nameRow->addWidget(activeNow_, 0, Qt::AlignVCenter);
    activeNowPresence_ = std::make_unique<PresentedView>(activeNow_, PresenceStyle{activeNowScale, 0});
    nameRow->addStretch(1);
    names->addLayout(nameRow);
    scope_ = new ScopeLabel(state_.pack.apps, ScopeLabelRules::cardIcons, directory_, lookup_, content);
    scope_->setObjectName(QStringLiteral("packCard.scope"));
    names->addWidget(scope_, 0, Qt::AlignLeft);
    head->addLayout(names, 1);
    head->addSpacing(8);

    edit_ = new RoundButton("pencil", 26, 12, content);
    edit_->setObjectName(QStringLiteral("packCard.edit"));
    edit_->setToolTip(QStringLiteral("Edit this pack"));
    // Actions are looked up at click time, so ones replaced later by setActions are the ones that
    // get called.
    connect(edit_, &QAbstractButton::clicked, this, [this] {
        if (actions_.edit) actions_.edit();
    });
    head->addWidget(edit_, 0, Qt::AlignTop);

    switch_ = new LiquidSwitch(state_.enabled, PackStyle::switchFill(state_.pack), content);
    switch_->setObjectName(QStringLiteral("packCard.switch"));
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) {
        if (actions_.setEnabled) actions_.setEnabled(on);
    });
    head->addWidget(switch_, 0, Qt::AlignTop);
    column->addLayout(head);

    // The description.
    description_ = new Description(content);
    description_->setObjectName(QStringLiteral("packCard.description"));
    column->addWidget(description_);

    // The disclosure.
    auto* disclosure = new RowButton(content);
    disclosure->setObjectName(QStringLiteral("packCard.disclosure"));
    chevron_ = new SymbolView("chevron.right", 10, Theme::inkMuted, 12, disclosure);
    disclosure->add(chevron_);
    count_ = new ThemedText(QString(), Fonts::system(12, QFont::DemiBold), Theme::inkMuted, disclosure);
    count_->setObjectName(QStringLiteral("packCard.count"));
    disclosure->add(count_);
    disclosure_ = disclosure;
    // The grid is one Tab stop, a card's switch; Return opens the card.
    disclosure_->setFocusPolicy(Qt::ClickFocus);
    connect(disclosure_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
    column->addWidget(disclosure_, 0, Qt::AlignLeft);

    // The shortcut list is built when first opened.
    column_ = column;
    frame_ = new GlidingFrame(content, this);
    frame_->setObjectName(QStringLiteral("packCard.frame"));
    const QMargins margins = contentLayout()->contentsMargins();
    // The card's own bottom margin is zeroed; the column's bottom margin takes its place.
    contentLayout()->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    addContent(frame_);
    // This first refresh runs with built_ false, so the badge and list take their state without
    // animating.
    refresh();
    built_ = true;
}

// Dismisses a menu picker still shown over the card.
PackCard::~PackCard() { SheetHost::dismissShown(menuPicker_); }

void PackCard::setState(PackCardState state) {
    if (state == state_) return;
    state_ = std::move(state);
    refresh();
}

void PackCard::setActions(PackCardActions actions) {
    // What shows depends only on which actions are present.
    auto present = [](const PackCardActions& a) {
        return std::array<bool, 6>{bool(a.setEnabled), bool(a.edit),         bool(a.duplicate),
                                   bool(a.remove),     bool(a.setShortcuts), bool(a.reset)};
    };
    // Replacing actions with the same set of present ones skips refresh. The stored lambdas read
    // actions_ at click time, so they still reach the new callbacks.
    const bool reshaped = present(actions) != present(actions_);
    actions_ = std::move(actions);
    if (reshaped) refresh();
}

void PackCard::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    // The chevron turns to 90 degrees when open and back to 0 when closed.
    chevronTurn_.animateTo(expanded_ ? 90 : 0, Animation::spring(Theme::wobble));
    // Refreshing first lets the frame glide to the height of the content as it now stands.
    refresh();
    // The card grows to the open list, or back to its head, with the same spring.
    frame_->glide(Theme::wobble);
}

QString PackCard::countText() const { return count_->text(); }

bool PackCard::showsActiveNow() const { return isPresent(activeNow_, *activeNowPresence_); }

QString PackCard::descriptionText() const { return description_->text(); }

// While closed, no rows are reported, even if a closing list is still fading out.
std::vector<ShortcutRow*> PackCard::rows() const { return expanded_ ? order_ : std::vector<ShortcutRow*>{}; }

ShortcutRow* PackCard::row(const Uuid& id) const { return expanded_ ? rows_.find(id) : nullptr; }

bool PackCard::showsSpareHeading() const { return expanded_ && spareHeading_ && !spareHeading_->isHidden(); }

void PackCard::refresh() {
    const Pack& pack = state_.pack;
    const bool enabled = state_.enabled;
    tile_->setPack(pack);
    tile_->setActive(enabled);
    name_->setText(qt(pack.name));
    // The badge animates only after construction and while visible; otherwise it appears or goes
    // at once.
    setPresent(activeNow_, *activeNowPresence_, PackCardRules::isActiveHere(enabled, pack, state_.frontApp),
               built_ && isVisible() ? std::optional(Animation::spring(Theme::snappy)) : std::nullopt);
    scope_->setApps(pack.apps);
    scope_->setVisible(PackCardRules::showsScope(pack, directory_));
    edit_->setVisible(bool(actions_.edit));
    switch_->setFill(PackStyle::switchFill(pack));
    if (switch_->isOn() != enabled) switch_->setOn(enabled);
    // An empty summary shows a placeholder instead.
    description_->setTextIfChanged(pack.summary.empty() ? QStringLiteral("No description yet.") : qt(pack.summary));
    count_->setText(qt(PackCardRules::countText(state_.list())));
    chevron_->setRotation(chevronTurn_.value());

    setFlood(enabled);
    setFloodFill(PackStyle::floodFill(pack));
    const std::vector<QImage> images = artSource_ ? artSource_(pack.id) : PackArt::images(pack.id);
    // With no pictures, the layer is dropped. A first set, or a different number of pictures,
    // builds a new layer in the current look. The same number only switches the existing layer's
    // look.
    if (images.empty()) {
        if (art_) {
            art_.reset();
            setArt({});
        }
    } else if (!art_ || art_->images().size() != images.size()) {
        art_ = std::make_unique<PackArtLayer>(images, enabled, [this] { update(); });
        // The art callback fills the whole card rect with the layer's strip.
        setArt([this](QPainter& painter, const QRectF& card, const ColorEnvironment&) { art_->paint(painter, card); });
    } else {
        art_->setActive(enabled);
    }

    refreshList();
}

void PackCard::buildList() {
    // Built once; later calls return at once.
    if (list_) return;
    // The list lives in the same content widget as the disclosure, inside the gliding frame.
    QWidget* content = disclosure_->parentWidget();
    list_ = new QWidget(content);
    list_->setObjectName(QStringLiteral("packCard.list"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(7);
    spareHeading_ = new ThemedText(QStringLiteral("More shortcuts · pick a gesture to switch one on"),
                                   Fonts::system(11, QFont::DemiBold), Theme::inkMuted, list_);
    spareHeading_->setObjectName(QStringLiteral("packCard.spareHeading"));
    spareHeading_->setContentsMargins(0, 4, 0, 0);
    listButtons_ = new QWidget(list_);
    auto* buttons = new QHBoxLayout(listButtons_);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    addFromMenus_ = new PillButton(QString(), false, listButtons_);
    addFromMenus_->setObjectName(QStringLiteral("packCard.addFromMenus"));
    connect(addFromMenus_, &QAbstractButton::clicked, this, &PackCard::addFromMenus);
    buttons->addWidget(addFromMenus_);
    reset_ = new PillButton(QStringLiteral("Reset to defaults"), false, listButtons_);
    reset_->setObjectName(QStringLiteral("packCard.reset"));
    connect(reset_, &QAbstractButton::clicked, this, [this] {
        if (actions_.reset) actions_.reset();
    });
    buttons->addWidget(reset_);
    buttons->addStretch(1);
    column_->addWidget(list_);
    listPresence_ = std::make_unique<PresentedView>(list_, PresenceStyle{});
    headingPresence_ = std::make_unique<PresentedView>(spareHeading_, PresenceStyle{});
    buttonsPresence_ = std::make_unique<PresentedView>(listButtons_, PresenceStyle{});
}

void PackCard::refreshList() {
    // Closed and never opened: there is no list to update.
    if (!expanded_ && !list_) return;
    buildList();
    const bool animate = built_ && isVisible() && !Motion::instant();
    // Both are measured against listOpen_ before it is updated on the next line.
    const bool opening = expanded_ && !listOpen_;
    const bool closing = !expanded_ && listOpen_;
    listOpen_ = expanded_;
    if (!expanded_) {
        // The open list fades out as one, then its rows go.
        if (closing && animate) {
            // Out of the layout at once, so the card starts closing up, while
            // the list fades where it stood.
            column_->removeWidget(list_);
            // When the fade ends, listOutOfSight hides the list and drops its rows.
            listPresence_->leave(Animation::easeOut(rowLeave), [this] { listOutOfSight(); });
        } else if (!listPresence_->isLeaving()) {
            // A fade already running finishes the job itself; otherwise the list is hidden now.
            listOutOfSight();
        }
        return;
    }
    // Put back if a close took it out of the layout.
    if (column_->indexOf(list_) < 0) column_->addWidget(list_);
    list_->show();
    listPresence_->show();
    const std::vector<Binding>& list = state_.list();
    const bool editable = bool(actions_.setShortcuts);

    // Rows are kept by shortcut id; only new ones are made and gone ones dropped.
    std::vector<ShortcutRow*> on;
    std::vector<ShortcutRow*> off;
    std::vector<ShortcutRow*> entering;
    for (const Binding& binding : list) {
        const bool clashes = PackCardRules::clashes(binding, list);
        // On opening, every row comes in; otherwise only new or moved rows do.
        bool comes = opening;
        ShortcutRow* row = rows_.keep(
            binding.id,
            [&] {
                auto* made = new ShortcutRow(binding, state_.pack, clashes, editable, lookup_, list_);
                connect(made, &ShortcutRow::changed, this, &PackCard::changeRow);
                // New rows drop in from 6 points above at full scale.
                rowPresences_[made] = std::make_unique<PresentedView>(made, PresenceStyle{1, rowDrop});
                comes = true;
                return made;
            },
            [&](ShortcutRow& kept) {
                kept.set(binding, state_.pack, clashes, editable);
                // A row that moves between the lists that are on and spare comes in anew.
                if (auto was = rowWasOn_.find(binding.id); was != rowWasOn_.end() && was->second != binding.enabled)
                    comes = true;
            });
        if (!row) continue;  // a duplicated id shows once
        (binding.enabled ? on : off).push_back(row);
        if (comes) entering.push_back(row);
    }
    // Rows whose ids were not kept in this pass are dropped, fading if animating.
    rows_.sweep([&](const Uuid&, ShortcutRow* row) {
        dropRow(row, animate);
        return true;
    });
    rowWasOn_.clear();
    for (const ShortcutRow* row : on) rowWasOn_[row->binding().id] = true;
    for (const ShortcutRow* row : off) rowWasOn_[row->binding().id] = false;

    // Re-lay the list in order: rows that are on, the heading, spare rows, buttons.
    while (listLayout_->count() > 0) delete listLayout_->takeAt(0);
    order_.clear();
    for (ShortcutRow* row : on) {
        listLayout_->addWidget(row);
        row->show();
        order_.push_back(row);
    }
    listLayout_->addWidget(spareHeading_);
    for (ShortcutRow* row : off) {
        listLayout_->addWidget(row);
        row->show();
        order_.push_back(row);
    }
    // Every chip as wide as the widest, so the titles line up.
    int chipColumn = 0;
    // Chips 60, 72 and 66 wide all become 72 wide.
    for (const ShortcutRow* row : order_) chipColumn = std::max(chipColumn, row->chip()->naturalWidth());
    for (ShortcutRow* row : order_) row->chip()->setColumnWidth(chipColumn);
    // Rows come in one after another, in the order they are listed.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (std::find(entering.begin(), entering.end(), order_[i]) == entering.end()) continue;
        PresentedView& presence = *rowPresences_.at(order_[i]);
        if (animate) {
            presence.appear(Animation::spring(Theme::snappy), double(i) * rowCascade);
        } else {
            presence.show();
        }
    }
    const auto addTitle = PackCardRules::addFromMenusTitle(state_.pack, editable, directory_);
    if (addTitle) addFromMenus_->setText(qt(*addTitle));
    // With no title, the button is hidden.
    addFromMenus_->setVisible(addTitle.has_value());
    reset_->setVisible(state_.customized && bool(actions_.reset));
    // Shown with the list as it opens; the rest of the time, as the list changes.
    const std::optional<Animation> fade =
        animate ? std::optional(Animation::spring(opening ? Theme::wobble : Theme::snappy)) : std::nullopt;
    // Hidden first, so setPresent brings them in with the opening list.
    if (opening) {
        spareHeading_->hide();
        listButtons_->hide();
    }
    // The heading shows only when there are spare rows.
    setPresent(spareHeading_, *headingPresence_, !off.empty(), fade);
    setPresent(listButtons_, *buttonsPresence_, addTitle.has_value() || !reset_->isHidden(), fade);
    // Buttons go last, after the heading and rows re-added above.
    listLayout_->addWidget(listButtons_);
}

void PackCard::dropRow(ShortcutRow* row, bool animate) {
    listLayout_->removeWidget(row);
    auto it = rowPresences_.find(row);
    // Without animation, or without a presence, the row goes at once; deleteLater defers its
    // deletion to the event loop.
    if (!animate || it == rowPresences_.end()) {
        rowPresences_.erase(row);
        row->hide();
        row->deleteLater();
        return;
    }
    // It fades where it stood, above the rows that close up under it.
    row->raise();
    it->second->leave(Animation::easeOut(rowLeave), [this, row] {
        row->hide();
        row->deleteLater();
        // Not from inside the presence's own frame.
        QMetaObject::invokeMethod(
            this, [this, row] { rowPresences_.erase(row); }, Qt::QueuedConnection);
    });
}

void PackCard::listOutOfSight() {
    // Reopened before the fade ended: the list stays.
    if (expanded_ || !list_) return;
    list_->hide();
    if (column_->indexOf(list_) < 0) column_->addWidget(list_);
    listPresence_->show();
    // Every remaining row is dropped without animation.
    rows_.clear([this](ShortcutRow* row) { dropRow(row, false); });
    order_.clear();
    rowWasOn_.clear();
}

void PackCard::changeRow(const Binding& changed) {
    if (!actions_.setShortcuts) return;
    // Sends the whole list, with the changed binding replacing its old one.
    actions_.setShortcuts(PackCardRules::replacing(state_.list(), changed));
}

void PackCard::addFromMenus() {
    // Only one picker at a time.
    if (menuPicker_) return;
    auto picker = std::make_unique<MenuCommandPicker>(
        state_.pack.apps, [this](const MenuCommand& command) { add(command); }, [this] { closeMenuPicker(); });
    picker->setObjectName(QStringLiteral("packCard.menuPicker"));
    const SheetKeys keys = picker->keys();
    menuPicker_ = SheetHost::over(this).present(std::move(picker), keys);
}

void PackCard::closeMenuPicker() {
    SheetHost::dismissShown(menuPicker_);
    menuPicker_ = nullptr;
}

void PackCard::add(const MenuCommand& command) {
    // The picker closes whether or not the pack can take the new shortcut.
    closeMenuPicker();
    if (!actions_.setShortcuts) return;
    std::vector<Binding> list = state_.list();
    list.push_back(PackCardRules::menuBinding(command, state_.pack, list));
    // Opened so the new row shows once the new state arrives.
    setExpanded(true);
    actions_.setShortcuts(std::move(list));
}

QMenu* PackCard::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("packCard.menu"));
    if (actions_.edit)
        menu->addAction(QStringLiteral("Edit Pack…"), this, [this] {
            if (actions_.edit) actions_.edit();
        });
    if (actions_.duplicate)
        menu->addAction(state_.pack.custom ? QStringLiteral("Duplicate") : QStringLiteral("Duplicate to Edit"), this,
                        [this] {
                            if (actions_.duplicate) actions_.duplicate();
                        });
    if (actions_.remove) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Delete Pack"), this, [this] {
            if (actions_.remove) actions_.remove();
        });
    }
    return menu;
}

void PackCard::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so the keypad's Enter counts too.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier &&
        disclosure_ && disclosure_->isVisible()) {
        event->accept();
        disclosure_->click();
        return;
    }
    GlassCard::keyPressEvent(event);
}

void PackCard::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The event is accepted even with no menu, so it goes no further.
    if (!actions_.edit && !actions_.duplicate && !actions_.remove) return;
    QMenu* menu = makeMenu(this);
    // Deleted after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- NewPackCard

namespace {
constexpr double plusSide = 44;
constexpr double gap = 12;
QFont titleFont() { return Fonts::rounded(16, QFont::Bold); }
QFont subtitleFont() { return Fonts::system(12); }
}  // namespace

// The grown card, drawn above the content: grown about its centre it
// reaches beyond its own bounds, where the card itself cannot paint.
class NewPackCard::Grown final : public OverlayEffect {
public:
    explicit Grown(NewPackCard* card) : OverlayEffect(card), card_(card) {}
    QRectF area() const override {
        const QRectF r(card_->rect());
        // Each side extends by 2·(hoverScale−1) of the card's size, twice what the scale alone
        // needs.
        const double m = (hoverScale - 1) * 2;  // room for the spring's overshoot
        return r.adjusted(-r.width() * m, -r.height() * m, r.width() * m, r.height() * m);
    }
    void paint(QPainter& painter) override {
        // Draws only while grown; at rest, paintEvent draws the card.
        if (card_->isVisible() && card_->drawsAbove()) card_->paintCard(painter);
    }

private:
    NewPackCard* card_;
};

NewPackCard::NewPackCard(QWidget* parent)
    : QAbstractButton(parent),
      hover_(0.0,
             [this] {
                 // Both are repainted, since which of them draws switches as the scale crosses
                 // 1.0001.
                 update();
                 grown_->refresh();
             }),
      grown_(std::make_unique<Grown>(this)),
      display_([this] { update(); }),
      focusRing_(std::make_unique<FocusRing>(this)) {
    setObjectName(QStringLiteral("newPackCard"));
    setAccessibleName(QString::fromLatin1(title));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Text gets what padding, circle and gap leave, and never less than 40 points.
double NewPackCard::textWidth(int width) const { return std::max(40.0, width - 2 * padding - plusSide - gap); }

int NewPackCard::heightForWidth(int width) const {
    const QFontMetricsF title(titleFont());
    const QRectF sub =
        QFontMetricsF(subtitleFont())
            .boundingRect(QRectF(0, 0, textWidth(width), 1000), Qt::TextWordWrap, QString::fromLatin1(subtitle));
    const double text = title.height() + 3 + sub.height();
    // The taller of the plus circle and the title-plus-subtitle block, with padding above and
    // below.
    return int(std::ceil(2 * padding + std::max(plusSide, text)));
}

QSize NewPackCard::sizeHint() const { return QSize(330, heightForWidth(330)); }

QSize NewPackCard::minimumSizeHint() const { return QSize(200, heightForWidth(200)); }

NewPackCard::~NewPackCard() = default;

void NewPackCard::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    // With reduced motion, the hover look jumps to its end.
    if (Display::reduceMotion())
        hover_.setValue(hovering ? 1 : 0);
    else
        hover_.animateTo(hovering ? 1 : 0, Animation::spring(Theme::snappy));
}

// Goes from 1 to hoverScale as hover goes from 0 to 1; the spring can overshoot.
double NewPackCard::scale() const { return 1 + (hoverScale - 1) * hover_.value(); }

double NewPackCard::fillOpacity() const { return restingFill + (hoveringFill - restingFill) * hover_.value(); }

void NewPackCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void NewPackCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

// The small margin keeps a spring's residue just above 1 from leaving the card to the overlay.
bool NewPackCard::drawsAbove() const { return scale() > 1.0001; }

void NewPackCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // While grown, the overlay paints the card instead, so it is not drawn twice.
    if (!drawsAbove()) paintCard(painter);
}

void NewPackCard::paintCard(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    const double s = scale();
    // Scales about the card's centre.
    painter.translate(r.center());
    painter.scale(s, s);
    painter.translate(-r.center());
    // Inset by half the 1.5-point pen, so the dashed border stays inside the bounds.
    const QPainterPath shape = continuousRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), radius);
    painter.fillPath(shape, Theme::warmWhite.opacity(fillOpacity()).resolve(env));
    QPen dash(Theme::ink.opacity(0.25).resolve(env), 1.5);
    dash.setDashPattern({6 / 1.5, 5 / 1.5});  // Qt measures dashes in pen widths
    painter.setPen(dash);
    painter.drawPath(shape);

    const QColor ink = Theme::ink.resolve(env);
    const QRectF circle(r.left() + padding, r.center().y() - plusSide / 2, plusSide, plusSide);
    painter.setBrush(Theme::cream.resolve(env));
    painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
    painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
    Symbols::draw(painter, circle, "plus", ink, 18);

    const double x = circle.right() + gap;
    const double w = textWidth(int(r.width()));
    const QFontMetricsF tm(titleFont());
    const QRectF sub = QFontMetricsF(subtitleFont())
                           .boundingRect(QRectF(0, 0, w, 1000), Qt::TextWordWrap, QString::fromLatin1(subtitle));
    const double textHeight = tm.height() + 3 + sub.height();
    // The text block is centred vertically on the card.
    const double y = r.center().y() - textHeight / 2;
    painter.setPen(ink);
    painter.setFont(titleFont());
    painter.drawText(QRectF(x, y, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(title));
    painter.setPen(Theme::inkMuted.resolve(env));
    painter.setFont(subtitleFont());
    painter.drawText(QRectF(x, y + tm.height() + 3, w, sub.height()), Qt::TextWordWrap | Qt::AlignLeft,
                     QString::fromLatin1(subtitle));
    if (focusRing_->shows()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::honey.resolve(env), 2));
        painter.drawPath(continuousRoundedRect(r.adjusted(1, 1, -1, -1), radius));
    }
    painter.restore();
}

}  // namespace velorin
