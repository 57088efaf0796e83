/*
 * Makes the settings window's layer decisions as plain functions: which reason blocks see-through,
 * the strength drawn, the backdrop and water opacity for that strength, and the WaterInput built
 * from the engine's live state.
 */
#include "Velorin/Settings/WindowLayers.h"

#include <algorithm>
#include <cmath>

#include "Velorin/Design/PackVisuals/PackStyle.h"

namespace velorin {

// The order decides the reported reason when several hold: Reduce Transparency wins over missing
// compositing, which wins over an opaque window.
SeeThroughBlock SeeThrough::block(bool reduceTransparency, bool compositing, bool translucentWindow) {
    if (reduceTransparency) return SeeThroughBlock::reduceTransparency;
    if (!compositing) return SeeThroughBlock::noCompositing;
    if (!translucentWindow) return SeeThroughBlock::opaqueWindow;
    return SeeThroughBlock::none;
}

double SeeThrough::effective(double stored, bool blocked) {
    if (blocked) return 0;
    // Not finite or not positive gives 0; otherwise it is capped, so 0.8 becomes 0.6 and 0.3 stays
    // 0.3.
    if (!std::isfinite(stored) || stored <= 0) return 0;
    return std::min(stored, maximum);
}

double SeeThrough::sanitized(double stored) { return std::isfinite(stored) ? stored : 0; }

// For s = 0.4 the desktop shows and the water draws at 0.6; for s = 0 the fill shows and the water
// at 1.
WindowLayers WindowLayers::forStrength(double s) {
    return WindowLayers{s > 0 ? Backdrop::desktop : Backdrop::fill, 1 - s};
}

WaterInput WaterFeed::input() const {
    WaterInput input;
    // On the trackpad tab or with the studio open the water gets neither touches nor a fired date;
    // otherwise the date counts only when the pointer is set and the optional holds a record.
    const bool ownPad = tab == SettingsTab::trackpad || studioOpen;
    if (!ownPad) {
        if (liveTouches) input.touches = *liveTouches;
        if (lastFired && *lastFired) input.fired = (*lastFired)->date;
    }
    if (config) input.blobs = PackStyle::floorBlobs(config->enabledPacks, config->allPacks());
    input.opacity = opacity;
    input.dark = dark;
    input.reduceMotion = reduceMotion;
    return input;
}

}  // namespace velorin
