#pragma once
// The shell's answers about apps for the design system's views that show
// apps (pack tiles, app badges): icons through the process-wide icon cache,
// names from the table of known names and the workspace.

#include "Velorin/App/AppIcons.h"
#include "Velorin/App/AppInfo.h"
#include "Velorin/Design/PackVisuals/AppLookup.h"

namespace velorin {

inline AppLookup appLookup() { return {&AppIcons::icon, &AppInfo::name}; }

}  // namespace velorin
