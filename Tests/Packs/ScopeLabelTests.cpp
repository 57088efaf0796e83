/*
 * Checks how ScopeLabel shows the apps a pack works in. An empty list shows a globe "Everywhere"
 * chip, no badges and an every-app tooltip. A non-empty list hides that chip, shows AppBadge
 * children for the apps and a short text summary, and names every app in the tooltip. setApps
 * rebuilds the same widget in place. The tests find the parts by object name and read back text,
 * tooltip and visible badge IDs.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "FakeApps.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/PackVisuals/AppBadge.h"
#include "Velorin/Packs/Card/ScopeLabel.h"

namespace velorin {
namespace {

using testing::FakeApps;

class ScopeLabelTest : public ::testing::Test {
protected:
    ScopeLabelTest() {
        testing::qtApp();
        // Only com.b and com.c are installed, while all three have display names; com.a is the app
        // that is named but not installed.
        apps.installed = {"com.b", "com.c"};
        apps.names = {{"com.a", "Alpha"}, {"com.b", "Beta"}, {"com.c", "Gamma"}};
    }
    // Hidden badges are skipped, so the result holds only the badges in use, in child order, as
    // bundle IDs.
    std::vector<std::string> badgeApps(const ScopeLabel& l) {
        std::vector<std::string> out;
        for (auto* b : l.findChildren<AppBadge*>("scopeLabel.badge"))
            if (!b->isHidden()) out.push_back(b->bundleID());
        return out;
    }
    sim::SimPlatform sim;
    FakeApps apps;
};

TEST_F(ScopeLabelTest, everyApp_isTheEverywhereChip) {
    ScopeLabel l(std::vector<std::string>{}, 7, apps.directory(), AppLookup{});
    l.show();
    auto* chip = l.findChild<Chip*>("scopeLabel.everywhere");
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->text(), "Everywhere");
    EXPECT_EQ(chip->systemImage(), std::optional<std::string>("globe"));
    EXPECT_TRUE(badgeApps(l).empty());
    EXPECT_EQ(l.toolTip(), "Works in every app");
}

TEST_F(ScopeLabelTest, apps_showInstalledBadgesFirstAndNameEveryAppInTheTooltip) {
    // Three apps are given but only the two installed ones get badges; the label text shows "+1"
    // for the one left over, and the tooltip still names all three.
    ScopeLabel l(std::vector<std::string>{"com.a", "com.b", "com.c"}, 2, apps.directory(), AppLookup{});
    l.show();
    EXPECT_FALSE(l.findChild<Chip*>("scopeLabel.everywhere")->isVisible());
    EXPECT_EQ(badgeApps(l), (std::vector<std::string>{"com.b", "com.c"}));
    EXPECT_EQ(l.text(), "+1");
    EXPECT_EQ(l.toolTip(), "Works in Alpha, Beta, Gamma");
}

TEST_F(ScopeLabelTest, setApps_updatesInPlace) {
    ScopeLabel l(std::vector<std::string>{"com.a", "com.b"}, 7, apps.directory(), AppLookup{});
    l.show();
    EXPECT_EQ(l.text(), "Alpha, Beta");
    // The first badge is held across setApps so the test can see whether the widget reuses it or
    // makes a new one.
    auto* first = l.findChildren<AppBadge*>("scopeLabel.badge").front();
    // Going from two apps to three turns the text "Alpha, Beta" into "3 apps", and now com.a gets
    // a badge too, placed after the installed ones.
    l.setApps({"com.a", "com.b", "com.c"});
    EXPECT_EQ(l.text(), "3 apps");
    EXPECT_EQ(badgeApps(l), (std::vector<std::string>{"com.b", "com.c", "com.a"}));
    EXPECT_EQ(first->bundleID(), "com.b") << "the first badge is kept and given its new app";
    // An empty list brings back the Everywhere chip and clears the text, the same as building the
    // label with no apps.
    l.setApps({});
    EXPECT_TRUE(l.findChild<Chip*>("scopeLabel.everywhere")->isVisible());
    EXPECT_TRUE(l.text().isEmpty());
    EXPECT_EQ(l.toolTip(), "Works in every app");
}

}  // namespace
}  // namespace velorin
