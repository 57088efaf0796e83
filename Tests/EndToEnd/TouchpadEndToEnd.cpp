// Touches on the fed touchpads, through the real program: the pad's events, the
// recogniser, the binding and the desktop's opener.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "AppSession.h"
#include "Touches.h"

namespace velorin::e2e {
namespace {

constexpr const char* boundAddress = "https://example.org/velorin-e2e";

// A two-finger tap opens the address.
AppSession::Options tapOpensAnAddress() {
    AppSession::Options options;
    options.config = nlohmann::json::parse(R"({
        "version": 5, "isEnabled": true, "enabledPacks": [],
        "bindings": [{"id": "5f0c6b1e-8d2a-4c3b-9e7f-1a2b3c4d5e6f",
                      "gesture": {"tap": {"fingers": 2, "count": 1}},
                      "action": {"open": {"url": "https://example.org/velorin-e2e"}}}]})");
    return options;
}

void waitUntilListening(AppSession& app) {
    app.click("tab.general");
    ASSERT_TRUE(app.waitUntil([&] { return app.property("general.trackpadStatus", "text") == "Listening"; }))
        << app.property("general.trackpadStatus", "text").value_or("(none)");
}

TEST(TouchpadEndToEnd, ATapOnTheTouchpadRunsItsBinding) {
    AppSession app(tapOpensAnAddress());
    app.recordProgram("xdg-open");
    waitUntilListening(app);

    app.pad().play(twoFingerTap());
    EXPECT_TRUE(app.waitUntil([&] { return !app.recordedCalls("xdg-open").empty(); })) << app.appLog();
    EXPECT_EQ(app.recordedCalls("xdg-open"), std::vector<std::string>{boundAddress});
}

// With no /dev/uinput (the module not loaded, as on these machines) the General tab says
// what is missing in Linux terms and gives the command that loads it.
TEST(TouchpadEndToEnd, WithoutUinputTheGeneralTabGivesTheLinuxSteps) {
    if (std::filesystem::exists("/dev/uinput")) GTEST_SKIP() << "this machine has /dev/uinput";
    AppSession app(tapOpensAnAddress());
    waitUntilListening(app);
    app.scrollUntilShown("generalTab", "general.stillNotWorking");
    EXPECT_EQ(app.property("general.reason", "text"), "Velorin can't type keys");
    EXPECT_EQ(app.property("general.command", "text"), "sudo modprobe uinput");
}

// Window commands go through the window manager: with no /dev/uinput (as on
// these machines) a tap still places the window in front.
TEST(TouchpadEndToEnd, ATapPlacesTheFrontWindowWithoutInputAccess) {
    AppSession::Options options;
    options.config = nlohmann::json::parse(R"({
        "version": 5, "isEnabled": true, "enabledPacks": [],
        "bindings": [{"id": "7a1d2c3b-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                      "gesture": {"tap": {"fingers": 2, "count": 1}},
                      "action": {"window": {"_0": "leftHalf"}}}]})");
    AppSession app(options);
    waitUntilListening(app);

    // A window of another app, in front, away from the left edge.
    app.runClient({"sh", "-c", "xmessage -name velorin-e2e-front -geometry 300x200+700+400 front >/dev/null 2>&1 &"});
    std::string window;
    ASSERT_TRUE(app.waitUntil([&] {
        window = app.runClient({"xdotool", "search", "--classname", "velorin-e2e-front"}).output;
        if (window.empty()) return false;
        window = window.substr(0, window.find('\n'));
        app.runClient({"xdotool", "windowactivate", "--sync", window});
        return app.runClient({"xdotool", "getactivewindow"}).output.rfind(window, 0) == 0;
    }));
    const auto geometry = [&] {
        std::map<std::string, int> g;
        std::istringstream lines(app.runClient({"xdotool", "getwindowgeometry", "--shell", window}).output);
        std::string line;
        while (std::getline(lines, line)) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        }
        return g;
    };

    app.pad().play(twoFingerTap());
    // The left half of the 1600×1000 screen, less what openbox draws around the window.
    EXPECT_TRUE(app.waitUntil([&] {
        auto g = geometry();
        return g["X"] < 20 && g["WIDTH"] > 760 && g["WIDTH"] <= 800 && g["HEIGHT"] > 900;
    })) << app.appLog();
    const auto g = geometry();
    EXPECT_LT(g.at("X"), 20);
    EXPECT_LE(g.at("WIDTH"), 800);
    EXPECT_GT(g.at("WIDTH"), 760);
}

// A pad connected while the app runs is read at once, and the first one still is,
// also after the new one went again.
TEST(TouchpadEndToEnd, APadConnectedLaterIsReadWithoutARestart) {
    AppSession app(tapOpensAnAddress());
    app.recordProgram("xdg-open");
    waitUntilListening(app);

    Touchpad& later = app.plugPad("bluetooth");
    const auto calls = [&] { return app.recordedCalls("xdg-open").size(); };
    // The app finds the pad by itself; until it does, a tap on it reaches nobody.
    EXPECT_TRUE(app.waitUntil([&] {
        later.play(twoFingerTap());
        return app.waitUntil([&] { return calls() >= 1; }, Seconds(1));
    })) << app.appLog();

    later.unplug();
    // Taps sent before the app found the pad may still come through: wait until none do.
    std::size_t before = calls();
    app.waitUntil([&] {
        const std::size_t now = calls();
        if (now != before) {
            before = now;
            return false;
        }
        return !app.waitUntil([&] { return calls() != now; }, Seconds(1));
    });
    app.pad().play(twoFingerTap());
    EXPECT_TRUE(app.waitUntil([&] { return calls() == before + 1; })) << app.appLog();
}

}  // namespace
}  // namespace velorin::e2e
