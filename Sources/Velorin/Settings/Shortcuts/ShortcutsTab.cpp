/*
 * Builds the My shortcuts tab: a fixed header with the add pill, a slot for the permission banner,
 * an empty state with a live pad, and a scrolled list of group headings and shortcut rows. A
 * config change queues `refresh`, which regroups the live bindings through `MyShortcutsRules`,
 * reuses headings by their apps and rows by their shortcut's id through `KeptRows`, and lays them
 * out again in order. Rows report by id to `setEnabled`, `remove` and `edit`; each writes a whole
 * new configuration to the model, and only when the rules return one. At most one editor sheet is
 * open at a time, tracked by `editor_`.
 */
#include "Velorin/Settings/Shortcuts/ShortcutsTab.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Velorin/App/AppModel.h"
#include "Velorin/App/LivePadFeed.h"
#include "Velorin/App/PermissionBanner.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Editor/BindingEditor.h"
#include "Velorin/Editor/SymbolPill.h"
#include "Velorin/Settings/Shortcuts/BindingRow.h"
#include "Velorin/Settings/Shortcuts/GroupHeading.h"
#include "Velorin/Settings/Shortcuts/MyShortcutsRules.h"
#include "Velorin/Settings/TabPage.h"

namespace velorin {

namespace {

// The widest the empty pad gets; `sizeHint` also uses it for the preferred height, through the
// pad's aspect ratio.
constexpr int emptyPadMaxWidth = 420;  // points
constexpr int emptyPadding = 10;       // above and below the empty state
constexpr int emptySpacing = 10;

// The live pad of the empty state, fed from the engine; a click anywhere on it
// opens the studio.
class EmptyPad final : public QWidget {
public:
    // With a factory, its widget fills the pad; otherwise a `PadStage` is fed by a `LivePadFeed`
    // that `feed_` owns, so the feed lives exactly as long as this widget.
    EmptyPad(AppModel& model, QWidget* parent, ShortcutsTab::PadFactory factory) : QWidget(parent), model_(model) {
        setObjectName("shortcuts.pad");
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (factory) {
            layout->addWidget(factory(model, this));
        } else {
            auto* pad = new PadStage(this);
            feed_ = std::make_unique<LivePadFeed>(model, pad);
            layout->addWidget(pad);
        }
    }

protected:
    // A left release counts as a click only if it lands inside the pad, so pressing and dragging
    // off before letting go opens nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            model_.studioOpen.set(true);
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    // Accepting the press keeps it from going on to the parent, so this widget is the one that
    // receives the matching release.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    AppModel& model_;
    std::unique_ptr<LivePadFeed> feed_;
};

// The empty state: the pad, at most 420 points wide and fitted to the
// height the texts leave it, over the title and the text, centred lines,
// all as wide as the tab.
class EmptyState final : public QWidget {
public:
    EmptyState(AppModel& model, QWidget* parent, ShortcutsTab::PadFactory factory) : QWidget(parent) {
        setObjectName("shortcuts.empty");
        pad_ = new EmptyPad(model, this, std::move(factory));
        title_ = new ThemedText(MyShortcutsRules::emptyTitle, Fonts::rounded(17, QFont::Bold), Theme::ink, this);
        title_->setObjectName("shortcuts.emptyTitle");
        title_->setCentred(true);
        title_->setReadableOnWater(true);
        text_ = new ThemedText(MyShortcutsRules::emptyText, Fonts::system(13, QFont::Medium), Theme::inkMuted, this);
        text_->setObjectName("shortcuts.emptyText");
        text_->setWrapping(true);
        text_->setCentred(true);
        text_->setReadableOnWater(true);
        // Expanding vertically so the empty state takes the column's spare height, which
        // `resizeEvent` hands to the pad.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override {
        // Preferred size: the pad at full width and its own aspect ratio, height rounded up, plus
        // the texts measured at that width.
        const int padHeight = int(std::ceil(emptyPadMaxWidth / PadStage::aspectRatio));
        return {emptyPadMaxWidth, textsHeight(emptyPadMaxWidth) + padHeight};
    }
    // The pad may shrink to nothing; only the texts must fit.
    QSize minimumSizeHint() const override { return {0, textsHeight(emptyPadMaxWidth)}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int w = width();
        // The pad gets whatever height the texts leave at the real width, clamped to 0 so a short
        // tab never yields a negative height.
        const int room = std::max(0, height() - textsHeight(w));
        // The pad's aspect ratio is fitted into a box at most 420 wide and `room` tall, then
        // floored so it never overflows that box; it is centred, e.g. at width 600 and pad width
        // 420 its x is 90.
        const QSizeF pad = PadStage::fittedSize(QSizeF(std::min(w, emptyPadMaxWidth), room));
        const int padWidth = int(std::floor(pad.width()));
        const int padHeight = int(std::floor(pad.height()));
        int y = emptyPadding;
        pad_->setGeometry((w - padWidth) / 2, y, padWidth, padHeight);
        y += padHeight + emptySpacing;
        const int titleHeight = title_->sizeHint().height();
        title_->setGeometry(0, y, w, titleHeight);
        y += titleHeight + emptySpacing;
        // The text gets its height for the full width, so every wrapped line fits.
        text_->setGeometry(0, y, w, text_->heightForWidth(w));
    }

private:
    // Everything but the pad, at `width`.
    int textsHeight(int width) const {
        // Top and bottom padding, the gaps pad–title and title–text, the title's height, and the
        // text wrapped at `width`.
        return 2 * emptyPadding + 2 * emptySpacing + title_->sizeHint().height() + text_->heightForWidth(width);
    }

