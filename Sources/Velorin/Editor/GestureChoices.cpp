/*
 * Turns gestures into the picker's menu texts and choices and back. The readers ask which kind a
 * gesture is, and each picking function builds a whole new gesture from the current one and the
 * picked item, leaving the current one as it was.
 */
#include "Velorin/Editor/GestureChoices.h"

namespace velorin {

std::string_view GestureChoices::text(Kind kind) {
    switch (kind) {
        case Kind::tap:
            return "Tap";
        case Kind::hold:
            return "Hold";
        case Kind::corner:
            return "Corner tap";
    }
    // Reached only by a value outside the three kinds, which gets an empty text.
    return "";
}

// Any gesture that is neither a hold nor a corner tap counts as a tap.
GestureChoices::Kind GestureChoices::kind(const Gesture& gesture) {
    if (gesture.asHold()) return Kind::hold;
    if (gesture.asCornerTap()) return Kind::corner;
    return Kind::tap;
}

// A tap shows fingers then count, a hold only fingers and a corner tap only the corner, each at
// its menu's fixed width.
std::vector<GestureChoices::MenuSlot> GestureChoices::detailMenus(Kind kind) {
    switch (kind) {
        case Kind::tap:
            return {{Menu::fingers, fingerMenuWidth}, {Menu::count, countMenuWidth}};
        case Kind::hold:
            return {{Menu::fingers, fingerMenuWidth}};
        case Kind::corner:
            return {{Menu::corner, cornerMenuWidth}};
    }
    return {};
}

std::string GestureChoices::fingerText(int fingers) {
    // For example, 1 gives "1 finger" and 4 gives "4 fingers"; 0 also takes the plural.
    return std::to_string(fingers) + " finger" + (fingers == 1 ? "" : "s");
}

std::string GestureChoices::countText(int count) {
    switch (count) {
        case 1:
            return "once";
        case 2:
            return "twice";
        case 3:
            return "three times";
        default:
            return std::to_string(count) + " times";
    }
}

std::string GestureChoices::cornerText(Gesture::Corner corner) {
    switch (corner) {
        case Gesture::Corner::topLeft:
            return "Top Left";
        case Gesture::Corner::topRight:
            return "Top Right";
        case Gesture::Corner::bottomLeft:
            return "Bottom Left";
        case Gesture::Corner::bottomRight:
            return "Bottom Right";
    }
    return "";
}

std::optional<int> GestureChoices::fingers(const Gesture& gesture) {
    if (const auto* tap = gesture.asTap()) return tap->fingers;
    if (const auto* hold = gesture.asHold()) return hold->fingers;
    return std::nullopt;
}

std::optional<int> GestureChoices::count(const Gesture& gesture) {
    if (const auto* tap = gesture.asTap()) return tap->count;
    return std::nullopt;
}

std::optional<Gesture::Corner> GestureChoices::corner(const Gesture& gesture) {
    if (const auto* corner = gesture.asCornerTap()) return corner->corner;
    return std::nullopt;
}

Gesture GestureChoices::pickingKind(Kind picked) {
    switch (picked) {
        case Kind::tap:
            // The tap starts as a single tap with the starting finger count.
            return Gesture::tap(startingFingers, 1);
        case Kind::hold:
            return Gesture::hold(startingFingers);
        case Kind::corner:
            return Gesture::cornerTap(startingCorner);
    }
    // Fallback for a value outside the three kinds.
    return Gesture::tap(startingFingers, 1);
}

Gesture GestureChoices::pickingFingers(const Gesture& current, int fingers) {
    // A tap keeps its count, so a three-finger triple tap picked to 2 fingers becomes a two-finger
    // triple tap.
    if (const auto* tap = current.asTap()) return Gesture::tap(fingers, tap->count);
    if (current.asHold()) return Gesture::hold(fingers);
    // A corner tap has no fingers and comes back unchanged.
    return current;
}

Gesture GestureChoices::pickingCount(const Gesture& current, int count) {
    if (const auto* tap = current.asTap()) return Gesture::tap(tap->fingers, count);
    return current;
}

// The current gesture is ignored: whatever it was, the result is a corner tap at the picked
// corner.
Gesture GestureChoices::pickingCorner(const Gesture&, Gesture::Corner corner) { return Gesture::cornerTap(corner); }

}  // namespace velorin
