// Other apps' menus over the real accessibility bus: a private session bus
// with at-spi2-core's bus launcher, an X server with a window manager, and
// two small apps of ours with menu bars (Qt's QMenuBar and GTK 3's
// GtkMenuBar) that print what their menus run.

#include <signal.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Actions/Action.h"
#include "Actions/ActionRunner.h"
#include "Actions/MenuScanner.h"
#include "MenuBusFixture.h"
#include "QtTestApp.h"

namespace velorin {
namespace {

using M = KeyCombo::Modifiers;

class AtspiMenuTest : public testing::MenuBusTest {
protected:
    void SetUp() override {
        testing::qtApp();
        MenuBusTest::SetUp();
    }
};

ScannedCommand row(std::vector<std::string> path, std::optional<KeyCombo> key, bool enabled = true) {
    return ScannedCommand{std::move(path), key, enabled};
}

TEST_F(AtspiMenuTest, QtMenuBarListsItsCommandsInOrderWithKeys) {
    startApp(VELORIN_QT_MENU_APP);
    const std::vector<ScannedCommand> expected = {
        row({"File", "New Tab"}, KeyCombo(17, M::command)),
        row({"File", "Open…"}, KeyCombo(31, M::command)),
        row({"File", "Disabled Thing"}, KeyCombo(2, M::command), false),
        row({"File", "Export", "As PDF"}, KeyCombo(14, {M::command, M::shift})),
        row({"File", "Export", "As Text"}, std::nullopt),
        row({"File", "Close Window"}, KeyCombo(13, M::command)),
        row({"Edit", "Zoom In"}, KeyCombo(24, {M::command, M::shift})),
        row({"Edit", "Find Next"}, KeyCombo(99, {})),
        row({"Edit", "Select Line"}, KeyCombo(37, {M::option, M::shift})),
        row({"Edit", "Preferences"}, std::nullopt),
        row({"Window", "Minimize"}, KeyCombo(46, M::command)),
    };
    EXPECT_EQ(commandsOnceThere(), expected);
}

TEST_F(AtspiMenuTest, GtkMenuBarListsItsCommandsInOrderWithKeys) {
    startApp(VELORIN_GTK_MENU_APP);
    const std::vector<ScannedCommand> expected = {
        row({"File", "New"}, KeyCombo(45, M::command)),
        row({"File", "Open…"}, KeyCombo(31, M::command)),
        row({"File", "Disabled Thing"}, KeyCombo(2, M::command), false),
        row({"File", "Export", "As PDF"}, KeyCombo(14, {M::command, M::shift})),
        row({"File", "Export", "As Text"}, std::nullopt),
        row({"Edit", "Zoom In"}, KeyCombo(24, {M::command, M::shift})),
        row({"Edit", "Find Next"}, KeyCombo(99, {})),
        row({"Edit", "Preferences"}, std::nullopt),
    };
    EXPECT_EQ(commandsOnceThere(), expected);
}

// Waits until the app is the one in front, as a user's click would make it.
#define ASSERT_APP_IN_FRONT()                                                 \
    ASSERT_TRUE(testing::waitFor(                                             \
        [&] {                                                                 \
            const auto front = platform_->workspace().frontmostApplication(); \
            return front && front->processIdentifier == app_;                 \
        },                                                                    \
        [] { testing::spinEventLoop(50); }))

// Pressing through the runner: the app in front runs the command itself, in a
// submenu too, without opening its menus, and nothing is typed.
TEST_F(AtspiMenuTest, PressingRunsTheCommandInTheApp) {
    for (const std::string program : {VELORIN_QT_MENU_APP, VELORIN_GTK_MENU_APP}) {
        SCOPED_TRACE(program);
        if (app_ > 0) testing::end(app_);
        startApp(program);
        ASSERT_FALSE(commandsOnceThere().empty());
        ASSERT_APP_IN_FRONT();
        ActionRunner runner;
        runner.run(Action::menuItem(MenuCommand({"File", "Export", "As PDF"}, KeyCombo(14, {M::command, M::shift}))));
        EXPECT_EQ(output_->next(), "triggered File > Export > As PDF");
        EXPECT_TRUE(platform_->events().postedEvents().empty());
    }
}

// A disabled command is not run; its key is pressed instead, as for a command
// the app doesn't have.
TEST_F(AtspiMenuTest, ADisabledCommandPressesItsKeyInstead) {
    startApp(VELORIN_QT_MENU_APP);
    ASSERT_FALSE(commandsOnceThere().empty());
    ASSERT_APP_IN_FRONT();
    ActionRunner runner;
    runner.run(Action::menuItem(MenuCommand({"File", "Disabled Thing"}, KeyCombo(2, M::command))));
    const auto keys = platform_->events().postedKeyboardEvents();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].virtualKey, 2);
    // The app ran nothing: the next thing it prints is the command pressed after.
    runner.run(Action::menuItem(MenuCommand({"Edit", "Preferences"}, std::nullopt)));
    EXPECT_EQ(output_->next(), "triggered Edit > Preferences");
}

// A hung app (stopped) costs the main thread one short timeout, then the key
// is pressed; a listing on a worker gives up too. Without timeouts each call
// would wait D-Bus's 25 seconds.
class AtspiHungAppTest : public AtspiMenuTest {
protected:
    linux_platform::AtspiMenus::Timeouts timeouts() const override { return {}; }
};

TEST_F(AtspiHungAppTest, AHungAppNeverHoldsTheMainThreadLong) {
    startApp(VELORIN_QT_MENU_APP);
    ASSERT_FALSE(commandsOnceThere().empty());
    ASSERT_APP_IN_FRONT();
    ASSERT_EQ(kill(app_, SIGSTOP), 0);

    ActionRunner runner;
    const auto start = std::chrono::steady_clock::now();
    runner.run(Action::menuItem(MenuCommand({"File", "New Tab"}, KeyCombo(17, M::command))));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const auto keys = platform_->events().postedKeyboardEvents();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].virtualKey, 17);

    auto listing = std::async(std::launch::async, [pid = app_] { return MenuScanner::commands(pid); });
    ASSERT_EQ(listing.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(listing.get().empty());
}

// An app without a menu bar (our own test process here has windows of no
// kind) lists nothing, and a process that is no app on the bus neither.
TEST_F(AtspiMenuTest, NoMenuBarListsNothing) {
    EXPECT_TRUE(MenuScanner::commands(getpid()).empty());
    EXPECT_TRUE(MenuScanner::commands(999999).empty());
    EXPECT_FALSE(MenuScanner::item({"File", "New"}, 999999));
}

}  // namespace
}  // namespace velorin
