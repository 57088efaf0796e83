/*
 * Decides what the tap badge shows and when its panel appears and fades. show fills the shared
 * badge state, builds the panel through the factory on first use and places it on the pointer's
 * screen. It then queues hide on the main queue 1.6 seconds later, cancelling any earlier hide so
 * the countdown runs from the last badge. hide starts the fade and queues a check at its end.
 */
#include "Velorin/App/Overlay/TapOverlay.h"

#include "Platform/Defaults.h"
#include "Platform/MainQueue.h"
#include "Platform/Platform.h"
#include "Velorin/App/DisplayNames.h"

namespace velorin {

TapOverlay::TapOverlay(PanelFactory makePanel) : makePanel_(std::move(makePanel)) {}

// Both queued items capture this, so they are cancelled before the overlay goes.
TapOverlay::~TapOverlay() {
    if (hideWork_) hideWork_->cancel();
    if (fadeEnd_) fadeEnd_->cancel();
}

void TapOverlay::show(const Engine::Fired& fired) {
    auto& platform = platform::current();
    if (!platform.defaults().boolForKey(showTapsKey)) return;
    if (!panel_) panel_ = makePanel_(state_);

    state_.gesture.set(displayName(fired.gesture));
    state_.symbol.set(std::string(symbol(fired.gesture)));
    // A record without an action shows a dash.
    state_.action.set(fired.action ? displayName(*fired.action) : std::string("\u2013"));
    state_.failed.set(fired.error.has_value());
    // Bumping count on every badge replays the ripple even when the texts are unchanged.
    state_.count.set(state_.count.get() + 1);

    place(*panel_);
    // Full opacity at once, undoing any fade a previous hide started.
    panel_->setAlphaValue(1);
    panel_->orderFrontRegardless();

    if (hideWork_) hideWork_->cancel();
    hideWork_ = platform.mainQueue().asyncAfter(hideDelaySeconds, [this] { hide(); });
}

void TapOverlay::hide() {
    // Nothing to fade before the first badge or while hidden.
    if (!panel_ || !panel_->isVisible()) return;
    panel_->fadeAlphaValue(0, fadeDurationSeconds);
    if (fadeEnd_) fadeEnd_->cancel();
    // A badge shown during the fade set the alpha back to 1: the panel stays.
    fadeEnd_ = platform::current().mainQueue().asyncAfter(fadeDurationSeconds, [this] {
        // Only an alpha still at 0 orders the panel out.
        if (panel_ && panel_->alphaValue() == 0) panel_->orderOut();
    });
}

void TapOverlay::place(OverlayPanel& panel) {
    auto& screens = platform::current().screens();
    // With no screen at all the origin is absent and the panel keeps its last place.
    if (auto origin = overlayOrigin(screens.screens(), screens.mainScreen(), screens.mouseLocation(), panel.size())) {
        panel.setFrameOrigin(*origin);
    }
}

std::optional<Point> overlayOrigin(const std::vector<Screen>& screens, const std::optional<Screen>& mainScreen,
                                   Point mouse, Size panel) {
    std::optional<Screen> target;
    for (const auto& screen : screens) {
        if (screen.frame.contains(mouse)) {
            target = screen;
            break;
        }
    }
    if (!target) target = mainScreen;
    if (!target) return std::nullopt;
    const Rect& visible = target->visibleFrame;
    // For a visible frame from x 0 to 1440 and a 560-wide panel, x = 720 − 280 = 440; y is 48
    // above the visible bottom, since y grows upward.
    return Point{visible.midX() - panel.width / 2, visible.minY() + TapOverlay::bottomMarginPoints};
}

}  // namespace velorin
