/*
 * Supplies the General tab's fixed texts: the udev re-trigger command, the trackpad status line,
 * and the note under the see-through slider for each block.
 */
#include "Velorin/Settings/General/GeneralRules.h"

#include "Support/Places.h"

namespace velorin {

std::string GeneralRules::reapplyCommand() {
    return "sudo udevadm trigger --action=change --subsystem-match=input --subsystem-match=misc";
}

GeneralRules::TrackpadStatus GeneralRules::trackpadStatus(bool running, const std::optional<std::string>& startError) {
    // Running wins over any error, so running with a start error still reads Listening.
    if (running) return {true, "Listening"};
    return {false, startError.value_or("Stopped")};
}

std::string GeneralRules::seeThroughNote(SeeThroughBlock block) {
    switch (block) {
        case SeeThroughBlock::reduceTransparency:
            return "Off because Reduce Transparency is on in " + places::name(places::Place::settings) + ".";
        case SeeThroughBlock::noCompositing:
            return "Off because no compositing manager is running on your desktop.";
        case SeeThroughBlock::opaqueWindow:
            return "Off until Velorin starts again: the compositing manager started after this window opened.";
        case SeeThroughBlock::none:
            // none breaks out of the switch to the default description shown when nothing blocks
            // see-through.
            break;
    }
    return "Lets your desktop show softly through the water. Cards stay frosted so text is easy to read.";
}

}  // namespace velorin
