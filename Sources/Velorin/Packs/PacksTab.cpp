/*
 * Builds the packs settings page and keeps it in step with the configuration. The search text, the
 * chosen tab, the show-all toggle and the kept ids together make up filter_. refresh hands filter_
 * and the configuration to PackBrowser, which decides the tabs, the visible packs and which extra
 * cards and notes show; refresh then updates the strip, the grid and those notes. Every
 * configuration change goes through write, and changes to the observed config, front app and
 * accessibility state schedule a refresh. The pack editor and the delete confirmation open as
 * sheets over the page, one editor at a time.
 */
#include "Velorin/Packs/PacksTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "Support/Places.h"
#include "Velorin/App/AppLookups.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/PermissionBanner.h"
#include "Velorin/Design/Controls/LiquidToggle.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/RovingFocus.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/TabOrder.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Packs/CardGrid.h"
#include "Velorin/Packs/DeleteConfirmation.h"
#include "Velorin/Packs/PackTabs.h"
#include "Velorin/Packs/SearchField.h"

namespace velorin {

namespace {

// The tab chosen last, as kept in the user defaults; All when nothing has been stored.
std::string storedTab() {
    auto stored = platform::current().defaults().stringForKey(PacksTab::tabDefaultsKey);
    return stored ? *stored : std::string(PackFilter::allTab);
}

}  // namespace

PacksTab::PacksTab(AppModel& model, QWidget* parent, PacksTabParts parts)
    : QWidget(parent), model_(model), parts_(std::move(parts)), lookup_(parts_.lookup ? *parts_.lookup : appLookup()) {
    setObjectName(QStringLiteral("packsTab"));
    // The stored tab is taken as it is; refresh falls back to All if it is not offered.
    filter_.tab = storedTab();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("packsTab.scroll"));
    scroll_->setFocusPolicy(Qt::ClickFocus);  // the page is no Tab stop; its controls are
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page takes the viewport's width and scrolls only vertically, with no visible scroll
    // bars.
    scroll_->setWidgetResizable(true);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(16);

    column->addWidget(new TabHeader(
        QStringLiteral("Shortcut packs"),
        QStringLiteral("Ready-made gestures for each app, or packs you make yourself. App packs only work while their "
                       "app is in front, so one gesture can do different things in different apps."),
        page));

    banner_ = new PermissionBanner(model_, page);
    column->addWidget(banner_);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    search_ = new SearchField(page);
    search_->setObjectName(QStringLiteral("packsTab.search"));
    connect(search_, &SearchField::textChanged, this, &PacksTab::setQuery);
    controls->addWidget(search_, 1, Qt::AlignVCenter);
    showAll_ = new LiquidToggle(QStringLiteral("Apps I don't have"), false, page);
    showAll_->setObjectName(QStringLiteral("packsTab.showAll"));
    showAll_->label()->setFont(Fonts::system(12, QFont::DemiBold));
    showAll_->setToolTip(QString::fromStdString("Also show packs for apps that aren't installed on " +
                                                places::name(places::Place::computer) + "."));
    showAll_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(showAll_, &LiquidToggle::clicked, this, &PacksTab::setShowAll);
    controls->addWidget(showAll_, 0, Qt::AlignVCenter);
    column->addLayout(controls);

    auto* tabs = new PackTabs(page);
    tabs->setObjectName(QStringLiteral("packsTab.tabs"));
    strip_ = tabs->strip();
    connect(strip_, &PackTabStrip::selectionRequested, this, [this](const std::string& id) { selectTab(id); });
    column->addWidget(tabs);

    grid_ = new CardGrid(page);
    grid_->setObjectName(QStringLiteral("packsTab.grid"));
    gridFocus_ = new RovingFocus(this);
    // The arrow keys move through the grid by as many columns as its current width holds.
    gridFocus_->setColumns([this] { return CardGrid::columns(grid_->width()); });
    column->addWidget(grid_);
    newPack_ = new NewPackCard(grid_);
    // Opens the editor on a pack from Pack::newCustom. Its id is not among the custom packs, so
    // openEditor treats it as new.
    connect(newPack_, &QAbstractButton::clicked, this, [this] { openEditor(Pack::newCustom({})); });

