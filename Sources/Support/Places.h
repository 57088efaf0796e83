#pragma once
// The places, tools and permissions the app's texts send the user to, and the
// desktop's own tools that packs and presets name, as a Linux desktop has them. The texts keep their wording and take
// the place's name from here, so every instruction the user reads works on Linux and the whole list can be read at
// once.

#include <string>
#include <string_view>
#include <vector>

namespace velorin::places {

enum class Place {
    computer,          // the machine the app runs on
    settings,          // the desktop's own settings
    inputAccess,       // the permission that lets the app read pads and type keys
    inputAccessSteps,  // the button that shows how to give that permission
    appearance,        // where the light and dark preference lives
    terminal,          // where the user runs a command
    overview,          // the desktop's view of every window and workspace
    appWindows,        // the front app's windows side by side
    search,            // the desktop's search for apps and files
    everydayPack,      // the built-in pack of the desktop's everyday shortcuts
    systemControls,    // the kind of action that drives the computer itself
    workspace,         // one of the desktop's virtual desktops
    desktopTerminal,   // the terminal app that comes with the desktop
};

struct PlaceName {
    Place place;
    std::string_view name;
};

// Every place with its name, in the order of the enumeration.
const std::vector<PlaceName>& table();

// The name of one place, as it reads inside a sentence.
std::string name(Place place);
std::string_view spelled(Place place);

}  // namespace velorin::places
