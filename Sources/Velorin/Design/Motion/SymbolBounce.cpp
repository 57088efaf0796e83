/*
 * Bounces by setting the scale to its start value and springing it back to 1.
 */
#include "Velorin/Design/Motion/SymbolBounce.h"

#include "Velorin/Design/Display.h"

namespace velorin {

void SymbolBounce::play() {
    if (Motion::instant() || Display::reduceMotion()) return;
    scale_.setValue(start);
    scale_.animateTo(1.0, Animation::spring(spring));
}

}  // namespace velorin