    nothingOn_ = new ThemedText(QStringLiteral("No packs are on yet. Switch one on in All."),
                                Fonts::system(13, QFont::Medium), Theme::ink.opacity(0.8), page);
    nothingOn_->setObjectName(QStringLiteral("packsTab.nothingOn"));
    nothingOn_->setReadableOnWater(true);
    column->addWidget(nothingOn_);

    more_ = new PillButton(QString(), false, page);
    more_->setObjectName(QStringLiteral("packsTab.more"));
    connect(more_, &QAbstractButton::clicked, this, [this] {
        // The more button switches the toggle on and applies it, the same as clicking the toggle.
        showAll_->setOn(true);
        setShowAll(true);
    });
    column->addWidget(more_, 0, Qt::AlignLeft);
    morePresence_ = std::make_unique<PresentedView>(more_, PresenceStyle{});

    auto* footer = new ThemedText(
        QStringLiteral(
            "Your own shortcuts beat packs, and shortcuts for the app in front beat ones that work everywhere."),
        Fonts::system(11.5, QFont::Medium), Theme::ink.opacity(0.78), page);
    footer->setObjectName(QStringLiteral("packsTab.footer"));
    footer->setSymbol(std::string("arrow.up.arrow.down"));
    footer->setWrapping(true);
    footer->setReadableOnWater(true);
    column->addWidget(footer);
    column->addStretch(1);

    scroll_->setWidget(page);
    page->setAutoFillBackground(false);

    Engine& engine = model_.engine();
    observations_.add(engine.config(), [this](const AppConfig&) { scheduleRefresh(); });
    observations_.add(engine.frontApp(), [this](const std::optional<std::string>&) { scheduleRefresh(); });
    observations_.add(engine.accessibilityTrusted(), [this](const bool&) { scheduleRefresh(); });
    // The first refresh runs at once rather than being scheduled, so the page is filled from the
    // start. built_ is still false, so this fill is not animated.
    refresh();
}

PacksTab::~PacksTab() {
    // Observations are cleared first so that no refresh is scheduled while the page is torn down.
    // Then any sheet still shown is dismissed.
    observations_.clear();
    SheetHost::dismissShown(editor_);
    SheetHost::dismissShown(confirmation_);
}

void PacksTab::scheduleRefresh() { refreshLater_.schedule(); }

void PacksTab::selectTab(const std::string& id) {
    if (id == filter_.tab) return;
    filter_.tab = id;
    // A new tab starts with no kept ids. The choice is stored so the page reopens on it.
    filter_.kept.clear();
    platform::current().defaults().set(tabDefaultsKey, PropertyValue(id));
    refresh();
}

void PacksTab::setQuery(const QString& query) {
    const std::string q = query.toStdString();
    if (q == filter_.query) return;
    filter_.query = q;
    // When the query comes from elsewhere, the field is updated to match. The early return above
    // stops the field's own textChanged from running refresh a second time.
    if (search_->text() != query) search_->setText(query);
    refresh();
}

void PacksTab::setShowAll(bool on) {
    if (on == filter_.showAll) return;
    filter_.showAll = on;
    if (showAll_->isOn() != on) showAll_->setOn(on);
    refresh();
}

void PacksTab::write(const std::function<void(AppConfig&)>& change) {
    // Copies the current configuration, lets change edit the copy and sets the whole copy back.
    // Each call is a separate setConfig.
    AppConfig config = model_.config();
    change(config);
    model_.setConfig(std::move(config));
}

PackCardState PacksTab::stateOf(const Pack& pack, const AppConfig& config) const {
    return PackCardState{pack, config.isPackEnabled(pack.id), model_.engine().frontApp().get(),
                         config.shortcuts(pack.id), config.isCustomized(pack.id)};
}

PackCardActions PacksTab::actionsOf(const Pack& pack) {
    const std::string id = pack.id;
    PackCardActions actions;
    actions.setEnabled = [this, id](bool on) {
        // Each switch flipped here adds its pack to filter_.kept; selectTab and the tab fallback
        // in refresh clear it again.
        filter_.kept.insert(id);
        write([&](AppConfig& c) { c.setPack(id, on); });
    };
    // A copy is always of the pack as the user has it, their edited list included.
    actions.duplicate = [this, id, custom = pack.custom] {
        // A copy of a built-in pack carries that pack's id as replacing, so saving it can switch
        // it on in the original's place. A copy of a custom pack carries none.
        if (auto current = model_.config().pack(id))
            openEditor(current->duplicated(), custom ? std::nullopt : std::optional(id));
    };
    actions.setShortcuts = [this, id](std::vector<Binding> list) {
        write([&](AppConfig& c) { c.setShortcuts(std::move(list), id); });
    };
    actions.reset = [this, id] { write([&](AppConfig& c) { c.resetPack(id); }); };
    // Only custom packs get edit and remove. Built-in packs keep duplicate, reset and their
    // shortcut list.
    if (pack.custom) {
        actions.edit = [this, id] {
            if (auto current = model_.config().pack(id)) openEditor(*current);
        };
        actions.remove = [this, id] { askToDelete(id); };
    }
    return actions;
}

