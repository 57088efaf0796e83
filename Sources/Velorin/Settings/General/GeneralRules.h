#pragma once
// What the General tab shows, decided without a display: the permission part
// for the trust flag, the command that applies the udev rules again, the
// trackpad's state, and the see-through card under Reduce Transparency.

#include <optional>
#include <string>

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

    // The note under the see-through slider.
    static std::string seeThroughNote(bool reduceTransparency);
};

}  // namespace velorin
