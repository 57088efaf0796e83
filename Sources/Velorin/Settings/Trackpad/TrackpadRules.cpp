/*
 * Works out what the trackpad tab shows: the four guide rows for a finger count, resolved against
 * the configuration, the count the guide should show, a symbol for a gesture, and the card for the
 * last gesture fired.
 */
#include "Velorin/Settings/Trackpad/TrackpadRules.h"

#include <algorithm>

#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

std::array<FingerGuideRow, 4> TrackpadRules::guideRows(const AppConfig& config, int fingers) {
    std::array<FingerGuideRow, 4> rows{{
        {"Tap", Gesture::tap(fingers, 1), std::nullopt},
        {"Double tap", Gesture::tap(fingers, 2), std::nullopt},
        {"Triple tap", Gesture::tap(fingers, 3), std::nullopt},
        {"Hold", Gesture::hold(fingers), std::nullopt},
    }};
    // Resolved with no app given, so the rows tell what runs in every app.
    const AppConfig::Resolution resolved = config.resolved(std::nullopt, nullptr);
    for (FingerGuideRow& row : rows) {
        const auto found = resolved.find(row.gesture);
        if (found == resolved.end()) continue;
        // A user's own shortcut gets a honey dot, one from a pack gets that pack's accent; a pack
        // id the config no longer knows passes null to `PackStyle::accent`.
        ThemeColor dot = Theme::honey;
        if (const auto* pack = found->second.source.asPack()) {
            const std::optional<Pack> known = config.pack(pack->id);
            dot = PackStyle::accent(known ? &*known : nullptr);
        }
        row.entry = FingerGuideRow::Entry{displayName(found->second.action), dot};
    }
    return rows;
}

int TrackpadRules::shownFingers(int shown, int touches) {
    // E.g. 3 touches show 3, 8 touches show `maxGuideFingers`, and 0 touches keep the count
    // already shown.
    return touches >= 1 ? std::min(touches, maxGuideFingers) : shown;
}

std::string TrackpadRules::symbol(const Gesture& gesture) {
    if (gesture.asTap()) return "hand.tap";
    if (gesture.asHold()) return "hand.raised";
    // Any gesture that is neither a tap nor a hold gets the arrows symbol.
    return "arrow.up.left.and.arrow.down.right";
}

LastGestureCard TrackpadRules::card(const Engine::Fired& fired) {
    LastGestureCard card;
    card.symbol = symbol(fired.gesture);
    card.gesture = displayName(fired.gesture);
    // A gesture that fired with no action reads "no action"; the source line appears only when a
    // source is known.
    card.action = fired.action ? displayName(*fired.action) : "no action";
    if (fired.source) card.source = "from " + *fired.source;
    card.error = fired.error;
    return card;
}

}  // namespace velorin
