/*
 * Answers the Accessibility interface from three sources: trust from the virtual keyboard plus the
 * touchpad check, menus from AtspiMenus, and window frames from the WindowSystem. An element's
 * 64-bit id keeps its kind in the bits from 40 up (1 for an app, 2 for a window) and a pid or
 * window id in the low 40 bits. Menu elements are recognised by AtspiMenus::owns before any kind
 * is read. Frames are converted between window-system pixels and screen units with a DesktopUnits
 * fetched from units_ on every call, so a change of scale applies at once.
 */
#include "Platform/Linux/LinuxAccessibility.h"

#include <QThreadPool>

#include "Platform/Linux/Input/TouchpadAccess.h"
#include "Platform/Linux/Keys/VirtualKeyboard.h"
#include "Platform/Linux/Logging.h"
#include "Platform/Linux/X11/X11WindowSystem.h"

namespace velorin::linux_platform {
namespace {

// Example: applicationHandle(1234) is (1 << 40) | 1234 = 1099511629010; kindOf gives 1 and
// payloadOf gives 1234.
constexpr std::uint64_t kindShift = 40;
constexpr std::uint64_t appKind = 1;
constexpr std::uint64_t windowKind = 2;
constexpr std::uint64_t payloadMask = (std::uint64_t{1} << kindShift) - 1;

std::uint64_t kindOf(AXElement e) { return e.id >> kindShift; }
std::uint64_t payloadOf(AXElement e) { return e.id & payloadMask; }

}  // namespace

// Wraps the X11 desktop in an X11WindowSystem and passes no menus, so a new AtspiMenus is made.
LinuxAccessibility::LinuxAccessibility(std::shared_ptr<X11Desktop> desktop, std::shared_ptr<VirtualKeyboard> keyboard,
                                       std::function<DesktopUnits()> units,
                                       std::function<std::vector<std::string>()> unreadableTouchpads)
    : LinuxAccessibility(std::make_shared<X11WindowSystem>(std::move(desktop)), std::move(keyboard), std::move(units),
                         std::move(unreadableTouchpads)) {}

LinuxAccessibility::LinuxAccessibility(std::shared_ptr<WindowSystem> windows, std::shared_ptr<VirtualKeyboard> keyboard,
                                       std::function<DesktopUnits()> units,
                                       std::function<std::vector<std::string>()> unreadableTouchpads,
                                       std::shared_ptr<AtspiMenus> menus)
    : desktop_(std::move(windows)),
      keyboard_(std::move(keyboard)),
      units_(std::move(units)),
      unreadableTouchpads_(unreadableTouchpads ? std::move(unreadableTouchpads)
                                               : [] { return linux_platform::unreadableTouchpads(); }),
      menus_(menus ? std::move(menus) : std::make_shared<AtspiMenus>()) {}

AXElement LinuxAccessibility::applicationHandle(std::int32_t pid) {
    // The pid goes through uint32 so a negative value cannot sign-extend into the kind bits: -1 is
    // stored as 4294967295 and casts back to -1 when read.
    return AXElement{(appKind << kindShift) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pid)))};
}

AXElement LinuxAccessibility::windowHandle(std::uint32_t window) {
    // A 32-bit window id always fits below the kind bits.
    return AXElement{(windowKind << kindShift) | window};
}

// A touchpad that exists but can't be read (no udev rule giving this session access, or not yet in
// the input group where there is no logind) is a missing permission: the permission banner then
// guides the user, rather than the menu saying there is no touchpad.
bool LinuxAccessibility::isProcessTrusted() {
    // ensure tries to make the device on each call, so trust turns true as soon as uinput access
    // is granted; touchpads are checked only after that.
    if (!keyboard_->ensure()) {
        qCDebug(logAccessibility) << "not trusted: no virtual keyboard (see velorin.keys)";
        return false;
    }
    const auto unreadable = unreadableTouchpads_();
    // With no touchpad present, nothing is unreadable and the process counts as trusted.
    if (unreadable.empty()) return true;
    qCDebug(logAccessibility) << "not trusted:" << unreadable.size() << "touchpad(s) can't be read, the first"
                              << unreadable.front().c_str();
    return false;
}

bool LinuxAccessibility::isProcessTrustedWithPrompt() { return isProcessTrusted(); }

AXElement LinuxAccessibility::applicationElement(std::int32_t pid) { return applicationHandle(pid); }

