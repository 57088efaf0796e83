/*
 * Works out which Linux input accesses are missing and which terminal commands grant them. A facts
 * provider installed at start lives in a function-local static. `currentInputAccessFacts` calls
 * it, or returns default facts that report nothing missing. `missingAccess` turns facts into
 * reasons, `inputAccessSteps` turns one reason into a title, explanation, commands and follow-up,
 * and `recheckText` summarises the reasons after a new check. Each steps builder takes the uaccess
 * path when a logind session is present and the input-group path otherwise.
 */
#include "Velorin/App/InputAccess.h"

#include <utility>

namespace velorin {

namespace {

// The function-local static is built on first use; it holds no function until
// `installInputAccessFacts` runs.
std::function<InputAccessFacts()>& factsSource() {
    static std::function<InputAccessFacts()> source;
    return source;
}

// The reload and trigger commands are shared by both uaccess reasons; the group path reuses only
// the reload.
constexpr const char* reloadRules = "sudo udevadm control --reload-rules";
constexpr const char* triggerRules =
    "sudo udevadm trigger --action=change --subsystem-match=input --subsystem-match=misc";
// "$USER" is quoted and left for the user's shell to expand when the command is pasted and run.
constexpr const char* joinGroup = "sudo usermod -aG input \"$USER\"";

// The uaccess rule in force: copied where udev reads it when needed, then applied.
std::vector<std::string> uaccessCommands(const InputAccessFacts& facts) {
    std::vector<std::string> commands;
    // An empty path means udev already reads the rule, so only reload and trigger are listed. With
    // a path set, a copy into /etc/udev/rules.d/ comes first, giving three commands.
    if (!facts.uaccessRuleToCopy.empty())
        commands.push_back("sudo cp " + facts.uaccessRuleToCopy + " /etc/udev/rules.d/");
    commands.emplace_back(reloadRules);
    commands.emplace_back(triggerRules);
    return commands;
}

}  // namespace

std::vector<InputAccessReason> missingAccess(const InputAccessFacts& facts) {
    std::vector<InputAccessReason> missing;
    // The two uinput reasons exclude each other, since a missing node can't also be denied. The
    // list therefore holds at most two reasons, and a typing reason always comes first.
    if (!facts.uinputExists)
        missing.push_back(InputAccessReason::uinputMissing);
    else if (!facts.uinputWritable)
        missing.push_back(InputAccessReason::uinputDenied);
    // Any number of unreadable touchpads gives a single reason.
    if (!facts.unreadableTouchpads.empty()) missing.push_back(InputAccessReason::touchpadsDenied);
    return missing;
}

InputAccessSteps inputAccessSteps(InputAccessReason reason, const InputAccessFacts& facts) {
    const bool logind = facts.logind;
    switch (reason) {
        case InputAccessReason::uinputMissing: {
            InputAccessSteps steps{"Velorin can't type keys",
                                   "The uinput module isn't loaded, so there is no /dev/uinput to type through.",
                                   {"sudo modprobe uinput"},
                                   false,
                                   "Then click Request Access."};
            // The boot-time line is added only when no modules-load.d entry exists, and the
            // follow-up text then explains what that second line does.
            if (!facts.uinputLoadsAtBoot) {
                steps.commands.emplace_back("echo uinput | sudo tee /etc/modules-load.d/velorin.conf");
                steps.after = "Then click Request Access. The second line loads the module at every start.";
            }
            return steps;
        }
        case InputAccessReason::uinputDenied:
            if (logind) {
                return {"Velorin can't type keys",
                        "/dev/uinput belongs to root: the udev rule that gives your session access isn't applied.",
                        uaccessCommands(facts), false, "Then click Request Access. No need to log out."};
            }
            // Without logind, the group rule is copied, the rules reloaded and only the uinput
            // node triggered, and the user is added to the input group. A log-out is needed
            // because a new group applies only to a new session.
            return {"Velorin can't type keys",
                    "/dev/uinput belongs to root, and without logind access comes from the input group, which "
                    "you're not in.",
                    {"sudo cp " + facts.groupRule + " /etc/udev/rules.d/", reloadRules,
                     "sudo udevadm trigger --name-match=uinput", joinGroup},
                    true,
                    "Then log out and back in, so the new group applies."};
        case InputAccessReason::touchpadsDenied:
            if (logind) {
                return {"Velorin can't read the touchpad",
                        "The touchpad's device node belongs to root: the udev rule that gives your session access "
                        "isn't applied.",
                        uaccessCommands(facts), false, "Then click Request Access. No need to log out."};
            }
            // Touchpads need only the group join on this path: no rule is copied or reloaded.
            return {"Velorin can't read the touchpad",
                    "The touchpad's device node belongs to root, and without logind access comes from the input "
                    "group, which you're not in.",
                    {joinGroup},
                    true,
                    "Then log out and back in, so the new group applies."};
    }
    // Reached only for a value outside the enum, giving empty steps.
    return {};
}

void installInputAccessFacts(std::function<InputAccessFacts()> facts) { factsSource() = std::move(facts); }

InputAccessFacts currentInputAccessFacts() {
    // Default facts say uinput exists and is writable, with no unreadable touchpads, so
    // `missingAccess` returns an empty list.
    if (const auto& source = factsSource()) return source();
    return {};
}

std::string recheckText(const std::vector<InputAccessReason>& missing) {
    if (missing.empty()) return "Checked just now: Velorin has input access.";
    bool typing = false;
    bool reading = false;
    for (auto r : missing) {
        // Every reason other than touchpadsDenied is a typing problem, whether uinput is missing
        // or denied.
        if (r == InputAccessReason::touchpadsDenied)
            reading = true;
        else
            typing = true;
    }
    if (typing && reading) return "Checked just now: still no access to /dev/uinput or the touchpad.";
    if (typing) return "Checked just now: still no access to /dev/uinput.";
    return "Checked just now: still no access to the touchpad.";
}

}  // namespace velorin
