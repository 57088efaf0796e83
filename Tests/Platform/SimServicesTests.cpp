/*
 * Exercises the simulated platform services from two sides at once. The Platform interface `p` is
 * what app code calls, and the sim objects script the answers and record what was called. Each
 * test sets state on the sim side, calls through `p`, then checks both the returned values and the
 * sim's recorded calls. The fixture builds a fresh SimPlatform for each test, so no recording
 * carries over between tests.
 */
#include "Platform/Sim/SimPlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace velorin {
namespace {

class SimServicesTest : public ::testing::Test {
protected:
    sim::SimPlatform sim;
    // Members initialise in declaration order, and `p` binds into `sim`, so `sim` must stay
    // declared first.
    Platform& p = sim.platform();
};

TEST_F(SimServicesTest, processes_recordStartsAndRuns_andGiveScriptedOutput) {
    sim.processes().setOutput("/usr/bin/shortcuts", {"list"}, "Morning\nEvening\n");
    sim.processes().setUnstartable("/usr/bin/pmset");
    // A program with no scripted failure starts, and its arguments are recorded exactly as given,
    // including the lone space.
    EXPECT_TRUE(p.processes().start("/usr/bin/shortcuts", {"run", " "}));
    EXPECT_FALSE(p.processes().start("/usr/bin/pmset", {"displaysleepnow"}));
    EXPECT_EQ(p.processes().runAndReadOutput("/usr/bin/shortcuts", {"list"}),
              std::optional<std::string>("Morning\nEvening\n"));
    // Output is scripted per exact argument list. `{"list", "--folder"}` misses the `{"list"}`
    // entry yet reads as an empty string, not nullopt, because the program is startable.
    EXPECT_EQ(p.processes().runAndReadOutput("/usr/bin/shortcuts", {"list", "--folder"}),
              std::optional<std::string>(""));
    // An unstartable program reads as nullopt whatever its arguments.
    EXPECT_EQ(p.processes().runAndReadOutput("/usr/bin/pmset", {}), std::nullopt);
    // The refused pmset start is absent, and runAndReadOutput calls land in runs() rather than
    // started(). The unstartable pmset run is absent from runs() too.
    EXPECT_EQ(sim.processes().started(), (std::vector<sim::ProcessLaunch>{{"/usr/bin/shortcuts", {"run", " "}}}));
    EXPECT_EQ(sim.processes().runs(), (std::vector<sim::ProcessLaunch>{{"/usr/bin/shortcuts", {"list"}},
                                                                       {"/usr/bin/shortcuts", {"list", "--folder"}}}));
}

TEST_F(SimServicesTest, scripting_makesAndRunsAsTold) {
    const std::string toggle = "tell application \"System Events\" to beep";
    // With no behaviour set, making succeeds and execute returns nullopt, which stands for "no
    // error".
    auto ok = p.scripting().makeScript(toggle);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->execute(), std::nullopt);
    // The pair is {makes, execute result}: making succeeds and executing returns the message.
    sim.scripting().setBehaviour(toggle, {true, std::string("Not authorised to send Apple events")});
    EXPECT_EQ(p.scripting().makeScript(toggle)->execute(),
              std::optional<std::string>("Not authorised to send Apple events"));
    sim.scripting().setBehaviour("broken", {false, std::nullopt});
    // A behaviour whose first field is false makes makeScript return null.
    EXPECT_EQ(p.scripting().makeScript("broken"), nullptr);
    // "broken" is missing here, so only scripts that were made are recorded: toggle once from each
    // successful make.
    EXPECT_EQ(sim.scripting().madeScripts(), (std::vector<std::string>{toggle, toggle}));
    EXPECT_EQ(sim.scripting().executedScripts(), (std::vector<std::string>{toggle, toggle}));
}

TEST_F(SimServicesTest, loginItems_registerAndUnregister_orThrowWithTheDescription) {
    EXPECT_EQ(p.loginItems().status(), LoginItemStatus::notRegistered);
    p.loginItems().registerMainApp();
    EXPECT_EQ(p.loginItems().status(), LoginItemStatus::enabled);
    // failNext makes the next call throw LoginItemError carrying this text.
    sim.loginItems().failNext("Operation not permitted");
    try {
        p.loginItems().unregisterMainApp();
        ADD_FAILURE() << "no error";
    } catch (const LoginItemError& e) {
        EXPECT_EQ(e.description(), "Operation not permitted");
    }
    // A failed unregister leaves the status as it was.
    EXPECT_EQ(p.loginItems().status(), LoginItemStatus::enabled);
    p.loginItems().unregisterMainApp();
    EXPECT_EQ(p.loginItems().status(), LoginItemStatus::notRegistered);
    // The failed attempt is recorded too, hence two unregister calls.
    EXPECT_EQ(sim.loginItems().calls(), (std::vector<sim::LoginItemCall>{sim::LoginItemCall::registerMainApp,
                                                                         sim::LoginItemCall::unregisterMainApp,
                                                                         sim::LoginItemCall::unregisterMainApp}));
}

