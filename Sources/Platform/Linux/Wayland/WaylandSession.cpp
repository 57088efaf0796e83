/*
 * Works out the session's desktop from environment variables and builds the window system that
 * matches it. `sessionDesktop` first decides between X11 and Wayland. On Wayland it prefers the
 * Sway and Hyprland socket variables over the names in XDG_CURRENT_DESKTOP.
 * `makeWaylandWindowSystem` reads the environment again for each compositor's socket or folder.
 * Any other desktop gets an X11 window system that is not connected. `logicalDesktopUnits` takes
 * the primary screen's Qt geometry as the desktop's units.
 */
#include "Platform/Linux/Wayland/WaylandSession.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "Platform/Linux/Wayland/GnomeShell/GnomeShellWindowSystem.h"
#include "Platform/Linux/Wayland/Hyprland/HyprlandWindowSystem.h"
#include "Platform/Linux/Wayland/KWin/KWinWindowSystem.h"
#include "Platform/Linux/Wayland/Sway/SwayWindowSystem.h"
#include "Platform/Linux/X11/X11WindowSystem.h"

namespace velorin::linux_platform {
namespace {

std::string lower(std::string s) {
    // The cast to unsigned char is there because `tolower` on a negative char is undefined.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool names(const std::string& list, const std::string& desktop) {
    // The list is lowercased and the name compared in lowercase, whole parts only. Example:
    // "ubuntu:GNOME" matches "gnome", but "kde-plasma" does not match "kde".
    std::stringstream in(lower(list));
    for (std::string part; std::getline(in, part, ':');) {
        if (part == desktop) return true;
    }
    return false;
}

}  // namespace

SessionDesktop sessionDesktop(const std::function<std::optional<std::string>(const char*)>& variable) {
    // A variable that is set but empty counts as unset.
    auto set = [&](const char* name) {
        const auto value = variable(name);
        return value && !value->empty();
    };
    const std::string type = lower(variable("XDG_SESSION_TYPE").value_or(""));
    // Example: type "tty" with WAYLAND_DISPLAY set is Wayland, while type "x11" is X11 even when
    // WAYLAND_DISPLAY is set.
    const bool wayland = type == "wayland" || (type != "x11" && set("WAYLAND_DISPLAY"));
    if (!wayland) return SessionDesktop::x11;
    // The socket variables are checked before the desktop names, so SWAYSOCK wins even when
    // XDG_CURRENT_DESKTOP says GNOME.
    if (set("SWAYSOCK")) return SessionDesktop::sway;
    if (set("HYPRLAND_INSTANCE_SIGNATURE")) return SessionDesktop::hyprland;
    const std::string current = variable("XDG_CURRENT_DESKTOP").value_or("");
    if (names(current, "kde")) return SessionDesktop::kwin;
    if (names(current, "gnome")) return SessionDesktop::gnomeShell;
    return SessionDesktop::otherWayland;
}

SessionDesktop sessionDesktop() {
    return sessionDesktop([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

std::shared_ptr<WindowSystem> makeWaylandWindowSystem(SessionDesktop desktop) {
    const char* sway = std::getenv("SWAYSOCK");
    switch (desktop) {
        case SessionDesktop::sway:
            // With an empty path, the Sway window system's requests and sends return at once
            // without connecting.
            return std::make_shared<SwayWindowSystem>(sway ? sway : "");
        case SessionDesktop::hyprland: {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            const char* signature = std::getenv("HYPRLAND_INSTANCE_SIGNATURE");
            return std::make_shared<HyprlandWindowSystem>(
                hyprland::socketFolder(runtime ? runtime : "", signature ? signature : ""));
        }
        case SessionDesktop::kwin: {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            // Falls back to /tmp when the runtime folder is unset or empty. The process id keeps
            // the scripts of concurrent processes apart.
            const std::string folder = runtime && *runtime ? runtime : "/tmp";
            return std::make_shared<KWinWindowSystem>(QDBusConnection::sessionBus(),
                                                      folder + "/velorin-kwin-" + std::to_string(getpid()) + ".js");
        }
        case SessionDesktop::gnomeShell:
            return std::make_shared<GnomeShellWindowSystem>(QDBusConnection::sessionBus());
        case SessionDesktop::x11:
        case SessionDesktop::otherWayland:
            break;
    }
    // A desktop without a way to learn of its windows: nothing is connected.
    return std::make_shared<X11WindowSystem>(std::make_shared<X11Desktop>(""));
}

DesktopUnits logicalDesktopUnits() {
    const QScreen* p = QGuiApplication::primaryScreen();
    // With no primary screen, the units are left at their defaults.
    if (!p) return DesktopUnits{};
    const QRect g = p->geometry();
    // Scale 1, because Qt's screen geometry on Wayland is already in logical pixels.
    return DesktopUnits{Rect{{static_cast<double>(g.x()), static_cast<double>(g.y())},
                             {static_cast<double>(g.width()), static_cast<double>(g.height())}},
                        1};
}

}  // namespace velorin::linux_platform
