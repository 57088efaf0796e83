#include "Velorin/Settings/Shortcuts/GroupHeading.h"

#include <QHBoxLayout>

#include <cmath>

#include "Velorin/App/AppInfo.h"
#include "Velorin/App/AppLookups.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/PackVisuals/AppBadge.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Settings/Shortcuts/MyShortcutsRules.h"

namespace velorin {

namespace {

// Badges in a row, each laid `step` points after the one before; a step
// smaller than a badge makes them overlap, the later ones on top. (A box
// layout reads a negative spacing as "the style's default".)
class BadgeStrip final : public QWidget {
public:
    BadgeStrip(double badge, double step, QWidget* parent) : QWidget(parent), badge_(badge), step_(step) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void add(QWidget* badge) {
        badge->setParent(this);
        badge->move(int(std::lround(step_ * double(count_))), 0);
        badge->resize(int(badge_), int(badge_));
        ++count_;
        updateGeometry();
    }
    QSize sizeHint() const override {
        const double width = count_ > 0 ? step_ * double(count_ - 1) + badge_ : 0;
        return {int(std::lround(width)), int(badge_)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    double badge_;
    double step_;
    int count_ = 0;
};

}  // namespace

GroupHeading::GroupHeading(std::vector<std::string> apps, QWidget* parent) : QWidget(parent), apps_(std::move(apps)) {
    setObjectName("groupHeading");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 0, 0);
    row->setSpacing(6);
    const QFont font = Fonts::system(12, QFont::DemiBold);
    const QString heading = QString::fromStdString(MyShortcutsRules::headingText(apps_, &AppInfo::name));
    text_ = new ThemedText(heading, font, Theme::inkMuted, this);
    text_->setObjectName("group.text");
    text_->setReadableOnWater(true);
    if (apps_.empty()) {
        text_->setSymbol("globe");
    } else {
        auto* badges = new BadgeStrip(badgePoints, badgePoints + badgeSpacing, this);
        for (const auto& app : MyShortcutsRules::headingBadgeApps(apps_)) {
            auto* badge = new AppBadge(appLookup(), app, badgePoints, badges);
            badge->setObjectName("group.badge");
            badges_.push_back(badge);
            badges->add(badge);
        }
        row->addWidget(badges, 0, Qt::AlignVCenter);
    }
    row->addWidget(text_);
    // The muted ink at its own strength: fainter, the number would fall short of 4.5:1 over the water.
    count_label_ = new ThemedText(QString(), font, Theme::inkMuted, this);
    count_label_->setObjectName("group.count");
    count_label_->setReadableOnWater(true);
    row->addWidget(count_label_);
    row->addStretch(1);
}

void GroupHeading::setCount(int count) {
    if (count == count_) return;
    count_ = count;
    count_label_->setText(QString::number(count));
}

QString GroupHeading::text() const { return text_->text(); }

}  // namespace velorin
