/*
 * A widget that chooses where a shortcut works: every app, or only the listed ones. The listed
 * apps appear as rows with a remove button, followed by an "Add App" button and a warning. apps_
 * holds the list. scope_ (an AppScope) is made lazily from apps_, on the first show or the first
 * segment click, and decides the choice and the warning. setApps replaces the list quietly, while
 * edit replaces it and emits appsEdited. Both call redraw(), which sets checks, visibility and
 * colours, then reconciles the row widgets in showRows(). addApp opens the panel and maps the
 * returned locations back to identifiers.
 */
#include "Velorin/Editor/AppScopePicker.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "Platform/Platform.h"
#include "Velorin/App/AppInfo.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/SymbolButton.h"
#include "Velorin/Design/Controls/TabOrder.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/AppChooser.h"
#include "Velorin/Editor/SegmentedChoice.h"

namespace velorin {
namespace {

constexpr int spacing = 8;
constexpr int iconSide = 20;

// The installed apps by name and icon; each chosen one is handed on as its
// desktop entry, which names it as any other location does.
void defaultPanel(QWidget* parent, std::function<void(const std::vector<std::string>&)> chosen) {
    auto* chooser = new AppChooser(true, parent);
    QObject::connect(chooser, &AppChooser::chosen, chooser,
                     [chosen = std::move(chosen)](const std::vector<std::string>& ids) {
                         std::vector<std::string> locations;
                         for (const auto& id : ids) {
                             if (auto path = platform::current().workspace().urlForApplication(id))
                                 locations.push_back(*path);
                         }
                         chosen(locations);
                     });
    chooser->open();
}

}  // namespace

QString AppScopePicker::applicationsFolder() {
    return QString::fromStdString(platform::current().workspace().applicationsFolder());
}

AppScopePicker::AppScopePicker(QWidget* parent, OpenPanel panel)
    : QWidget(parent), panel_(panel ? std::move(panel) : OpenPanel(defaultPanel)) {
    setObjectName("appScopePicker");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    // The two choices, as one segmented control.
    auto* segments = new SegmentedChoice(this);
    everyApp_ = segments->addSegment(AppScope::everyAppText, "appScope.everyApp");
    onlyThese_ = segments->addSegment(AppScope::onlyTheseText, "appScope.onlyThese");
    connect(everyApp_, &QAbstractButton::clicked, this, [this] { choose(false); });
    connect(onlyThese_, &QAbstractButton::clicked, this, [this] { choose(true); });
    column->addWidget(segments, 0, Qt::AlignLeft);

    list_ = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(list_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(spacing);
    column->addWidget(list_);

    add_ = new PillButton(AppScope::addAppText, false, this);
    add_->setObjectName("appScope.add");
    connect(add_, &QAbstractButton::clicked, this, &AppScopePicker::addApp);
    column->addWidget(add_, 0, Qt::AlignLeft);

    warning_ = new QLabel(AppScope::emptyWarning, this);
    warning_->setObjectName("appScope.warning");
    QFont callout = warning_->font();
    callout.setPixelSize(12);
    warning_->setFont(callout);
    warning_->setWordWrap(true);
    column->addWidget(warning_);

    // scope_ is still empty here, so "every app" shows as checked, and the list, the Add button
    // and the warning are hidden.
    redraw();
}

AppScopePicker::~AppScopePicker() = default;

// This sets the list without emitting. An identical list does nothing.
void AppScopePicker::setApps(std::vector<std::string> apps) {
    if (apps == apps_) return;
    apps_ = std::move(apps);
    redraw();
}

void AppScopePicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The scope is seeded once from the apps known at first show. A later setApps does not reseed
    // it.
    if (!scope_) {
        scope_.emplace(apps_);
        redraw();
    }
}

void AppScopePicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours are resolved in redraw(), so a palette change must recolour the warning and the
    // names.
    if (event->type() == QEvent::PaletteChange) redraw();
}

void AppScopePicker::addApp() {
    // The panel may answer after this picker is gone, so the callback checks the guarded pointer
    // first.
    QPointer<AppScopePicker> self(this);
    panel_(this, [self](const std::vector<std::string>& locations) {
        if (!self) return;
        Bundle& bundle = platform::current().bundle();
        // AppScope::adding turns each location into an identifier through the bundle lookup and
        // merges the results into the current list.
        self->edit(AppScope::adding(self->apps_, locations, [&](const std::string& location) {
            return bundle.bundleIdentifierAtPath(location);
        }));
    });
}

