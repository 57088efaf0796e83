#include "Support/Places.h"

namespace velorin::places {

const std::vector<PlaceName>& table() {
    // Each row replaces what the same text names on a Mac, said in the comment above it.
    static const std::vector<PlaceName> rows{
        // your Mac, this Mac
        {Place::computer, "this computer"},
        // System Settings
        {Place::settings, "your desktop's settings"},
        // the Accessibility permission
        {Place::inputAccess, "input access"},
        // the button that opened System Settings
        {Place::inputAccessSteps, "Show the Steps"},
        // System Events and its Automation permission
        {Place::appearance, "the desktop's light and dark setting"},
        // the Terminal app
        {Place::terminal, "a terminal"},
        // Mission Control
        {Place::overview, "Overview"},
        // App Exposé
        {Place::appWindows, "App windows"},
        // Spotlight
        {Place::search, "Search"},
        // Everyday Mac
        {Place::everydayPack, "Everyday Desktop"},
        // Mac, as the kind of action
        {Place::systemControls, "System"},
        // Space
        {Place::workspace, "workspace"},
        // Terminal and iTerm2, the Mac's terminals
        {Place::desktopTerminal, "your desktop's terminal"},
    };
    return rows;
}

std::string_view spelled(Place place) {
    for (const auto& row : table()) {
        if (row.place == place) return row.name;
    }
    return {};
}

std::string name(Place place) { return std::string(spelled(place)); }

}  // namespace velorin::places