void PacksTab::refresh() {
    const AppConfig& config = model_.config();
    // The permission banner shows while accessibility is not trusted.
    banner_->setVisible(!model_.engine().accessibilityTrusted().get());

    // A stored tab that is no longer offered falls back to All.
    std::vector<PackTab> tabs = PackBrowser(config, filter_, parts_.directory).tabs();
    if (const std::string offered = PackBrowser::offeredTab(filter_.tab, tabs); offered != filter_.tab) {
        filter_.tab = offered;
        filter_.kept.clear();
        platform::current().defaults().set(tabDefaultsKey, PropertyValue(offered));
        // The tabs are computed again because the filter they depend on has changed.
        tabs = PackBrowser(config, filter_, parts_.directory).tabs();
    }
    strip_->setTabs(tabs, filter_.tab);

    const PackBrowser browser(config, filter_, parts_.directory);
    const std::vector<Pack> visible = browser.visiblePacks();
    std::vector<QWidget*> cells;
    cells.reserve(visible.size() + 1);
    const bool showsNew = browser.showsNewPackCard();
    newPack_->setVisible(showsNew);
    // When the new-pack card is shown, it is the grid's first cell.
    if (showsNew) cells.push_back(newPack_);

    // Cards are kept by pack id, also while a search or a tab hides them, so
    // that typing and switching tabs only shows and hides them.
    std::vector<PackCard*> order;
    for (const Pack& pack : visible) {
        PackCard* card = cards_.keep(
            pack.id,
            [&] {
                // A new card gets its state and actions when it is made. A kept card gets both
                // again in the update lambda, so it always reflects the current configuration.
                auto* made =
                    new PackCard(stateOf(pack, config), actionsOf(pack), parts_.directory, lookup_, parts_.art, grid_);
                made->setObjectName(QString::fromStdString("pack." + pack.id));
                return made;
            },
            [&](PackCard& kept) {
                // A card that comes back starts closed.
                if (std::find(order_.begin(), order_.end(), &kept) == order_.end()) kept.setExpanded(false);
                kept.setActions(actionsOf(pack));
                kept.setState(stateOf(pack, config));
            });
        // keep can return no card; that pack is then left out of both the order and the grid.
        if (!card) continue;
        order.push_back(card);
        cells.push_back(card);
    }
    order_ = std::move(order);
    // The grid is one Tab stop, with the arrow keys inside: a card by its switch.
    std::vector<QWidget*> stops;
    for (QWidget* cell : cells) {
        auto* card = qobject_cast<PackCard*>(cell);
        // For a card, the roving focus lands on its enabled switch. Other cells, such as the
        // new-pack card, take the focus themselves.
        stops.push_back(card ? static_cast<QWidget*>(card->enabledSwitch()) : cell);
    }
    gridFocus_->setMembers(std::move(stops));
    // The first filling is not animated; every later change is.
    grid_->setCells(std::move(cells), built_);

    // Cards of packs that are gone go once they are out of sight.
    std::set<std::string> custom;
    for (const Pack& p : config.customPacks) custom.insert(p.id);
    cards_.sweep([&](const std::string& id, PackCard* card) {
        // Only custom cards whose pack is no longer in customPacks are dropped. Built-in cards,
        // and cards of packs that are still saved, stay even while hidden.
        if (!card->state().pack.custom || custom.contains(id)) return false;  // hidden by a search or a tab
        grid_->discard(card);
        return true;
    });

    nothingOn_->setVisible(browser.showsNothingOn(visible));
    const bool more = browser.showsMoreButton();
    // The button gives the number of hidden packs, for example "Show 5 more packs for apps you
    // don't have".
    if (more) more_->setText(QStringLiteral("Show %1 more packs for apps you don't have").arg(browser.hiddenCount()));
    // Its appearance is animated only after the first refresh and while the page is visible;
    // otherwise it changes at once.
    setPresent(more_, *morePresence_, more,
               built_ && isVisible() ? std::optional(Animation::spring(Theme::snappy)) : std::nullopt);
    built_ = true;
    // Parts made later (the strip's tabs, new cards) still come where they are drawn.
    tabInLayoutOrder(this);
}