    EmptyPad* pad_ = nullptr;
    ThemedText* title_ = nullptr;
    ThemedText* text_ = nullptr;
};

}  // namespace

ShortcutsTab::ShortcutsTab(AppModel& model, QWidget* parent, PadFactory emptyPad) : QWidget(parent), model_(model) {
    setObjectName("shortcutsTab");
    // The header and the banner stay; only the list scrolls.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(TabPage::spacing);

    // Header: the title and, at the bottom of the row, the add button.
    auto* header = new QHBoxLayout;
    header->addWidget(new TabHeader(MyShortcutsRules::title, MyShortcutsRules::subtitle, this), 1);
    auto* add = new SymbolPill("plus", 13, MyShortcutsRules::addText, true, this);
    add->setObjectName("shortcuts.add");
    // Lets `eventFilter` turn the plus symbol while the pointer is over the button.
    add->installEventFilter(this);
    // Adding opens the gesture studio, not the shortcut editor.
    connect(add, &QAbstractButton::clicked, this, [this] { model_.studioOpen.set(true); });
    header->addWidget(add, 0, Qt::AlignBottom);
    column->addLayout(header);

    // The banner lives in a host widget of its own, so it keeps its place in the column while it
    // comes and goes; `refreshBanner` hides the whole host when access is granted.
    auto* bannerHost = new QWidget(this);
    bannerSlot_ = new QVBoxLayout(bannerHost);
    bannerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bannerHost);

    // The empty state and the list page both stretch; `refresh` shows only one of them, so the
    // shown one takes the spare height.
    empty_ = new EmptyState(model_, this, std::move(emptyPad));
    column->addWidget(empty_, 1);

    // The list, in a page of its own.
    listPage_ = new TabPage(this);
    listPage_->setObjectName("shortcuts.listPage");
    list_ = new QWidget(listPage_->widget());
    list_->setObjectName("shortcuts.list");
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(8);
    listPage_->add(list_);
    // The stretch after the list keeps a short list at the top of the page.
    listPage_->finish();
    column->addWidget(listPage_, 1);

    // Config changes queue a refresh instead of running it at once; the access flag updates the
    // banner straight away. Both are also run here so the tab shows the current state before any
    // change arrives.
    observations_.add(model_.engine().config(), [this](const AppConfig&) { scheduleRefresh(); });
    observations_.add(model_.engine().accessibilityTrusted(), [this](const bool&) { refreshBanner(); });
    refreshBanner();
    refresh();
}

// Ends the observations in the destructor's body, before members and child widgets are torn down,
// so no callback can reach the tab while it is being destroyed.
ShortcutsTab::~ShortcutsTab() { observations_.clear(); }

bool ShortcutsTab::eventFilter(QObject* watched, QEvent* event) {
    // The only widget this filter is installed on in the code shown is the add pill; the event is
    // still passed on to the base class.
    if (auto* add = qobject_cast<SymbolPill*>(watched)) {
        if (event->type() == QEvent::Enter) add->setTurn(90);
        if (event->type() == QEvent::Leave) add->setTurn(0);
    }
    return QWidget::eventFilter(watched, event);
}

BindingRow* ShortcutsTab::row(const Uuid& id) const { return rows_.find(id); }

GroupHeading* ShortcutsTab::heading(const std::vector<std::string>& apps) const { return headings_.find(apps); }

// Reads the layout's items in order and skips those without a widget (such as spacers), giving the
// current display order.
std::vector<QWidget*> ShortcutsTab::listed() const {
    std::vector<QWidget*> shown;
    for (int i = 0; i < listLayout_->count(); ++i) {
        if (QWidget* widget = listLayout_->itemAt(i)->widget()) shown.push_back(widget);
    }
    return shown;
}

BindingEditor* ShortcutsTab::editor() const { return editor_; }

// `isHidden` reflects the explicit hide/show alone, so the answer holds even while the tab itself
// is not on screen.
bool ShortcutsTab::showsEmptyState() const { return !empty_->isHidden(); }

void ShortcutsTab::scheduleRefresh() { refreshLater_.schedule(); }

