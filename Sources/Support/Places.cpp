#include "Support/Places.h"

namespace velorin::places {

const std::vector<PlaceName>& table() {
    // Each row replaces what the same text names on a Mac (in brackets).
    static const std::vector<PlaceName> rows{
        {Place::computer, "this computer"},                           // [your Mac, this Mac]
        {Place::settings, "your desktop's settings"},                 // [System Settings]
        {Place::inputAccess, "input access"},                         // [the Accessibility permission]
        {Place::inputAccessSteps, "Show the Steps"},                  // [Open System Settings]
        {Place::appearance, "the desktop's light and dark setting"},  // [System Events, Automation]
        {Place::terminal, "a terminal"},                              // [Terminal]
    };
    return rows;
}

std::string name(Place place) {
    for (const auto& row : table()) {
        if (row.place == place) return std::string(row.name);
    }
    return {};
}

}  // namespace velorin::places