PackCard* PacksTab::card(const std::string& packId) const {
    auto it =
        std::find_if(order_.begin(), order_.end(), [&](const PackCard* c) { return c->state().pack.id == packId; });
    return it == order_.end() ? nullptr : *it;
}

std::vector<PackCard*> PacksTab::cards() const { return order_; }

bool PacksTab::showsNewPackCard() const { return !newPack_->isHidden(); }

void PacksTab::openEditor(const Pack& pack, std::optional<std::string> replacing) {
    // Only one editor at a time: a request to open another is ignored while one is shown.
    if (editor_) return;
    const auto& custom = model_.config().customPacks;
    // New means no custom pack has this id. A pack from the new-pack card counts as new; an
    // existing custom pack opened by edit does not.
    const bool isNew = std::none_of(custom.begin(), custom.end(), [&](const Pack& p) { return p.id == pack.id; });
    PackEditorParts parts{parts_.shortcutEditor, parts_.directory, lookup_};
    auto editor = std::make_unique<PackEditor>(
        model_, pack, isNew,
        [this, isNew, replacing](PackEditorResult result) {
            if (result.kind == PackEditorResult::Kind::save && result.pack && isNew) {
                // A new pack is switched on, last in precedence; a copy made to
                // edit a pack that is on takes that pack's place, or the
                // original, switched on earlier, would still beat it.
                const std::string id = result.pack->id;
                // The new pack is saved and switched on in two writes. The result then becomes a
                // cancel, so finishEditing only dismisses the sheet and does not save the pack a
                // second time.
                write([&](AppConfig& c) { c.savePack(*result.pack); });
                write([&](AppConfig& c) {
                    if (replacing)
                        c.switchOnInPlaceOf(id, *replacing);
                    else
                        c.setPack(id, true);
                });
                result = PackEditorResult::cancel();
            }
            finishEditing(result);
        },
        std::move(parts));
    // The replacing note appears only while the original pack is switched on.
    if (replacing && model_.config().isPackEnabled(*replacing)) {
        if (auto original = model_.config().pack(*replacing))
            editor->setReplacing(QString::fromStdString(original->name));
    }
    // The keys are taken before the editor is moved into the sheet host.
    const SheetKeys keys = editor->keys();
    editor_ = SheetHost::over(this).present(std::move(editor), keys);
}

void PacksTab::askToDelete(const std::string& packId) {
    // Nothing opens while the editor or another confirmation is up, and only a saved custom pack
    // can be deleted.
    if (editor_ || confirmation_) return;
    const auto pack = model_.config().pack(packId);
    if (!pack || !pack->custom) return;
    auto confirmation = std::make_unique<DeleteConfirmation>(
        QString::fromStdString(PackEditorModel::deleteTitle(*pack)),
        QString::fromStdString(PackEditorModel::deleteMessage(*pack)),
        [this, packId] {
            // The sheet is closed before the pack is removed from the configuration.
            closeConfirmation();
            write([&](AppConfig& c) { c.removePack(packId); });
        },
        [this] { closeConfirmation(); });
    const SheetKeys keys = confirmation->keys();
    confirmation_ = SheetHost::over(this).present(std::move(confirmation), keys);
}

void PacksTab::closeConfirmation() {
    SheetHost::dismissShown(confirmation_);
    // Clearing the pointer lets askToDelete open a new confirmation.
    confirmation_ = nullptr;
}

void PacksTab::finishEditing(const PackEditorResult& result) {
    switch (result.kind) {
        case PackEditorResult::Kind::save:
            if (result.pack) write([&](AppConfig& c) { c.savePack(*result.pack); });
            break;
        case PackEditorResult::Kind::remove:
            // remove comes from the editor's own Delete Pack confirmation.
            write([&](AppConfig& c) { c.removePack(result.id); });
            break;
        case PackEditorResult::Kind::cancel:
            break;
    }
    SheetHost::dismissShown(editor_);
    // Clearing editor_ lets openEditor open a new editor.
    editor_ = nullptr;
}

}  // namespace velorin
