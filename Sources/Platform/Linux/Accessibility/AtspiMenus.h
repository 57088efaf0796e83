#pragma once
// Other apps' menus through AT-SPI 2, the Linux accessibility bus: the menu
// bar of the app with a process identifier, its menus and items with their
// titles, enabled state and key equivalents, and pressing an item. They are
// shown as the Accessibility interface's elements in the shape the menu
// scanner walks: a menu bar whose first child stands for the system menu
// (Linux apps have none), menu-bar items, the menus they open, their items.
//
// Apps expose their trees only while the bus's accessibility switch
// (org.a11y.Status IsEnabled) is on, and most read it when they start; it is
// switched on at the first use of menus. Every call to another app has a
// timeout: short on the main thread, longer on workers; an app that lets one
// lapse is not asked again until the next look at its menu bar, so a hung app
// costs one timeout. Safe to use from several threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Accessibility.h"

namespace velorin::linux_platform {

class AtspiMenus {
public:
    struct Timeouts {
        int mainThreadMs = 300;
        int workerMs = 1000;
    };
    explicit AtspiMenus(Timeouts timeouts);
    AtspiMenus() : AtspiMenus(Timeouts{}) {}
    ~AtspiMenus();
    AtspiMenus(const AtspiMenus&) = delete;
    AtspiMenus& operator=(const AtspiMenus&) = delete;

    // Switches the bus's accessibility on unless it is (once per process);
    // whether it is on.
    bool switchOn();
    // The switch as the session's bus launcher has it; absent when there is
    // no accessibility bus.
    static std::optional<bool> isSwitchedOn(int timeoutMs = 1000);

    // Whether `element` is one of the handles made here.
    static bool owns(AXElement element);
    // "AXMenuBar" of an app.
    AttributeValue menuBar(std::int32_t pid);
    // "AXChildren", "AXTitle", "AXRole", "AXEnabled", "AXMenuItemCmdChar",
    // "AXMenuItemCmdVirtualKey", "AXMenuItemCmdModifiers" of an element made here.
    AttributeValue attribute(AXElement element, const std::string& attribute);
    // "AXPress" on a menu item: its press action, unless it is disabled.
    AXError perform(AXElement element, const std::string& action);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velorin::linux_platform
