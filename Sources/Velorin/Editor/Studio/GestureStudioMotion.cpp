/*
 * Turns the studio's flags into optional springs and the Save button's bump into a target scale
 * and spring. An empty optional means the change shows at once, with no animation.
 */
#include "Velorin/Editor/Studio/GestureStudioMotion.h"

namespace velorin {

std::optional<Animation> GestureStudioMotion::moving(const Spring& spring, bool reduceMotion) {
    // Reduce Motion wins over any spring, so every caller that goes through here drops animation
    // in the same way.
    if (reduceMotion) return std::nullopt;
    return Animation::spring(spring);
}

GestureStudioMotion::Swell GestureStudioMotion::swell(bool bump) {
    // A bump grows the button to `swollenScale` on the quick spring. Letting go returns it to its
    // natural scale of 1 on the slower `unswellSpring`.
    return bump ? Swell{swollenScale, swellSpring} : Swell{1, unswellSpring};
}

std::optional<Animation> GestureStudioMotion::clashMotion(bool gestureChanged, bool targetChanged, bool reduceMotion) {
    // When both the gesture and the target changed, the gesture's spring is the one used.
    if (gestureChanged) return moving(flow, reduceMotion);
    if (targetChanged) return moving(choiceSpring, reduceMotion);
    return std::nullopt;
}

}  // namespace velorin
