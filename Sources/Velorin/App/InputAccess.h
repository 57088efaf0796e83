#pragma once
// Input access on Linux, which stands for the Accessibility permission: typing
// keys needs /dev/uinput open for writing, reading the pads needs the
// touchpads' event nodes. What is missing, why, and the exact steps that give
// it, matching the udev rules the package ships (the uaccess rule where
// logind gives the seat's user access, the input group where there is none).

#include <functional>
#include <string>
#include <vector>

namespace velorin {

enum class InputAccessReason {
    uinputMissing,    // no /dev/uinput: the uinput module is not loaded
    uinputDenied,     // /dev/uinput is there but owned by root for this user
    touchpadsDenied,  // a touchpad's event node can't be read
};

// What was found on the machine.
struct InputAccessFacts {
    bool uinputExists = true;
    bool uinputWritable = true;
    std::vector<std::string> unreadableTouchpads;
    bool logind = true;  // this process runs in a logind session (uaccess applies)
    // Where the app's udev rules are when udev doesn't read them yet (an
    // install under another prefix); empty when udev already has them.
    std::string uaccessRuleToCopy;
    std::string groupRule = "70-velorin-uinput.rules";  // the input-group rule the app ships
    bool uinputLoadsAtBoot = true;                      // a modules-load.d entry names uinput
};

// The missing accesses, typing first; empty when nothing is missing.
std::vector<InputAccessReason> missingAccess(const InputAccessFacts& facts);

// The steps for one missing access.
struct InputAccessSteps {
    std::string title;                  // which access is missing
    std::string why;                    // why, in a sentence
    std::vector<std::string> commands;  // run in a terminal, in order
    bool logOut = false;                // whether a log-out is needed afterwards
    std::string after;                  // what to do once the commands ran
};
InputAccessSteps inputAccessSteps(InputAccessReason reason, const InputAccessFacts& facts);

// The facts as the platform finds them now, installed at start by the
// composition; without one, nothing counts as missing.
void installInputAccessFacts(std::function<InputAccessFacts()> facts);
InputAccessFacts currentInputAccessFacts();

// The one-line result "Request Access" shows after checking again.
std::string recheckText(const std::vector<InputAccessReason>& missing);

}  // namespace velorin
