/*
 * Shows where a pack or shortcut works. An empty app list shows only the "Everywhere" chip.
 * Otherwise the label shows up to `maxIcons` overlapping app badges and a text, over a capsule it
 * paints itself. The constructor builds one fixed row of chip, badge layout and text. `rebuild()`
 * then derives visibility, margins, badges, text and tooltip from `apps_` through
 * `ScopeLabelRules`. `setApps` runs `rebuild()` only when the list changes, and the display
 * observer's callback repaints the label.
 */
#include "Velorin/Packs/Card/ScopeLabel.h"

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Velorin/Packs/Card/PackCardRules.h"

#include <QHBoxLayout>
#include <QPainter>

#include "Velorin/App/AppLookups.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/PackVisuals/AppBadge.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {
// The text's point size. The paddings become the row's margins only outside "Everywhere", and
// `spacing` separates chip, badges and text in both cases.
constexpr double fontPoints = 11;
constexpr int leadingPadding = 3;
constexpr int trailingPadding = 8;
constexpr int verticalPadding = 2;
constexpr int spacing = 6;
}  // namespace

// Uses the system directory and the app's shared icon lookup.
ScopeLabel::ScopeLabel(std::vector<std::string> apps, int maxIcons, QWidget* parent)
    : ScopeLabel(std::move(apps), maxIcons, AppDirectory::system(), appLookup(), parent) {}

ScopeLabel::ScopeLabel(std::vector<std::string> apps, int maxIcons, AppDirectory directory, AppLookup lookup,
                       QWidget* parent)
    : QWidget(parent),
      apps_(std::move(apps)),
      maxIcons_(maxIcons),
      directory_(std::move(directory)),
      lookup_(std::move(lookup)),
      display_([this] { update(); }) {
    // Nothing is filled behind the parts except the capsule drawn in `paintEvent`.
    setAttribute(Qt::WA_TranslucentBackground);
    // Horizontally never wider than its hint; the height is fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    row_ = new QHBoxLayout(this);
    // The widget's minimum size follows the layout, so the row cannot be squeezed below its
    // contents.
    row_->setSizeConstraint(QLayout::SetMinimumSize);
    row_->setSpacing(spacing);

    everywhere_ = new Chip(QStringLiteral("Everywhere"), std::string("globe"), Theme::inkFaint, Theme::inkMuted, this);
    everywhere_->setObjectName(QStringLiteral("scopeLabel.everywhere"));
    row_->addWidget(everywhere_);

    badges_ = new QHBoxLayout;
    // Negative spacing makes each badge overlap the one before. A `badgeOverlap` of 3 gives a
    // spacing of -3.
    badges_->setSpacing(-badgeOverlap);
    row_->addLayout(badges_);

    text_ = new ThemedText(QString(), Fonts::system(fontPoints, QFont::DemiBold), Theme::inkMuted, this);
    text_->setObjectName(QStringLiteral("scopeLabel.text"));
    row_->addWidget(text_);

    // Runs last because it touches every part made above.
    rebuild();
}

void ScopeLabel::setApps(std::vector<std::string> apps) {
    // An equal list skips the rebuild, so badges are not reassigned for nothing.
    if (apps == apps_) return;
    apps_ = std::move(apps);
    rebuild();
}

std::vector<std::string> ScopeLabel::shownApps() const {
    return ScopeLabelRules::shownApps(apps_, maxIcons_, directory_);
}

// `rebuild()` leaves the hidden text widget's last text in place in the "Everywhere" case, so that
// case is answered here.
QString ScopeLabel::text() const { return isEverywhere() ? QString() : text_->text(); }

void ScopeLabel::rebuild() {
    const bool everywhere = isEverywhere();
    everywhere_->setVisible(everywhere);
    text_->setVisible(!everywhere);
    // The chip draws its own capsule; the badge row draws on ours.
    if (everywhere)
        row_->setContentsMargins(0, 0, 0, 0);
    else
        row_->setContentsMargins(leadingPadding, verticalPadding, trailingPadding, verticalPadding);

    // "Everywhere" shows no badges, so the loop below drops every existing one.
    const std::vector<std::string> shown = everywhere ? std::vector<std::string>{} : shownApps();
    // Badges are kept and given new apps; only the surplus is made or dropped.
    while (badgeViews_.size() > shown.size()) {
        // Trims from the end. With three badges and one app shown, two are taken out of the
        // layout, hidden at once and deleted later by the event loop.
        AppBadge* badge = badgeViews_.back();
        badgeViews_.pop_back();
        badges_->removeWidget(badge);
        badge->hide();
        badge->deleteLater();
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // `i` reaches the vector's size only when there are fewer badges than apps shown, and each
        // new badge grows the vector by one.
        if (i == badgeViews_.size()) {
            auto* badge = new AppBadge(lookup_, shown[i], badgePoints, this);
            badge->setObjectName(QStringLiteral("scopeLabel.badge"));
            badges_->addWidget(badge);
            badge->show();  // at once, not on the layout's next turn
            badgeViews_.push_back(badge);
        } else {
            // A kept badge only swaps its bundle ID.
            badgeViews_[i]->setBundleID(shown[i]);
        }
    }

    // The text is built from all of `apps_`, not only the apps shown, so it can count the rest.
    if (!everywhere) text_->setText(QString::fromStdString(ScopeLabelRules::text(apps_, maxIcons_, directory_)));
    // The tooltip is set in the "Everywhere" case too.
    setToolTip(QString::fromStdString(ScopeLabelRules::tooltip(apps_, directory_)));
    // The size hint changes with the badge count and the text.
    updateGeometry();
    update();
}

void ScopeLabel::paintEvent(QPaintEvent*) {
    // The chip paints its own capsule here.
    if (isEverywhere()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The capsule fills the whole widget; its colour is resolved against this widget's colour
    // environment.
    painter.fillPath(continuousCapsule(QRectF(rect())), Theme::inkFaint.resolve(colorEnvironmentFor(this)));
}

}  // namespace velorin
