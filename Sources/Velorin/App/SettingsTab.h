#pragma once
// The settings window's tabs, in the order of its tab bar, and what the bar
// shows for each.

#include <array>
#include <cstddef>

#include "Velorin/Design/Controls/TabBarItem.h"

namespace velorin {

enum class SettingsTab { packs, shortcuts, sensitivity, trackpad, general, about };

inline constexpr std::array<SettingsTab, 6> allSettingsTabs{
    SettingsTab::packs,    SettingsTab::shortcuts, SettingsTab::sensitivity,
    SettingsTab::trackpad, SettingsTab::general,   SettingsTab::about,
};

// The tab bar's items, in the order of `allSettingsTabs`.
inline constexpr std::array<TabBarItem, 6> settingsTabItems{{
    {"packs", "Packs", "square.stack.3d.up.fill"},
    {"shortcuts", "My Shortcuts", "hand.tap.fill"},
    {"sensitivity", "Sensitivity", "slider.horizontal.3"},
    {"trackpad", "Trackpad", "rectangle.and.hand.point.up.left.fill"},
    {"general", "General", "gearshape.fill"},
    {"about", "About", "info.circle.fill"},
}};

// The tab's place in the tab bar: 0 for the first.
constexpr int settingsTabIndex(SettingsTab tab) { return int(tab); }
constexpr SettingsTab settingsTabAt(int index) { return allSettingsTabs[std::size_t(index)]; }
constexpr const TabBarItem& settingsTabItem(SettingsTab tab) { return settingsTabItems[std::size_t(tab)]; }

}  // namespace velorin
