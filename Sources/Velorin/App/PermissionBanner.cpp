/*
 * Builds the input-access card: a warning tile beside a column with the title, the message, a
 * hidden result line and two pill buttons. "Request Access" asks for access, then reads the access
 * facts again at once. It writes what is still missing into the result line, in the success colour
 * when nothing is missing and in the warning colour otherwise, and asks the engine to refresh its
 * permissions. The other button opens the accessibility settings, and its label comes from places.
 */
#include "Velorin/App/PermissionBanner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Actions/Permissions.h"
#include "Support/Places.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/InputAccess.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

PermissionBanner::PermissionBanner(AppModel& model, QWidget* parent)
    : GlassCard(16, 20, Theme::warning.opacity(0.08), parent), model_(model) {
    setObjectName("permissionBanner");
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Aligned to the top, so the tile stays beside the title when the message wraps to more lines.
    row->addWidget(new SymbolTile("exclamationmark.triangle.fill", true, 38, content), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(new ThemedText(title, Fonts::rounded(15, QFont::Bold), Theme::ink, content));
    auto* text = new ThemedText(message, Fonts::system(12.5), Theme::inkMuted, content);
    text->setWrapping(true);
    column->addWidget(text);
    result_ = new ThemedText("", Fonts::system(12, QFont::Medium), Theme::ink, content);
    result_->setObjectName("permission.result");
    result_->setWrapping(true);
    // Hidden until the first click, which is what lets resultText read empty before then.
    result_->hide();
    column->addWidget(result_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* request = new PillButton("Request Access", true, content);
    request->setObjectName("permission.request");
    auto* settings =
        new PillButton(QString::fromStdString(places::name(places::Place::inputAccessSteps)), false, content);
    settings->setObjectName("permission.openSettings");
    buttons->addWidget(request);
    buttons->addWidget(settings);
    buttons->addStretch();
    column->addLayout(buttons);
    row->addLayout(column, 1);
    addContent(content);

    request_ = request;
    settings_ = settings;
    connect(request, &QAbstractButton::clicked, this, [this] {
        // There is no system prompt on Linux: check again now and say what was found.
        Permissions::requestAccessibility();
        // Lists what still lacks access; an empty list means everything needed is granted.
        const auto missing = missingAccess(currentInputAccessFacts());
        result_->setText(QString::fromStdString(recheckText(missing)));
        result_->setColor(missing.empty() ? Theme::success : Theme::warning);
        result_->show();
        // The engine re-reads its permissions too, apart from the banner's own check above.
        model_.engine().refreshPermissions();
    });
    // Only opens the settings; nothing is checked or shown in the banner.
    connect(settings, &QAbstractButton::clicked, this, [] { Permissions::openAccessibilitySettings(); });
}

// Reads empty while the result line is hidden, that is, before the first click.
QString PermissionBanner::resultText() const { return result_->isHidden() ? QString() : result_->text(); }

}  // namespace velorin
