#pragma once
// The system commands of a Linux desktop, through the session's own services:
// the light/dark preference and display sleep by one switch each, chosen at
// start from the session (as the window systems are); locking through
// logind, which hands the lock to the desktop's locker; the screen saver
// through org.freedesktop.ScreenSaver (or GNOME's), then xdg-screensaver.

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Linux/WindowSystem.h"
#include "Platform/MainQueue.h"
#include "Platform/Processes.h"
#include "Platform/SystemControls.h"

namespace velorin::linux_platform {

using LateFailure = SystemControls::LateFailure;

// Switches the desktop between light and dark.
class LightDarkSwitch {
public:
    virtual ~LightDarkSwitch() = default;
    virtual std::optional<std::string> toggle(LateFailure failedLater) = 0;
};

// Puts the displays to sleep.
class DisplaySleep {
public:
    virtual ~DisplaySleep() = default;
    virtual std::optional<std::string> sleep(LateFailure failedLater) = 0;
};

// A desktop without a way fails with `what`.
std::unique_ptr<LightDarkSwitch> noLightDarkSwitch(std::string what);
std::unique_ptr<DisplaySleep> noDisplaySleep(std::string what);

// A GSettings string key and its two values.
struct ColorSchemeKey {
    std::string schema;
    std::string key;
    std::string dark;
    std::string light;
};
// GNOME's interface setting (`prefer-dark` / `default`), which Budgie and
// Ubuntu's desktop share and GTK's portal tells apps.
ColorSchemeKey gnomeColorScheme();
// Cinnamon's own (`prefer-dark` / `prefer-light`).
ColorSchemeKey cinnamonColorScheme();

// The first key whose schema is installed says which way the switch goes;
// every installed one is set. `schemaFolder`: compiled schemas to read instead
// of the system's ("" for the system's). None installed fails.
std::unique_ptr<LightDarkSwitch> gsettingsLightDark(std::vector<ColorSchemeKey> keys, std::string schemaFolder = "");

// KDE Plasma: the colour scheme in kdeglobals (`configFolder`/kdeglobals) says
// which way; plasma-apply-colorscheme applies BreezeDark or BreezeLight.
std::unique_ptr<LightDarkSwitch> plasmaLightDark(Processes& processes, std::string configFolder);

// Xfce: its xsettings theme (xfconf-query, read off the main thread) goes to
// its "-dark" variant and back; GSettings' key follows, since Xfce does not
// set it. `themeFolders`: where themes are installed, to find the variant.
std::unique_ptr<LightDarkSwitch> xfceLightDark(Processes& processes, std::shared_ptr<MainQueue> queue,
                                               std::vector<std::string> themeFolders, std::string schemaFolder = "");

// Mutter's org.gnome.Mutter.DisplayConfig PowerSaveMode (GNOME, X11 or Wayland).
std::unique_ptr<DisplaySleep> mutterDisplaySleep(QDBusConnection sessionBus);
// A program that puts the displays to sleep and exits 0 (kscreen-doctor --dpms off).
std::unique_ptr<DisplaySleep> programDisplaySleep(Processes& processes, std::string program,
                                                  std::vector<std::string> arguments);
// A compositor command (Sway's `output * dpms off`, Hyprland's `dispatch dpms
// off`): `run` sends it and says whether the compositor took it.
std::unique_ptr<DisplaySleep> compositorDisplaySleep(std::function<bool()> run, std::string what);
// Sway's `output * dpms off` and Hyprland's `dispatch dpms off`, over the
// window system's IPC.
class SwayWindowSystem;
class HyprlandWindowSystem;
std::unique_ptr<DisplaySleep> swayDisplaySleep(std::weak_ptr<SwayWindowSystem> sway);
std::unique_ptr<DisplaySleep> hyprlandDisplaySleep(std::weak_ptr<HyprlandWindowSystem> hyprland);
// The X server's DPMS extension, on a connection of our own to `display` ("" for $DISPLAY).
std::unique_ptr<DisplaySleep> x11DisplaySleep(std::string display = "");

class DesktopSystemControls : public SystemControls {
public:
    struct Parts {
        std::unique_ptr<LightDarkSwitch> lightDark;
        std::unique_ptr<DisplaySleep> displaySleep;
        QDBusConnection sessionBus{QString()};
        QDBusConnection systemBus{QString()};
        std::string sessionId;  // logind's id of our session; "" for the caller's own ("auto")
        Processes* processes = nullptr;
    };
    explicit DesktopSystemControls(Parts parts);

    std::optional<std::string> toggleDarkMode(LateFailure failedLater) override;
    std::optional<std::string> sleepDisplay(LateFailure failedLater) override;
    std::optional<std::string> startScreenSaver(LateFailure failedLater) override;
    bool lockSession() override;

    // How long a call to a service may hold the main thread.
    static constexpr int callTimeoutMs = 500;

private:
    Parts parts_;
};

// Which desktop's light/dark setting a session has, from its XDG_CURRENT_DESKTOP (a colon-separated list
// such as "ubuntu:GNOME"). Plasma, Cinnamon and Xfce come before GNOME, since they may name it too.
enum class LightDarkSetting { plasma, cinnamon, xfce, gnome, none };
LightDarkSetting lightDarkSettingFor(const std::string& currentDesktop);

// The controls for this session, from its environment.
// `windows`: the session's window system, whose compositor IPC (Sway,
// Hyprland) carries display sleep there.
std::unique_ptr<SystemControls> makeSystemControls(Processes& processes, std::shared_ptr<MainQueue> queue,
                                                   std::shared_ptr<WindowSystem> windows);

// Runs `program` and tells `failedLater` when it could not run or ended with
// another status than 0; what failed is the program's name.
std::optional<std::string> runProgram(Processes& processes, const std::string& program,
                                      const std::vector<std::string>& arguments, LateFailure failedLater);

}  // namespace velorin::linux_platform
