// Other apps' menus over the real accessibility bus: a private session bus
// with at-spi2-core's bus launcher, an X server with a window manager, and
// two small apps of ours with menu bars (Qt's QMenuBar and GTK 3's
// GtkMenuBar) that print what their menus run.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Actions/Action.h"
#include "Actions/ActionRunner.h"
#include "Actions/MenuScanner.h"
#include "ChildProcess.h"
#include "Platform/Linux/Accessibility/AtspiMenus.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/X11/X11Desktop.h"
#include "Platform/Linux/X11/X11WindowSystem.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "RecordingProcesses.h"
#include "TrustedAccessibility.h"
#include "XSession.h"

namespace velorin {
namespace {

using testing::XSession;
using M = KeyCombo::Modifiers;

// One line of a child's output at a time, as it comes.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) { fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK); }
    ~LineReader() { close(fd_); }
    // The next line, waiting for it at most `timeoutMs`.
    std::optional<std::string> next(int timeoutMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char chunk[512];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

// A platform whose workspace and accessibility are the X11 desktop's and the
// accessibility bus's, the rest simulated, installed for the object's
// lifetime: the runner finds the app in front, reads and presses its menus,
// and what it would type is only written down.
class MenuPlatform {
public:
    static constexpr Rect output{{0, 0}, {1280, 800}};

    MenuPlatform(std::shared_ptr<linux_platform::X11Desktop> desktop,
                 std::shared_ptr<linux_platform::AtspiMenus> menus) {
        const auto windows = std::make_shared<linux_platform::X11WindowSystem>(std::move(desktop));
        Platform::Services s;
        auto clock = std::make_unique<sim::SimClock>();
        auto queue = std::make_unique<sim::SimMainQueue>(*clock);
        s.workspace = std::make_unique<linux_platform::LinuxWorkspace>(windows, processes_, std::nullopt,
                                                                       std::vector<std::string>{});
        auto events = std::make_unique<sim::SimEventSystem>(failures_, journal_);
        events_ = events.get();
        s.eventSystem = std::move(events);
        s.accessibility =
            std::make_unique<testing::TrustedAccessibility>(std::make_unique<linux_platform::LinuxAccessibility>(
                windows, nullptr,
                [] {
                    return linux_platform::DesktopUnits{output, 1};
                },
                [] { return std::vector<std::string>{}; }, std::move(menus)));
        auto screens = std::make_unique<sim::SimScreens>();
        screens->setScreens({Screen{output, output}});
        s.screens = std::move(screens);
        s.processes = std::make_unique<sim::SimProcesses>(failures_, journal_);
        s.scripting = std::make_unique<sim::SimScripting>(failures_, journal_);
        s.systemControls = std::make_unique<sim::SimSystemControls>(*queue, journal_);
        s.defaults = std::make_unique<sim::SimDefaults>(journal_);
        s.loginItems = std::make_unique<sim::SimLoginItems>(journal_);
        s.bundle = std::make_unique<sim::SimBundle>();
        s.fileManager = std::make_unique<sim::SimFileManager>();
        s.haptics = std::make_unique<sim::SimHaptics>(journal_);
        s.displaySettings = std::make_unique<sim::SimDisplaySettings>();
        s.pasteboard = std::make_unique<sim::SimPasteboard>(journal_);
        s.mainQueue = std::move(queue);
        s.clock = std::move(clock);
        installed_ = std::make_unique<platform::ScopedPlatform>(std::make_unique<Platform>(std::move(s)));
    }

    Workspace& workspace() const { return installed_->platform().workspace(); }
    sim::SimEventSystem& events() const { return *events_; }

private:
    testing::RecordingProcesses processes_;
    sim::SimFailures failures_;
    sim::SimJournal journal_;
    sim::SimEventSystem* events_ = nullptr;
    std::unique_ptr<platform::ScopedPlatform> installed_;
};

class AtspiMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"dbus-daemon", "Xvfb", "openbox"}) {
            if (testing::onPath(program).empty()) GTEST_SKIP() << program << " is not installed";
        }
        if (auto error = session_.start()) FAIL() << *error;
        // The bus launcher puts its socket in the runtime folder: one of our own,
        // so that tests running side by side don't share it.
        char folder[] = "/tmp/velorin-atspi-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtime_ = folder;
        // A session bus of our own, where the bus launcher is started on demand;
        // it keeps the switch in memory, not in the user's settings.
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const int error = testing::startChild(
            bus_, testing::onPath("dbus-daemon"), {"dbus-daemon", "--session", "--nofork", "--print-address=1"},
            testing::environmentWith({{"GSETTINGS_BACKEND", "memory"}, {"XDG_RUNTIME_DIR", runtime_}}),
            {{0, -1}, {1, fds[1]}});
        close(fds[1]);
        ASSERT_EQ(error, 0);
        LineReader address(fds[0]);
        const auto line = address.next();
        ASSERT_TRUE(line) << "the session bus gave no address";
        setenv("DBUS_SESSION_BUS_ADDRESS", line->c_str(), 1);
        unsetenv("AT_SPI_BUS_ADDRESS");
        testing::qtApp();
        // The switch below would turn accessibility on for every app of the
        // session it reaches: never the developer's own. Qt keeps the session
        // bus it first connected to for the process's life, so that has to be ours.
        ASSERT_TRUE(isOurBus(*line)) << "the session bus is not the test's own; run each case in its own process";