AttributeValue LinuxAccessibility::copyAttributeValue(AXElement element, const std::string& attribute) {
    // Menu elements and an app's AXMenuBar are answered before the connection check, so menus
    // still work without a window system.
    if (AtspiMenus::owns(element)) return menus_->attribute(element, attribute);
    if (kindOf(element) == appKind && attribute == "AXMenuBar") {
        return menus_->menuBar(static_cast<std::int32_t>(payloadOf(element)));
    }
    if (!desktop_ || !desktop_->isConnected()) {
        qCDebug(logAccessibility) << attribute.c_str() << "- no connection to the window system";
        return AXFailure{AXError::cannotComplete};
    }
    if (kindOf(element) == appKind) {
        if (attribute != "AXFocusedWindow") return AXFailure{AXError::attributeUnsupported};
        const auto pid = static_cast<std::int32_t>(payloadOf(element));
        // The active window wins when it belongs to the pid; otherwise the scan runs from the end
        // of clientWindows and takes the last listed window of that pid that is not hidden.
        if (auto active = desktop_->activeWindow(); active && active->pid == pid) return windowHandle(active->id);
        const auto windows = desktop_->clientWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (it->pid == pid && !it->hidden) return windowHandle(it->id);
        }
        qCDebug(logAccessibility) << "pid" << pid << "has no shown window to be its focused one";
        return AXFailure{AXError::noValue};
    }
    if (kindOf(element) == windowKind) {
        const auto frame = desktop_->frame(static_cast<std::uint32_t>(payloadOf(element)));
        // A window with no frame is treated as one that is gone.
        if (!frame) {
            qCDebug(logAccessibility) << "window" << payloadOf(element) << "has no frame (gone?)";
            return AXFailure{AXError::invalidUIElement};
        }
        const DesktopUnits units = units_();
        // The position comes from topLeftPoint and the size from points, both in the units of this
        // call.
        if (attribute == "AXPosition") return units.topLeftPoint(frame->origin);
        if (attribute == "AXSize") return units.points(frame->size);
        return AXFailure{AXError::attributeUnsupported};
    }
    // Any id whose kind is neither app nor window.
    return AXFailure{AXError::invalidUIElement};
}

// Both overloads wrap the value directly and never return an absent result.
std::optional<AttributeValue> LinuxAccessibility::createValue(Point point) { return AttributeValue{point}; }
std::optional<AttributeValue> LinuxAccessibility::createValue(Size size) { return AttributeValue{size}; }

AXError LinuxAccessibility::setAttributeValue(AXElement element, const std::string& attribute,
                                              const AttributeValue& value) {
    // Passes an empty callback, so nothing is called for later failures.
    return setAttributeValueReporting(element, attribute, value, {});
}

AXError LinuxAccessibility::setAttributeValueReporting(AXElement element, const std::string& attribute,
                                                       const AttributeValue& value, std::function<void()> failedLater) {
    if (!desktop_ || !desktop_->isConnected()) {
        qCDebug(logAccessibility) << "can't set" << attribute.c_str() << "- no connection to the window system";
        return AXError::cannotComplete;
    }
    // Only window frames can be set; app and menu elements are refused here.
    if (kindOf(element) != windowKind) return AXError::attributeUnsupported;
    const auto window = static_cast<std::uint32_t>(payloadOf(element));
    const DesktopUnits units = units_();
    if (attribute == "AXPosition") {
        const auto* p = std::get_if<Point>(&value);
        // A value of the wrong variant type is an illegal argument, not an unsupported attribute.
        if (!p) return AXError::illegalArgument;
        // A false result from moveFrame becomes cannotComplete; failedLater is handed to
        // moveFrame.
        return desktop_->moveFrame(window, units.rootPixel(*p), std::move(failedLater)) ? AXError::success
                                                                                        : AXError::cannotComplete;
    }
    if (attribute == "AXSize") {
        const auto* z = std::get_if<Size>(&value);
        if (!z) return AXError::illegalArgument;
        return desktop_->resizeFrame(window, units.pixels(*z), std::move(failedLater)) ? AXError::success
                                                                                       : AXError::cannotComplete;
    }
    return AXError::attributeUnsupported;
}

AXError LinuxAccessibility::performAction(AXElement element, const std::string& action) {
    // Only menu elements have actions; windows and apps support none.
    if (AtspiMenus::owns(element)) return menus_->perform(element, action);
    return AXError::actionUnsupported;
}

void LinuxAccessibility::prepareMenus() {
    // The bus launcher may start on this first call: not on the main thread.
    QThreadPool::globalInstance()->start([menus = menus_] { menus->switchOn(); });
}

}  // namespace velorin::linux_platform
