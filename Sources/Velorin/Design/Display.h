#pragma once
// The display settings as the interface draws with them: the colour
// environment (appearance and accent), Reduce Motion and Reduce Transparency,
// read from the platform's display settings; and a view's own appearance,
// which a view may force for itself and everything inside it.

#include <QPalette>

#include "Platform/DisplaySettings.h"
#include "Velorin/Design/Paint/Color.h"

#include <functional>
#include <optional>

class QWidget;

namespace velorin {

struct Display {
    Display() = delete;

    // The platform's appearance and accent.
    static ColorEnvironment colorEnvironment();
    static bool reduceMotion();
    static bool reduceTransparency();
    // Whether the desktop composites windows (see-through parts show it).
    static bool compositing();
};

// Forces `widget` and everything inside it into one appearance; nothing
// (std::nullopt) lets it follow the display settings again.
void forceAppearance(QWidget* widget, std::optional<Appearance> appearance);
// The colour environment `widget` draws in: the nearest forced appearance of
// it or its parents, else the display's, with the display's accent.
ColorEnvironment colorEnvironmentFor(const QWidget* widget);
// `palette` in the design's colours for the appearance `widget` draws in, for
// the lists, fields and buttons that Qt's own style draws.
QPalette designPalette(const QWidget* widget, QPalette palette);

// Calls back whenever the display settings change, for as long as it lives.
class DisplayObserver {
public:
    explicit DisplayObserver(std::function<void()> changed);
    ~DisplayObserver();
    DisplayObserver(const DisplayObserver&) = delete;
    DisplayObserver& operator=(const DisplayObserver&) = delete;

private:
    DisplaySettings* settings_ = nullptr;
    ObserverToken token_ = 0;
};

}  // namespace velorin
