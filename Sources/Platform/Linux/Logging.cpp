#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {

// Debug and info are off unless QT_LOGGING_RULES switches them on.
Q_LOGGING_CATEGORY(logPlatform, "velorin.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(logWorkspace, "velorin.workspace", QtWarningMsg)
Q_LOGGING_CATEGORY(logAccessibility, "velorin.accessibility", QtWarningMsg)
Q_LOGGING_CATEGORY(logProcesses, "velorin.processes", QtWarningMsg)
Q_LOGGING_CATEGORY(logLoginItems, "velorin.loginitems", QtWarningMsg)
Q_LOGGING_CATEGORY(logApps, "velorin.apps", QtWarningMsg)
Q_LOGGING_CATEGORY(logInput, "velorin.input", QtWarningMsg)
Q_LOGGING_CATEGORY(logKeys, "velorin.keys", QtWarningMsg)
Q_LOGGING_CATEGORY(logX11, "velorin.x11", QtWarningMsg)
Q_LOGGING_CATEGORY(logWayland, "velorin.wayland", QtWarningMsg)
Q_LOGGING_CATEGORY(logSway, "velorin.sway", QtWarningMsg)
Q_LOGGING_CATEGORY(logHyprland, "velorin.hyprland", QtWarningMsg)
Q_LOGGING_CATEGORY(logKWin, "velorin.kwin", QtWarningMsg)
Q_LOGGING_CATEGORY(logGnome, "velorin.gnome", QtWarningMsg)

}  // namespace velorin::linux_platform
