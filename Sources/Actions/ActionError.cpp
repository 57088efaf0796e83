/*
 * Builds an ActionError's user-facing text once, at construction, from its kind and a detail text.
 */
#include "Actions/ActionError.h"

#include "Support/Places.h"

namespace velorin {
namespace {

// Only the not-found and cannot-open kinds use the text; the others have fixed messages, and
// needsAccessibility names the input-access place from Places.
std::string message(ActionError::Kind kind, const std::string& text) {
    switch (kind) {
        case ActionError::Kind::appNotFound:
            return "No app with bundle ID " + text;
        case ActionError::Kind::menuItemNotFound:
            return "The front app has no menu command " + text;
        case ActionError::Kind::cannotOpen:
            return "Couldn't open " + text;
        case ActionError::Kind::needsAccessibility:
            return "Velorin needs " + places::name(places::Place::inputAccess) + " for this action";
        case ActionError::Kind::noFocusedWindow:
            return "No focused window";
        case ActionError::Kind::cannotMoveWindow:
            return "That window can't be moved or resized";
        case ActionError::Kind::eventFailed:
            return "Could not create the input event";
    }
    return {};
}

}  // namespace

// description_ is built from kind_ and text_, so those two must be declared, and thus initialized,
// before it.
ActionError::ActionError(Kind kind, std::string text)
    : kind_(kind), text_(std::move(text)), description_(message(kind_, text_)) {}

}  // namespace velorin
