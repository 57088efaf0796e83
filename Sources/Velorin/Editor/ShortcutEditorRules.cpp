/*
 * Holds two binding-editor rules: finding another enabled binding that would answer the same
 * gesture in overlapping apps, and the text the recording row shows.
 */
#include "Velorin/Editor/ShortcutEditorRules.h"

#include "Config/AppConfig.h"
#include "Velorin/App/DisplayNames.h"

namespace velorin {

// Returns the first other enabled binding with the same gesture whose apps overlap the draft's, or
// null. The draft's own entry is skipped by id, and the returned pointer points into list.
const Binding* BindingEditorRules::clash(const Binding& draft, const std::vector<Binding>& list) {
    for (const auto& other : list) {
        if (other.id != draft.id && other.enabled && other.gesture == draft.gesture &&
            AppConfig::scopesOverlap(other.apps, draft.apps)) {
            return &other;
        }
    }
    return nullptr;
}

std::string BindingEditorRules::recordingRowText(bool recording, const Gesture& gesture) {
    return recording ? std::string(listeningText) : displayName(gesture);
}

}  // namespace velorin
