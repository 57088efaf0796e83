#pragma once
// A platform whose workspace, window commands and screens are those of a
// desktop's window system (a real compositor or a fake of one), the rest
// simulated, installed for the object's lifetime. The adapter's timers run in
// virtual time, or in real time on Qt's event loop where the test drives a
// compositor whose own pace sets the adapter's deadlines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "Actions/ActionRunner.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxBasics.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/QtServices.h"
#include "Platform/Linux/Wayland/CompositorWindowSystem.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "RecordingProcesses.h"
#include "TrustedAccessibility.h"
#include "XSession.h"

namespace velorin::testing {

class CompositorPlatform {
public:
    static constexpr Rect output{{0, 0}, {1280, 800}};
    enum class Time { simulated, real };

    explicit CompositorPlatform(std::shared_ptr<linux_platform::CompositorWindowSystem> windows,
                                std::vector<std::string> applicationFolders = {}, Time time = Time::simulated)
        : windows_(windows) {
        Platform::Services s;
        if (time == Time::simulated) {
            auto clock = std::make_unique<sim::SimClock>();
            auto queue = std::make_unique<sim::SimMainQueue>(*clock);
            queue_ = queue.get();
            clock_ = clock.get();
            s.mainQueue = std::move(queue);
            s.clock = std::move(clock);
        } else {
            s.mainQueue = std::make_unique<linux_platform::QtMainQueue>();
            s.clock = std::make_unique<linux_platform::LinuxClock>();
        }
        s.workspace = std::make_unique<linux_platform::LinuxWorkspace>(windows, processes_, std::nullopt,
                                                                       std::move(applicationFolders));
        auto events = std::make_unique<sim::SimEventSystem>(failures_, journal_);
        events_ = events.get();
        s.eventSystem = std::move(events);
        s.accessibility = std::make_unique<TrustedAccessibility>(std::make_unique<linux_platform::LinuxAccessibility>(
            windows, nullptr,
            [] {
                return linux_platform::DesktopUnits{output, 1};
            },
            [] { return std::vector<std::string>{}; }));
        auto screens = std::make_unique<sim::SimScreens>();
        screens->setScreens({Screen{output, output}});
        s.screens = std::move(screens);
        s.processes = std::make_unique<sim::SimProcesses>(failures_, journal_);
        s.scripting = std::make_unique<sim::SimScripting>(failures_, journal_);
        s.systemControls = std::make_unique<sim::SimSystemControls>(queue_ ? *queue_ : spareQueue_, journal_);
        s.defaults = std::make_unique<sim::SimDefaults>(journal_);
        s.loginItems = std::make_unique<sim::SimLoginItems>(journal_);
        s.bundle = std::make_unique<sim::SimBundle>();
        s.fileManager = std::make_unique<sim::SimFileManager>();
        s.haptics = std::make_unique<sim::SimHaptics>(journal_);
        s.displaySettings = std::make_unique<sim::SimDisplaySettings>();
        s.pasteboard = std::make_unique<sim::SimPasteboard>(journal_);
        installed_ = std::make_unique<platform::ScopedPlatform>(std::make_unique<Platform>(std::move(s)));
    }

    Workspace& workspace() const { return installed_->platform().workspace(); }
    // The virtual main queue (simulated time only).
    sim::SimMainQueue& queue() const { return *queue_; }
    sim::SimEventSystem& events() const { return *events_; }
    // How many requests the desktop holds back on purpose.
    using Held = std::function<std::size_t()>;

    std::optional<std::string> frontIdentifier() const {
        const auto front = workspace().frontmostApplication();
        return front ? front->bundleIdentifier : std::nullopt;
    }

    // Waits for `done` while the desktop answers on Qt's event loop and what
    // the adapter posted for now runs; virtual time stands still.
    bool until(const std::function<bool()>& done, int realMs = 10000) const {
        return waitFor(
            [&] {
                runDue();
                return done();
            },
            [] { spinEventLoop(2); }, realMs);
    }
    // The same, moving virtual time on to the next deadline whenever the
    // adapter waits for no answer but those `held` back on purpose (a
    // compositor that hangs), so timeouts and looks come in turn. In real
    // time it waits.
    bool untilAdvancing(const std::function<bool()>& done, const Held& held = {}, int realMs = 20000) const {
        if (!queue_) return until(done, realMs);
        return waitFor(
            [&] {
                queue_->runUntilIdle();
                if (done()) return true;
                if (quiet(held) && queue_->nextDeadline()) {
                    queue_->advanceToNextDeadline();
                    queue_->runUntilIdle();
                }
                return done();
            },
            [] { spinEventLoop(2); }, realMs);
    }
    // Lets every placement be sent and looked at until it settled; what
    // settling told runs too.
    bool settle(const Held& held = {}) const {
        const bool settled = untilAdvancing([&] { return !windows_->settling(); }, held);
        runDue();
        return settled;
    }
    // Moves virtual time on by `seconds` the same way, deadline by deadline,
    // ending once the adapter has its answers.
    bool advance(double seconds, const Held& held = {}) const {
        const double end = clock_->systemUptime() + seconds;
        const bool reached = untilAdvancing(
            [&] {
                const auto next = queue_->nextDeadline();
                return quiet(held) && (!next || *next > end);
            },
            held);
        if (reached) queue_->advanceTo(end);
        return reached;
    }

    // Runs what is due now: on Qt's loop, a block posted for the next turn
    // and the zero timer it arms.
    void runDue() const {
        if (queue_) {
            queue_->runUntilIdle();
        } else {
            for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
        }
    }

private:
    bool quiet(const Held& held) const { return windows_->requestsOnTheirWay() == (held ? held() : 0); }

    std::shared_ptr<linux_platform::CompositorWindowSystem> windows_;
    RecordingProcesses processes_;
    sim::SimFailures failures_;
    sim::SimJournal journal_;
    sim::SimMainQueue* queue_ = nullptr;
    sim::SimClock* clock_ = nullptr;
    // On real time the system commands, which these tests don't run, tell late failures here.
    sim::SimClock spareClock_;
    sim::SimMainQueue spareQueue_{spareClock_};
    sim::SimEventSystem* events_ = nullptr;
    std::unique_ptr<platform::ScopedPlatform> installed_;
};

// What window commands were told after they returned, as the engine hears
// it: one line "label: message" per failure, in order.
class LateFailures {
public:
    // Runs the action; a failure that shows at once is thrown as ever.
    void run(const Action& action, std::string label) {
        ActionRunner().run(action,
                           [this, label](const ActionError& e) { told_.push_back(label + ": " + e.description()); });
    }
    // Runs the action, and `close` its window before the event loop runs
    // again: the placement reaches a compositor that no longer has the
    // window. Waits until the command is told, then until the placement
    // settled, so a second telling would show.
    void runAsTheWindowCloses(const CompositorPlatform& platform, const Action& action, std::string label,
                              const std::function<void()>& close) {
        run(action, std::move(label));
        const std::size_t before = told_.size();
        close();
        platform.until([&] { return told_.size() != before; }, 20000);
        platform.settle();
    }
    const std::vector<std::string>& told() const { return told_; }

private:
    std::vector<std::string> told_;
};

}  // namespace velorin::testing
