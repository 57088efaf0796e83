/*
 * Builds the delete question as a sheet. A bold title and a muted message, both wrapping, are
 * stacked in the sheet's column. Below them a row holds Cancel and a warning-coloured "Delete
 * Pack", pushed right by a stretch. Each button calls the callback it was given, and keys() routes
 * the sheet's key action to a click on Cancel.
 */
#include "Velorin/Packs/DeleteConfirmation.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

DeleteConfirmation::DeleteConfirmation(const QString& title, const QString& message, std::function<void()> confirm,
                                       std::function<void()> cancel, QWidget* parent)
    : SheetSurface(20, 12, parent) {
    setObjectName(QStringLiteral("packEditor.confirmDelete"));
    auto* t = new ThemedText(title, Fonts::system(14, QFont::Bold), Theme::ink, this);
    t->setObjectName(QStringLiteral("packEditor.confirmDelete.title"));
    t->setWrapping(true);
    column()->addWidget(t);
    auto* m = new ThemedText(message, Fonts::system(12), Theme::inkMuted, this);
    m->setObjectName(QStringLiteral("packEditor.confirmDelete.message"));
    m->setWrapping(true);
    column()->addWidget(m);
    // The sheet is made at least its minimum size: each text asks for the
    // height it has at its natural width, not at its narrowest.
    for (ThemedText* text : {t, m}) text->setMinimumHeight(text->sizeHint().height());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new PillButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("packEditor.confirmDelete.cancel"));
    // The callback is moved into the lambda, which owns it for as long as the connection lasts;
    // the confirm callback below is held the same way.
    connect(cancel_, &QAbstractButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    buttons->addWidget(cancel_);
    // Destructive, not the default: a plain pill with warning-coloured text.
    delete_ = new PillButton(QStringLiteral("Delete Pack"), false, this);
    delete_->setObjectName(QStringLiteral("packEditor.confirmDelete.delete"));
    delete_->setTextColor(Theme::warning);
    connect(delete_, &QAbstractButton::clicked, this, [confirm = std::move(confirm)] { confirm(); });
    buttons->addWidget(delete_);
    column()->addLayout(buttons);
    setFocusPolicy(Qt::StrongFocus);
}

// The width is pinned at 340 points whatever the texts ask for; only the height comes from the
// sheet's own hint.
QSize DeleteConfirmation::sizeHint() const { return QSize(340, SheetSurface::sizeHint().height()); }

SheetKeys DeleteConfirmation::keys() {
    // Only one key action is handed over. It clicks Cancel rather than calling the callback
    // itself, so the cancel callback runs through the same connection as a mouse click.
    return {[this] { cancel_->click(); }};
}

}  // namespace velorin