TEST_F(SimServicesTest, bundle_identityInformationAndResources) {
    EXPECT_EQ(p.bundle().bundleIdentifier(), std::optional<std::string>("com.quillmere.velorin"));
    EXPECT_EQ(p.bundle().objectForInfoDictionaryKey("SUFeedURL"), std::nullopt);
    // An empty string stored under a key is a value, distinct from a missing key.
    sim.bundle().setInfo("SUFeedURL", std::string(""));
    EXPECT_EQ(p.bundle().objectForInfoDictionaryKey("SUFeedURL"), std::optional<PropertyValue>(std::string("")));
    sim.bundle().setBundleIdentifier(std::nullopt);
    EXPECT_EQ(p.bundle().bundleIdentifier(), std::nullopt);
    sim.bundle().addResource("linear", "png", "PackIcons", "/res/PackIcons/linear.png");
    EXPECT_EQ(p.bundle().pathForResource("linear", "png", "PackIcons"),
              std::optional<std::string>("/res/PackIcons/linear.png"));
    // Lookup matches the subdirectory exactly, so "" does not find a resource added under
    // "PackIcons".
    EXPECT_EQ(p.bundle().pathForResource("linear", "png", ""), std::nullopt);
    sim.bundle().addBundleOnDisk("/Applications/Zed.app", "dev.zed.Zed");
    EXPECT_EQ(p.bundle().bundleIdentifierAtPath("/Applications/Zed.app"), std::optional<std::string>("dev.zed.Zed"));
    EXPECT_EQ(p.bundle().bundleIdentifierAtPath("/Applications/Notes.txt"), std::nullopt);
}

TEST_F(SimServicesTest, fileManager_foldersAndNames) {
    EXPECT_EQ(p.fileManager().homeDirectory(), "/Users/tester");
    // A directory with no contents set reads as nullopt, not as an empty list.
    EXPECT_EQ(p.fileManager().contentsOfDirectory("/Applications"), std::nullopt);
    sim.fileManager().setContents("/Applications", std::vector<std::string>{"Zed.app", "Notes.txt"});
    EXPECT_EQ(p.fileManager().contentsOfDirectory("/Applications"), (std::vector<std::string>{"Zed.app", "Notes.txt"}));
    struct Case {
        const char* path;
        const char* name;
    };
    // Without a set name, the name is the last path component: a trailing slash is dropped, a bare
    // name comes back as is, and "/" stays "/".
    const Case cases[] = {{"/Applications/Zed.app", "Zed.app"},
                          {"/Applications/Zed.app/", "Zed.app"},
                          {"Zed.app", "Zed.app"},
                          {"/", "/"}};
    for (const auto& c : cases) EXPECT_EQ(p.fileManager().displayName(c.path), c.name) << c.path;
    // A set display name overrides the one derived from the path.
    sim.fileManager().setDisplayName("/Applications/Zed.app", "Zed Preview");
    EXPECT_EQ(p.fileManager().displayName("/Applications/Zed.app"), "Zed Preview");
}

TEST_F(SimServicesTest, screens_haptics_displaySettings_pasteboard) {
    EXPECT_EQ(p.screens().screens(), (std::vector<Screen>{sim::SimScreens::defaultScreen}));
    EXPECT_EQ(p.screens().mainScreen(), sim::SimScreens::defaultScreen);
    sim.screens().setScreens({});
    // With the screen list emptied there is no main screen.
    EXPECT_EQ(p.screens().mainScreen(), std::nullopt);
    sim.screens().setMouseLocation({3, 4});
    EXPECT_EQ(p.screens().mouseLocation(), (Point{3, 4}));

    p.haptics().perform(HapticPattern::alignment, HapticPerformanceTime::now);
    EXPECT_EQ(sim.haptics().performed(),
              (std::vector<sim::HapticFeedback>{{HapticPattern::alignment, HapticPerformanceTime::now}}));

    int told = 0;
    p.displaySettings().addObserver([&] { ++told; });
    sim.displaySettings().setDarkAppearance(true);
    // Setting the same value again does not notify, so `told` ends at 2: one for turning dark on,
    // one for the accent colour.
    sim.displaySettings().setDarkAppearance(true);
    sim.displaySettings().setAccentColor(0xFF9500);
    EXPECT_TRUE(p.displaySettings().darkAppearance());
    EXPECT_EQ(p.displaySettings().accentColor(), 0xFF9500u);
    EXPECT_EQ(told, 2);

    p.pasteboard().clearContents();
    EXPECT_TRUE(p.pasteboard().setString("tccutil reset Accessibility com.quillmere.velorin"));
    EXPECT_EQ(p.pasteboard().string(), std::optional<std::string>("tccutil reset Accessibility com.quillmere.velorin"));
    // clearContents and setString each raise the change count by one, 0 → 2.
    EXPECT_EQ(sim.pasteboard().changeCount(), 2);
    sim.pasteboard().setRefusesText(true);
    EXPECT_FALSE(p.pasteboard().setString("x"));
}

}  // namespace
}  // namespace velorin
