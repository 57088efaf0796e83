/*
 * Keeps one pad drawing in step with the engine. The constructor subscribes to live touches, the
 * last fired gesture and the configuration, and a DisplayObserver watches display settings. Every
 * one of them calls `refresh`, which rebuilds the water input from the engine's current values and
 * sets the corner size. `input` is a pure function of its arguments, so the water input can be
 * built without a pad.
 */
#include "Velorin/App/LivePadFeed.h"

#include "Velorin/App/AppModel.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Water/PadStage.h"

namespace velorin {

// The display observer and each subscription call back into `this`, so they must not outlive the
// feed; the members holding them go with it. The final refresh feeds the pad now instead of
// waiting for the first change.
LivePadFeed::LivePadFeed(AppModel& model, PadStage* pad) : model_(model), pad_(pad), display_([this] { refresh(); }) {
    const Engine& engine = model_.engine();
    observations_.add(engine.liveTouches(), [this](const std::vector<Touch>&) { refresh(); });
    observations_.add(engine.lastFired(), [this](const std::optional<Engine::Fired>&) { refresh(); });
    observations_.add(engine.config(), [this](const AppConfig&) { refresh(); });
    refresh();
}

WaterInput LivePadFeed::input(const std::vector<Touch>& liveTouches, const std::optional<Engine::Fired>& lastFired,
                              const AppConfig& config, bool dark, bool reduceMotion) {
    WaterInput input;
    input.touches = liveTouches;
    // With no fired gesture, `fired` keeps its default value.
    if (lastFired) input.fired = lastFired->date;
    input.blobs = PackStyle::floorBlobs(config.enabledPacks, config.allPacks());
    input.opacity = 1;
    input.dark = dark;
    input.reduceMotion = reduceMotion;
    return input;
}

void LivePadFeed::refresh() {
    // `pad_` is a QPointer, so it reads as null once the PadStage is destroyed, and refresh then
    // does nothing.
    if (!pad_) return;
    const Engine& engine = model_.engine();
    const AppConfig& config = engine.config().get();
    // The values are read from the engine rather than from callback arguments, so each refresh
    // sees all current values together.
    pad_->update(input(engine.liveTouches().get(), engine.lastFired().get(), config, colorEnvironmentFor(pad_).isDark(),
                       Display::reduceMotion()));
    pad_->setCornerSize(config.recognizer.cornerSize);
}

}  // namespace velorin