// An unchanged list returns early, so no appsEdited is emitted for a no-op.
void AppScopePicker::edit(std::vector<std::string> apps) {
    if (apps == apps_) return;
    apps_ = std::move(apps);
    redraw();
    emit appsEdited(apps_);
}

void AppScopePicker::choose(bool onlySome) {
    // A click before the first show must still have a scope to ask.
    if (!scope_) scope_.emplace(apps_);
    // choose returns a list only when the choice changes the stored apps. Otherwise only the
    // checks change, which is why redraw() runs again below in every case.
    if (auto written = scope_->choose(onlySome)) {
        edit(std::move(*written));
    }
    redraw();
}

void AppScopePicker::redraw() {
    // Without a scope the picker reads as "every app".
    const bool onlySome = scope_ && scope_->onlySome();
    everyApp_->setChecked(!onlySome);
    onlyThese_->setChecked(onlySome);
    // The list is hidden when empty, so no blank gap stands between the segments and the Add
    // button.
    list_->setVisible(onlySome && !apps_.empty());
    add_->setVisible(onlySome);
    warning_->setVisible(scope_ && scope_->showsWarning(apps_));
    const ColorEnvironment env = colorEnvironmentFor(this);
    QPalette palette = warning_->palette();
    palette.setColor(QPalette::WindowText, Theme::warning.resolve(env));
    warning_->setPalette(palette);
    showRows();
    // Every row's name is recoloured, including kept rows, so a theme change reaches them too.
    for (auto& [key, row] : rows_) {
        QPalette names = row.name->palette();
        names.setColor(QPalette::WindowText, Theme::ink.resolve(env));
        row.name->setPalette(names);
    }
}

void AppScopePicker::showRows() {
    // Rows are kept by identifier; only those that come or go are made or dropped.
    std::map<std::string, Row> kept;
    // seen counts earlier occurrences of each identifier, so duplicates get distinct keys. For
    // apps [a, b, a] the keys are "a", "b", and "a" plus a separator and "1".
    std::map<std::string, int> seen;
    int position = 0;
    for (const auto& id : apps_) {
        const int repeat = seen[id]++;
        const std::string key = repeat == 0 ? id : id + "\x1F" + std::to_string(repeat);
        Row row;
        // A reused row is taken out of rows_, so whatever remains there afterwards is exactly the
        // rows to drop.
        if (auto it = rows_.find(key); it != rows_.end()) {
            row = it->second;
            rows_.erase(it);
        } else {
            row = makeRow(id);
        }
        // Rows are placed in apps_ order, whether kept or new.
        rowsLayout_->insertWidget(position++, row.widget);
        row.widget->show();  // a layout shows a late child only on a later turn
        kept.emplace(key, row);
    }
    for (auto& [key, row] : rows_) {
        row.widget->hide();
        row.widget->deleteLater();  // its own button may be the one being clicked
    }
    rows_ = std::move(kept);
    // Rows made now still come before "Add App…" for Tab, as they are drawn.
    tabInLayoutOrder(this);
}

// Each row holds the app's icon (or an empty slot of the same size), its name and a remove button.
// The button's handler captures the identifier and edits through AppScope::removing.
AppScopePicker::Row AppScopePicker::makeRow(const std::string& bundleID) {
    Row row;
    row.widget = new QWidget(list_);
    row.widget->setObjectName("appScope.row");
    row.widget->setProperty("bundleID", qt(bundleID));
    auto* layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    // An app without an icon keeps the icon's slot, so every name starts in one column.
    auto* image = new QLabel(row.widget);
    image->setObjectName("appScope.icon");
    image->setFixedSize(iconSide, iconSide);
    if (auto icon = AppInfo::icon(bundleID)) {
        // The icon is scaled to device pixels and tagged with the ratio. At a ratio of 2 it
        // becomes a 40×40 pixmap drawn in the 20×20 label.
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(
            icon->scaled(QSize(iconSide, iconSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        image->setPixmap(pixmap);
    }
    layout->addWidget(image, 0, Qt::AlignVCenter);
    row.name = new QLabel(qt(AppInfo::name(bundleID)), row.widget);
    row.name->setObjectName("appScope.name");
    layout->addWidget(row.name, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* remove = new SymbolButton("minus.circle", 16, 20, row.widget);
    remove->setObjectName("appScope.remove");
    remove->setToolTip("Remove");
    connect(remove, &QAbstractButton::clicked, this, [this, bundleID] { edit(AppScope::removing(apps_, bundleID)); });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace velorin
