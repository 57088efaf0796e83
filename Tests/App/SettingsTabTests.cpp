/*
 * Checks that the settings tabs keep one fixed order of six, and that the list of tabs, the list
 * of items and the index and lookup helpers all agree on it. Each tab must also keep its own name,
 * title and symbol.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "Velorin/App/SettingsTab.h"

namespace velorin {
namespace {

TEST(SettingsTabTest, sixTabsInOrderWithTheirNamesTitlesAndSymbols) {
    struct Case {
        SettingsTab tab;
        std::string_view name, title, symbol;
    };
    const Case cases[] = {
        {SettingsTab::packs, "packs", "Packs", "square.stack.3d.up.fill"},
        {SettingsTab::shortcuts, "shortcuts", "My Shortcuts", "hand.tap.fill"},
        {SettingsTab::sensitivity, "sensitivity", "Sensitivity", "slider.horizontal.3"},
        {SettingsTab::trackpad, "trackpad", "Trackpad", "rectangle.and.hand.point.up.left.fill"},
        {SettingsTab::general, "general", "General", "gearshape.fill"},
        {SettingsTab::about, "about", "About", "info.circle.fill"},
    };
    // The size checks come first, so a seventh tab or a missing item fails cleanly before the loop
    // indexes either list.
    ASSERT_EQ(std::size(cases), allSettingsTabs.size());
    ASSERT_EQ(settingsTabItems.size(), allSettingsTabs.size());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(allSettingsTabs[std::size_t(i)], c.tab);
        // Index and position must map both ways: packs is 0 and about is 5, for example.
        EXPECT_EQ(settingsTabIndex(c.tab), i);
        EXPECT_EQ(settingsTabAt(i), c.tab);
        EXPECT_EQ(settingsTabItem(c.tab).name, c.name);
        EXPECT_EQ(settingsTabItem(c.tab).title, c.title);
        EXPECT_EQ(settingsTabItem(c.tab).symbol, c.symbol);
    }
}

}  // namespace
}  // namespace velorin
