// Each missing input access → what the user reads and the commands they run.

#include "Velorin/App/InputAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Support/Places.h"

using namespace velorin;

namespace {

using R = InputAccessReason;

// The reload and trigger commands several cases expect, as the shipped rules need them.
const std::string reload = "sudo udevadm control --reload-rules";
const std::string trigger = "sudo udevadm trigger --action=change --subsystem-match=input --subsystem-match=misc";

}  // namespace

// uinput reasons come before touchpad reasons. A missing module is reported alone, even though its
// writable flag is false. Any listed touchpad that can't be read adds touchpadsDenied.
TEST(InputAccess, whatIsMissingFollowsWhatWasFound) {
    struct Case {
        InputAccessFacts facts;
        std::vector<R> missing;
    };
    const auto facts = [](bool exists, bool writable, std::vector<std::string> pads) {
        InputAccessFacts f;
        f.uinputExists = exists;
        f.uinputWritable = writable;
        f.unreadableTouchpads = std::move(pads);
        return f;
    };
    const std::vector<Case> cases{
        {facts(true, true, {}), {}},
        {facts(false, false, {}), {R::uinputMissing}},
        {facts(true, false, {}), {R::uinputDenied}},
        {facts(true, true, {"/dev/input/event5"}), {R::touchpadsDenied}},
        {facts(false, false, {"/dev/input/event5"}), {R::uinputMissing, R::touchpadsDenied}},
    };
    for (const auto& c : cases) EXPECT_EQ(missingAccess(c.facts), c.missing);
}

TEST(InputAccess, eachReasonSaysWhyAndGivesTheCommandsOfTheShippedRules) {
    InputAccessFacts packaged;  // the package's rule is where udev reads it; uinput loads at boot
    InputAccessFacts elsewhere;
    // A rule that lives outside udev's place must first be copied into /etc/udev/rules.d. Without
    // loading at boot, a modules-load line is added as well.
    elsewhere.uaccessRuleToCopy = "/usr/local/lib/udev/rules.d/70-velorin.rules";
    elsewhere.uinputLoadsAtBoot = false;
    InputAccessFacts noLogind;
    // Without logind, the steps use the group rule and the input group, which means logging out.
    noLogind.logind = false;
    noLogind.groupRule = "/usr/lib/velorin/Resources/70-velorin-uinput.rules";

    struct Case {
        const char* name;
        R reason;
        const InputAccessFacts& facts;
        std::string title;
        std::string whyHas;
        std::vector<std::string> commands;
        bool logOut;
    };
    const std::vector<Case> cases{
        {"module not loaded",
         R::uinputMissing,
         packaged,
         "Velorin can't type keys",
         "uinput module isn't loaded",
         {"sudo modprobe uinput"},
         false},
        {"module not loaded, nothing loads it at boot",
         R::uinputMissing,
         elsewhere,
         "Velorin can't type keys",
         "uinput module",
         {"sudo modprobe uinput", "echo uinput | sudo tee /etc/modules-load.d/velorin.conf"},
         false},
        {"uinput owned by root, package",
         R::uinputDenied,
         packaged,
         "Velorin can't type keys",
         "belongs to root",
         {reload, trigger},
         false},
        {"uinput owned by root, other prefix",
         R::uinputDenied,
         elsewhere,
         "Velorin can't type keys",
         "belongs to root",
         {"sudo cp /usr/local/lib/udev/rules.d/70-velorin.rules /etc/udev/rules.d/", reload, trigger},
         false},
        {"uinput without logind",
         R::uinputDenied,
         noLogind,
         "Velorin can't type keys",
         "input group",
         {"sudo cp /usr/lib/velorin/Resources/70-velorin-uinput.rules /etc/udev/rules.d/", reload,
          "sudo udevadm trigger --name-match=uinput", "sudo usermod -aG input \"$USER\""},
         true},
        {"touchpad owned by root",
         R::touchpadsDenied,
         packaged,
         "Velorin can't read the touchpad",
         "belongs to root",
         {reload, trigger},
         false},
        {"touchpad without logind",
         R::touchpadsDenied,
         noLogind,
         "Velorin can't read the touchpad",
         "input group",
         {"sudo usermod -aG input \"$USER\""},
         true},
    };
    // The after text must mention logging out when logOut is set, and Request Access otherwise.
    for (const auto& c : cases) {
        const auto steps = inputAccessSteps(c.reason, c.facts);
        EXPECT_EQ(steps.title, c.title) << c.name;
        EXPECT_NE(steps.why.find(c.whyHas), std::string::npos) << c.name << ": " << steps.why;
        EXPECT_EQ(steps.commands, c.commands) << c.name;
        EXPECT_EQ(steps.logOut, c.logOut) << c.name;
        EXPECT_NE(steps.after.find(c.logOut ? "log out" : "Request Access"), std::string::npos)
            << c.name << ": " << steps.after;
    }
}

// Both uinput reasons read as /dev/uinput; two reasons are joined with "or".
TEST(InputAccess, theRecheckSaysWhatItFound) {
    EXPECT_EQ(recheckText({}), "Checked just now: Velorin has input access.");
    EXPECT_EQ(recheckText({R::uinputDenied}), "Checked just now: still no access to /dev/uinput.");
    EXPECT_EQ(recheckText({R::touchpadsDenied}), "Checked just now: still no access to the touchpad.");
    EXPECT_EQ(recheckText({R::uinputMissing, R::touchpadsDenied}),
              "Checked just now: still no access to /dev/uinput or the touchpad.");
}

// The one table of places: every place named, none twice, none a macOS place.
TEST(Places, everyPlaceHasOneLinuxName) {
    // One row per Place up to desktopTerminal, each at its place's index, with a non-empty name
    // that contains none of the listed words.
    const auto& rows = places::table();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(places::Place::desktopTerminal) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(rows[i].place), i);
        EXPECT_FALSE(rows[i].name.empty());
        EXPECT_EQ(places::name(rows[i].place), rows[i].name);
        for (const char* mac : {"Mac", "System Settings", "Privacy", "tccutil", "Finder", "Accessibility",
                                "System Events", "Mission Control", "Spotlight", "Exposé", "Space", "iTerm"})
            EXPECT_EQ(rows[i].name.find(mac), std::string_view::npos) << rows[i].name;
    }
    EXPECT_EQ(places::name(places::Place::computer), "this computer");
    EXPECT_EQ(places::name(places::Place::inputAccessSteps), "Show the Steps");
}
