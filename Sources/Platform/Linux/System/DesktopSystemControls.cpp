/*
 * Builds a session's system controls and runs them. makeSystemControls reads the environment once:
 * XDG_CURRENT_DESKTOP picks the light/dark switch through lightDarkSettingFor, and
 * sessionDesktop() picks how displays sleep. Both go into Parts, together with the session and
 * system buses and logind's session id. DesktopSystemControls passes dark mode and display sleep
 * to those parts. It makes the screen-saver and lock calls on D-Bus itself, through `called`,
 * which blocks for at most callTimeoutMs. The commands that return an optional give nullopt when
 * they got going, or the name of what failed; lockSession answers with a bool.
 */
#include "Platform/Linux/System/DesktopSystemControls.h"

#include <QDBusMessage>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "Platform/Linux/Wayland/Hyprland/HyprlandWindowSystem.h"
#include "Platform/Linux/Wayland/Sway/SwayWindowSystem.h"
#include "Platform/Linux/Wayland/WaylandSession.h"

namespace velorin::linux_platform {
namespace {

// A call that answers within the timeout without an error, and whose first
// answer, when it has one, is not false.
bool called(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
            const QString& method, const QVariantList& arguments) {
    // A bus that never connected, such as Parts' default QString() connection, fails here without
    // sending anything.
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // Blocks the calling thread for up to callTimeoutMs. A timeout or a D-Bus error comes back as
    // an error message, not a ReplyMessage, and so reads as failure.
    const QDBusMessage reply = bus.call(call, QDBus::Block, DesktopSystemControls::callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    const auto answers = reply.arguments();
    // Only a boolean first answer can refuse. For example, answers [false] give false, [] give
    // true, and a first answer that is an int give true.
    return answers.isEmpty() || answers.front().typeId() != QMetaType::Bool || answers.front().toBool();
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both read as "".
    return value ? value : "";
}

std::string lower(std::string s) {
    // Goes through unsigned char because std::tolower takes only unsigned-char values or EOF, and
    // a plain char above 127 would be negative.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME", "X-Cinnamon").
bool names(const std::string& list, std::initializer_list<const char*> desktops) {
    // The list is lowered first, so "ubuntu:GNOME" matches "gnome"; the candidates must already be
    // lower case.
    std::stringstream in(lower(list));
    for (std::string part; std::getline(in, part, ':');) {
        for (const char* d : desktops) {
            // Each part must equal a candidate whole: "X-Cinnamon" matches "x-cinnamon", while
            // "KDE-Plasma" would not match "kde".
            if (part == d) return true;
        }
    }
    return false;
}

std::string configHome() {
    const std::string xdg = environment("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME falls back to $HOME/.config; an unset HOME gives
    // "/.config".
    if (!xdg.empty() && xdg.front() == '/') return xdg;
    return environment("HOME") + "/.config";
}

std::vector<std::string> themeFolders() {
    // Search order: ~/.themes, then the data home, then each data dir in list order.
    // XfceSwitch::installed takes a hit in any of them.
    std::vector<std::string> folders{environment("HOME") + "/.themes"};
    const std::string dataHome = environment("XDG_DATA_HOME");
    folders.push_back((dataHome.empty() ? environment("HOME") + "/.local/share" : dataHome) + "/themes");
    std::string dirs = environment("XDG_DATA_DIRS");
    // This default list is used when XDG_DATA_DIRS is unset or empty.
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::stringstream in(dirs);
    for (std::string dir; std::getline(in, dir, ':');) {
        // Empty entries, from "::" or a trailing colon, are skipped rather than becoming
        // "/themes".
        if (!dir.empty()) folders.push_back(dir + "/themes");
    }
    return folders;
}

}  // namespace

std::unique_ptr<DisplaySleep> swayDisplaySleep(std::weak_ptr<SwayWindowSystem> sway) {
    return compositorDisplaySleep(
        [sway] {
            // The pointer is locked anew on each sleep, so the controls never keep the window
            // system alive; once it is gone the command fails with the IPC's name.
            auto windows = sway.lock();
            return windows && windows->runCommand("output * dpms off");
        },
        "sway's IPC (output * dpms off)");
}

std::unique_ptr<DisplaySleep> hyprlandDisplaySleep(std::weak_ptr<HyprlandWindowSystem> hyprland) {
    return compositorDisplaySleep(
        [hyprland] {
            auto windows = hyprland.lock();
            // Only the exact reply "ok" counts as taken; any other reply, including an empty one,
            // fails.
            return windows && windows->call("dispatch dpms off") == "ok";
        },
        "Hyprland's IPC (dispatch dpms off)");
}

DesktopSystemControls::DesktopSystemControls(Parts parts) : parts_(std::move(parts)) {}

std::optional<std::string> DesktopSystemControls::toggleDarkMode(LateFailure failedLater) {
    // parts_.lightDark must be non-null; makeSystemControls sets it for each LightDarkSetting.
    return parts_.lightDark->toggle(std::move(failedLater));
}

std::optional<std::string> DesktopSystemControls::sleepDisplay(LateFailure failedLater) {
    // parts_.displaySleep must be non-null here too.
    return parts_.displaySleep->sleep(std::move(failedLater));
}

std::optional<std::string> DesktopSystemControls::startScreenSaver(LateFailure failedLater) {
    // SetActive takes one boolean, and true starts the saver.
    const QVariantList on{true};
    if (called(parts_.sessionBus, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
               "org.freedesktop.ScreenSaver", "SetActive", on)) {
        return std::nullopt;
    }
    // GNOME's own, where the desktop-neutral name only inhibits.
    if (called(parts_.sessionBus, "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver",
               "SetActive", on)) {
        return std::nullopt;
    }
    // Without a Processes the fallback cannot run, so xdg-screensaver is named as what failed.
    if (!parts_.processes) return "xdg-screensaver";
    // A failed launch returns the name at once; a nonzero exit comes later through failedLater.
    return runProgram(*parts_.processes, "xdg-screensaver", {"activate"}, std::move(failedLater));
}

bool DesktopSystemControls::lockSession() {
    // logind emits Lock on the session, and the desktop's locker locks it.
    const QString id = QString::fromStdString(parts_.sessionId.empty() ? "auto" : parts_.sessionId);
    // True only says logind took the call; the locking itself is left to the desktop's locker.
    return called(parts_.systemBus, "org.freedesktop.login1", "/org/freedesktop/login1",
                  "org.freedesktop.login1.Manager", "LockSession", {id});
}

// For example, "X-Cinnamon:GNOME" gives cinnamon, "ubuntu:GNOME" gives gnome, and "" or "LXQt"
// gives none.
LightDarkSetting lightDarkSettingFor(const std::string& currentDesktop) {
    if (names(currentDesktop, {"kde"})) return LightDarkSetting::plasma;
    if (names(currentDesktop, {"x-cinnamon", "cinnamon"})) return LightDarkSetting::cinnamon;
    if (names(currentDesktop, {"xfce"})) return LightDarkSetting::xfce;
    if (names(currentDesktop, {"gnome", "ubuntu", "budgie", "unity"})) return LightDarkSetting::gnome;
    return LightDarkSetting::none;
}

std::unique_ptr<SystemControls> makeSystemControls(Processes& processes, std::shared_ptr<MainQueue> queue,
                                                   std::shared_ptr<WindowSystem> windows) {
    const SessionDesktop session = sessionDesktop();

    DesktopSystemControls::Parts parts;
    parts.sessionBus = QDBusConnection::sessionBus();
    parts.systemBus = QDBusConnection::systemBus();
    parts.sessionId = environment("XDG_SESSION_ID");
    // The controls keep this pointer, and the Plasma, Xfce and kscreen-doctor parts keep
    // references, so `processes` must outlive them all.
    parts.processes = &processes;

    switch (lightDarkSettingFor(environment("XDG_CURRENT_DESKTOP"))) {
        case LightDarkSetting::plasma:
            parts.lightDark = plasmaLightDark(processes, configHome());
            break;
        case LightDarkSetting::cinnamon:
            // Cinnamon's key comes first, so its value decides the direction; GNOME's key is then
            // set to the same side.
            parts.lightDark = gsettingsLightDark({cinnamonColorScheme(), gnomeColorScheme()});
            break;
        case LightDarkSetting::xfce:
            // `queue` carries the Xfce switch's xfconf-query answer back to run on the main queue.
            parts.lightDark = xfceLightDark(processes, queue, themeFolders());
            break;
        case LightDarkSetting::gnome:
            parts.lightDark = gsettingsLightDark({gnomeColorScheme()});
            break;
        case LightDarkSetting::none:
            parts.lightDark =
                noLightDarkSwitch("a light/dark setting on this desktop (GNOME, KDE Plasma, Cinnamon, Xfce)");
            break;
    }

    switch (session) {
        case SessionDesktop::x11:
            parts.displaySleep = x11DisplaySleep();
            break;
        case SessionDesktop::gnomeShell:
            parts.displaySleep = mutterDisplaySleep(parts.sessionBus);
            break;
        case SessionDesktop::kwin:
            parts.displaySleep = programDisplaySleep(processes, "kscreen-doctor", {"--dpms", "off"});
            break;
        case SessionDesktop::sway:
            // dynamic_pointer_cast gives null when the window system is another kind. The weak
            // pointer then never locks, and sleep fails with the IPC's name.
            parts.displaySleep = swayDisplaySleep(std::dynamic_pointer_cast<SwayWindowSystem>(windows));
            break;
        case SessionDesktop::hyprland:
            parts.displaySleep = hyprlandDisplaySleep(std::dynamic_pointer_cast<HyprlandWindowSystem>(windows));
            break;
        case SessionDesktop::otherWayland:
            parts.displaySleep = noDisplaySleep("display sleep on this Wayland desktop");
            break;
    }
    return std::make_unique<DesktopSystemControls>(std::move(parts));
}

}  // namespace velorin::linux_platform
