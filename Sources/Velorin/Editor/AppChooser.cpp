/*
 * A dialog that lists apps by name and icon, narrowed by a search field, and emits the identifiers
 * of the rows the user picks. Each search change calls fill(), which rebuilds every row from
 * AppChoices::shown. The running list is captured once at construction, so an app started while
 * the dialog is open is not marked as running. Each row keeps its identifier under idRole.
 * finish() collects the selected rows that carry one, emits chosen and accepts, and the dialog
 * deletes itself once closed.
 */
#include "Velorin/Editor/AppChooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Velorin/App/AppIcons.h"
#include "Velorin/App/AppInfo.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Editor/Composer/AppChoices.h"

namespace velorin {

namespace {

constexpr int iconSide = 24;
// Only app rows set this role; the no-match row has none, which is how finish() tells it apart.
constexpr int idRole = Qt::UserRole + 1;

}  // namespace

// running_ is read once here and reused by every fill(), both for AppChoices::shown and for the
// "running" mark.
AppChooser::AppChooser(bool many, QWidget* parent) : QDialog(parent), running_(AppChoices::runningNow()) {
    setObjectName("appChooser");
    setWindowTitle(many ? "Add Apps" : "Choose an App");
    // The dialog is deleted after it closes, so a caller must not keep the pointer past accept or
    // reject.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 480);
    auto* column = new QVBoxLayout(this);
    search_ = new QLineEdit(this);
    search_->setObjectName("appChooser.search");
    search_->setPlaceholderText("Search apps");
    search_->setClearButtonEnabled(true);
    column->addWidget(search_);
    list_ = new QListWidget(this);
    list_->setObjectName("appChooser.list");
    list_->setIconSize(QSize(iconSide, iconSide));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(many ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    column->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    accept_ = buttons->addButton(many ? "Add" : "Choose", QDialogButtonBox::AcceptRole);
    accept_->setObjectName("appChooser.accept");
    accept_->setDefault(true);
    column->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, [this] { fill(); });
    // The accept button follows the selection: it is enabled only while at least one row is
    // selected.
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { accept_->setEnabled(!list_->selectedItems().isEmpty()); });
    // Activating a row finishes the dialog at once, with whatever rows are selected at that
    // moment.
    connect(list_, &QListWidget::itemActivated, this, [this] { finish(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { finish(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill();
}

void AppChooser::showEvent(QShowEvent* event) {
    // Drawn by Qt's style like a desktop dialog, in the window's appearance.
    setPalette(designPalette(this, palette()));
    QDialog::showEvent(event);
}

void AppChooser::fill() {
    list_->clear();
    // The blank icon has the same pixel size as the scaled app icons below (twice iconSide), so
    // rows with and without an icon measure alike.
    QPixmap blankPixmap(iconSide * 2, iconSide * 2);
    blankPixmap.fill(Qt::transparent);
    const QIcon blank(blankPixmap);
    const auto ids = AppChoices::shown(running_, InstalledApps::all(), search_->text(), AppInfo::name);
    for (const auto& id : ids) {
        // This is a linear scan of running_ for each shown row.
        const bool running = std::find(running_.begin(), running_.end(), id) != running_.end();
        QString text = QString::fromStdString(AppInfo::name(id));
        if (running) text += QString::fromUtf8(" \u2014 running");
        auto* item = new QListWidgetItem(text, list_);
        item->setData(idRole, QString::fromStdString(id));
        if (auto image = AppIcons::icon(id)) {
            item->setIcon(QPixmap::fromImage(
                image->scaled(iconSide * 2, iconSide * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } else {
            item->setIcon(blank);  // keeps the icon's slot: every name starts in one column
        }
    }
    // The no-match row appears only for a non-blank search, so an empty list with an empty search
    // shows no message.
    if (ids.empty() && !search_->text().trimmed().isEmpty()) {
        auto* item = new QListWidgetItem(AppChoices::noMatch(search_->text()), list_);
        // With no flags the row can't be selected, so it never reaches finish().
        item->setFlags(Qt::NoItemFlags);
    }
    // clear() drops the selection, so the button is disabled here, before the first match may be
    // made current below.
    accept_->setEnabled(false);
    // A search chooses its first match, so that typing a name and Return adds that app.
    if (!ids.empty() && !search_->text().trimmed().isEmpty()) list_->setCurrentRow(0);
}

void AppChooser::finish() {
    std::vector<std::string> ids;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        if (item->isSelected() && item->data(idRole).isValid())
            ids.push_back(item->data(idRole).toString().toStdString());
    }
    // With nothing selected the dialog stays open and emits nothing.
    if (ids.empty()) return;
    emit chosen(ids);
    accept();
}

// The texts include the " — running" suffix and the no-match row, exactly as they are shown.
QStringList AppChooser::rows() const {
    QStringList texts;
    for (int i = 0; i < list_->count(); ++i) texts << list_->item(i)->text();
    return texts;
}

}  // namespace velorin