void ShortcutsTab::refresh() {
    const AppConfig& config = model_.config();
    const auto groups = MyShortcutsRules::groups(config.bindings);
    // The ids of shortcuts whose gesture an earlier shortcut already takes in the same apps; their
    // rows get the duplicate mark.
    const auto conflicts = config.conflicts();

    // Exactly one of the empty state and the list page is shown.
    empty_->setVisible(config.bindings.empty());
    listPage_->setVisible(!config.bindings.empty());

    // Take every item out of the column (the widgets stay) and put back, in
    // order, the kept and the new ones.
    while (listLayout_->count() > 0) delete listLayout_->takeAt(0);
    for (const auto& group : groups) {
        // Reuses the heading for these apps or makes a new one; nothing to update in place, since
        // a heading depends only on its apps and its count is set below. A null result means the
        // key was already taken in this pass and the group is skipped.
        GroupHeading* heading = headings_.keep(
            group.apps, [&] { return new GroupHeading(group.apps, list_); }, [](GroupHeading&) {});
        if (!heading) continue;
        heading->setCount(int(group.ids.size()));
        listLayout_->addWidget(heading);
        for (const auto& id : group.ids) {
            // A group's id whose shortcut cannot be found any more is left out rather than shown
            // stale.
            const Binding* binding = MyShortcutsRules::find(config, id);
            if (!binding) continue;
            const bool conflict = conflicts.count(id) > 0;
            // New rows are wired by id, so a switch, edit or delete acts on whichever shortcut has
            // that id now, not on its old place; kept rows are redrawn in place with the current
            // binding and conflict flag.
            BindingRow* row = rows_.keep(
                id,
                [&] {
                    auto* made = new BindingRow(*binding, conflict, list_);
                    connect(made, &BindingRow::switched, this,
                            [this](const Uuid& which, bool on) { setEnabled(which, on); });
                    connect(made, &BindingRow::editRequested, this, [this](const Uuid& which) { edit(which); });
                    connect(made, &BindingRow::deleteRequested, this, [this](const Uuid& which) { remove(which); });
                    return made;
                },
                [&](BindingRow& kept) { kept.show(*binding, conflict); });
            if (!row) continue;  // a shortcut listed twice under one id is shown once
            listLayout_->addWidget(row);
        }
    }
    // Headings and rows no longer listed are hidden now and deleted once control returns to the
    // event loop.
    auto drop = [](const auto&, QWidget* gone) {
        gone->hide();
        gone->deleteLater();
        return true;
    };
    headings_.sweep(drop);
    rows_.sweep(drop);
    // Every kept row and heading, including the ones just made, is made visible.
    for (auto& [id, row] : rows_.rows()) row->setVisible(true);
    for (auto& [apps, heading] : headings_.rows()) heading->setVisible(true);
}

void ShortcutsTab::refreshBanner() {
    const bool trusted = model_.engine().accessibilityTrusted().get();
    // Access granted removes the banner; access missing creates one only if none exists, so
    // repeated calls never stack banners.
    if (trusted && banner_) {
        banner_->hide();
        banner_->deleteLater();
        banner_ = nullptr;
    } else if (!trusted && !banner_) {
        banner_ = new PermissionBanner(model_, bannerSlot_->parentWidget());
        banner_->setObjectName("shortcuts.banner");
        bannerSlot_->addWidget(banner_);
    }
    bannerSlot_->parentWidget()->setVisible(!trusted);
}

void ShortcutsTab::setEnabled(const Uuid& id, bool on) {
    // A change that would do nothing, or aims at a shortcut that is gone, writes nothing to the
    // model.
    if (auto changed = MyShortcutsRules::settingEnabled(model_.config(), id, on)) model_.setConfig(std::move(*changed));
}

void ShortcutsTab::remove(const Uuid& id) {
    if (auto changed = MyShortcutsRules::deleting(model_.config(), id)) model_.setConfig(std::move(*changed));
}

void ShortcutsTab::edit(const Uuid& id) {
    const Binding* binding = MyShortcutsRules::find(model_.config(), id);
    // Ignored when the shortcut is gone or a sheet is already open; `editor_` is a `QPointer`, so
    // it reads null once that sheet's widget is destroyed.
    if (!binding || editor_) return;
    SheetHost* host = SheetHost::of(this);
    // Without a `SheetHost` among its ancestors the tab has nowhere to show the sheet, and nothing
    // opens.
    if (!host) return;
    const bool isNew = MyShortcutsRules::isNew(model_.config(), binding->id);
    auto editor =
        std::make_unique<BindingEditor>(model_, *binding, isNew, std::nullopt, [this](std::optional<Binding> result) {
            if (result) model_.setConfig(MyShortcutsRules::storing(model_.config(), *result));
            closeEditor();
        });
    // The keys are read before the editor is moved into the host, since the `unique_ptr` is empty
    // afterwards.
    const SheetKeys keys = editor->keys();
    editor_ = host->present(std::move(editor), keys);
}

void ShortcutsTab::closeEditor() {
    // Guarded so a second call, or one with no sheet open, does nothing.
    if (!editor_) return;
    SheetHost::dismissShown(editor_);
    editor_ = nullptr;
}

}  // namespace velorin
