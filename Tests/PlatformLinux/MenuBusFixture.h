#pragma once
// Other apps' menus over a real accessibility bus, for tests: an X server with
// a window manager, a session bus of the test's own where at-spi2-core's bus
// launcher starts on demand (never the developer's: the switch turns
// accessibility on for every app of the session it reaches), and the small
// apps of ours with menu bars that print "ready" once their window shows and
// "triggered <path>" whenever a menu command runs.
//
// The test makes its Qt application before SetUp.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Actions/MenuScanner.h"
#include "ChildProcess.h"
#include "Platform/Linux/Accessibility/AtspiMenus.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/X11/X11Desktop.h"
#include "Platform/Linux/X11/X11WindowSystem.h"
#include "Platform/Sim/SimPlatform.h"
#include "RecordingProcesses.h"
#include "TrustedAccessibility.h"
#include "XSession.h"

namespace velorin::testing {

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
        queue_ = queue.get();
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
    // The virtual main queue the platform's callers post to.
    sim::SimMainQueue& queue() const { return *queue_; }

private:
    testing::RecordingProcesses processes_;
    sim::SimFailures failures_;
    sim::SimJournal journal_;
    sim::SimEventSystem* events_ = nullptr;
    sim::SimMainQueue* queue_ = nullptr;
    std::unique_ptr<platform::ScopedPlatform> installed_;
};

class MenuBusTest : public ::testing::Test {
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
        ASSERT_NE(QCoreApplication::instance(), nullptr) << "the test makes its Qt application first";
        // The switch below would turn accessibility on for every app of the
        // session it reaches: never the developer's own. Qt keeps the session
        // bus it first connected to for the process's life, so that has to be ours.
        ASSERT_TRUE(isOurBus(*line)) << "the session bus is not the test's own; run each case in its own process";

        menus_ = std::make_shared<linux_platform::AtspiMenus>(timeouts());
        if (switchedOnAtStart()) {
            // Switched on before the apps start, as the picker does before the
            // user opens the app.
            ASSERT_TRUE(menus_->switchOn());
            ASSERT_EQ(linux_platform::AtspiMenus::isSwitchedOn(), true);
        }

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

    // Whether the fixture switches the bus's accessibility on before any app starts.
    virtual bool switchedOnAtStart() const { return true; }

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
        testing::waitFor([&] { return !(rows = MenuScanner::commands(app_)).empty(); }, [] { spin(50); });
        return rows;
    }

    // Runs Qt's event loop for a moment.
    static void spin(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    testing::XSession session_;
    std::string runtime_;
    pid_t bus_ = -1;
    pid_t app_ = -1;
    std::shared_ptr<linux_platform::AtspiMenus> menus_;
    std::shared_ptr<linux_platform::X11Desktop> desktop_;
    std::unique_ptr<MenuPlatform> platform_;
    std::unique_ptr<LineReader> output_;
};

}  // namespace velorin::testing