        menus_ = std::make_shared<linux_platform::AtspiMenus>(timeouts());
        // Switched on before the apps start, as the picker does before the
        // user opens the app.
        ASSERT_TRUE(menus_->switchOn());
        ASSERT_EQ(linux_platform::AtspiMenus::isSwitchedOn(), true);

        desktop_ = std::make_shared<linux_platform::X11Desktop>(session_.display().c_str());
        platform_ = std::make_unique<MenuPlatform>(desktop_, menus_);
    }

    // Whether Qt's session bus is the daemon at `address`: both answer with
    // the same bus id.
    static bool isOurBus(const std::string& address) {
        const auto idOf = [](const QDBusConnection& bus) {
            const QDBusMessage reply =
                bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "GetId"),
                         QDBus::Block, 5000);
            return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                       ? reply.arguments().front().toString()
                       : QString();
        };
        const QString name = QStringLiteral("velorin-test-bus");
        QString ours = idOf(QDBusConnection::connectToBus(QString::fromStdString(address), name));
        QDBusConnection::disconnectFromBus(name);
        return !ours.isEmpty() && idOf(QDBusConnection::sessionBus()) == ours;
    }

    // Generous, so that a busy machine's slow answers don't count as a hung app;
    // the hung app's test takes the real ones.
    virtual linux_platform::AtspiMenus::Timeouts timeouts() const { return {5000, 5000}; }

    void TearDown() override {
        if (app_ > 0) {
            kill(app_, SIGCONT);
            testing::end(app_);
        }
        platform_.reset();
        desktop_.reset();
        if (bus_ > 0) testing::end(bus_);
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
    }

    // Starts one of our menu apps and waits until it says its window shows.
    void startApp(const std::string& program) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const int error = testing::startChild(app_, program, {program},
                                              testing::environmentWith({{"DISPLAY", session_.display()},
                                                                        {"QT_QPA_PLATFORM", "xcb"},
                                                                        {"QT_ACCESSIBILITY", "1"},
                                                                        {"GTK_THEME", "Adwaita"}},
                                                                       {"NO_AT_BRIDGE", "AT_SPI_BUS_ADDRESS"}),
                                              {{0, -1}, {1, fds[1]}});
        close(fds[1]);
        ASSERT_EQ(error, 0);
        output_ = std::make_unique<LineReader>(fds[0]);
        ASSERT_EQ(output_->next(), "ready");
    }

    // The app's commands, once its menus have reached the bus.
    std::vector<ScannedCommand> commandsOnceThere() {
        std::vector<ScannedCommand> rows;
        testing::waitFor([&] { return !(rows = MenuScanner::commands(app_)).empty(); },
                         [] { testing::spinEventLoop(50); });
        return rows;
    }

    XSession session_;
    std::string runtime_;
    pid_t bus_ = -1;
    pid_t app_ = -1;
    std::shared_ptr<linux_platform::AtspiMenus> menus_;
    std::shared_ptr<linux_platform::X11Desktop> desktop_;
    std::unique_ptr<MenuPlatform> platform_;
    std::unique_ptr<LineReader> output_;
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
