#pragma once
// What the General tab shows, decided without a display: the permission part
// for the trust flag, the command that applies the udev rules again, the
// trackpad's state, and the see-through card when the window can't be
// see-through.

#include <optional>
#include <string>

#include "Velorin/Settings/WindowLayers.h"

namespace velorin {

struct GeneralRules {
    GeneralRules() = delete;

    // Applies the udev rules again to the devices already there.
    static std::string reapplyCommand();

    // Untrusted: the banner and the "Still not working?" card; trusted: the
    // granted card alone.
    enum class AccessibilityPart { granted, missing };
    static AccessibilityPart accessibilityPart(bool trusted) {
        return trusted ? AccessibilityPart::granted : AccessibilityPart::missing;
    }

    // The Trackpad card: "Listening" while running, else the start error, or
    // "Stopped" when there is none.
    struct TrackpadStatus {
        bool listening = false;
        std::string text;
        bool operator==(const TrackpadStatus&) const = default;
    };
    static TrackpadStatus trackpadStatus(bool running, const std::optional<std::string>& startError);

    // The note under the see-through slider: why it is off, when it is.
    static std::string seeThroughNote(SeeThroughBlock block);
};

}  // namespace velorin
