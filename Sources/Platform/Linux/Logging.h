#pragma once
// One logging category per adapter, silent by default. A user switches one on
// with QT_LOGGING_RULES="velorin.workspace.debug=true" (or all of them with
// "velorin.*.debug=true"), so that a bug report can say what the desktop
// answered: why the front app wasn't found, why a device couldn't be opened.

#include <QLoggingCategory>

namespace velorin::linux_platform {

Q_DECLARE_LOGGING_CATEGORY(logPlatform)       // velorin.platform: the session and the adapters chosen at start
Q_DECLARE_LOGGING_CATEGORY(logWorkspace)      // velorin.workspace: the front app, running apps, opening
Q_DECLARE_LOGGING_CATEGORY(logAccessibility)  // velorin.accessibility: trust, window elements
Q_DECLARE_LOGGING_CATEGORY(logProcesses)      // velorin.processes: starting programs, their ends
Q_DECLARE_LOGGING_CATEGORY(logLoginItems)     // velorin.loginitems: the autostart entry
Q_DECLARE_LOGGING_CATEGORY(logApps)           // velorin.apps: desktop entries, icons, D-Bus activation
Q_DECLARE_LOGGING_CATEGORY(logInput)          // velorin.input: pointer buttons, touchpad access
Q_DECLARE_LOGGING_CATEGORY(logKeys)           // velorin.keys: the virtual keyboard
Q_DECLARE_LOGGING_CATEGORY(logX11)            // velorin.x11: the X11 window manager
Q_DECLARE_LOGGING_CATEGORY(logWayland)        // velorin.wayland: what became of each placement on a compositor
Q_DECLARE_LOGGING_CATEGORY(logSway)           // velorin.sway: Sway's IPC answers
Q_DECLARE_LOGGING_CATEGORY(logHyprland)       // velorin.hyprland: Hyprland's IPC answers
Q_DECLARE_LOGGING_CATEGORY(logKWin)           // velorin.kwin: KWin and our script
Q_DECLARE_LOGGING_CATEGORY(logGnome)          // velorin.gnome: GNOME Shell and our extension

}  // namespace velorin::linux_platform
