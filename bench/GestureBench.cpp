// How long a gesture takes to reach the action runner while the open settings
// window animates: its water resting at 12 frames a second and a primary pill's
// liquid waving. The program's own path: the real application model and window
// content on the desktop's main queue (Qt's event loop) and monotonic clock,
// the rest of the desktop simulated. A thread of its own stands for the
// touchpad framework's and hands the engine a three-finger tap bound to a
// keystroke, at a random moment of the window's frames; the sample runs from
// that thread handing over the frame that lifts the fingers to the runner
// posting the key-down. The same without the window shows the path's own cost.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/GestureBench

#include <benchmark/benchmark.h>

#include "Config/ConfigStore.h"
#include "Engine/Engine.h"
#include "HandFedTouchSource.h"
#include "OnScreenApp.h"
#include "Platform/Linux/LinuxBasics.h"
#include "Platform/Linux/QtServices.h"
#include "Platform/Sim/SimPlatform.h"
#include "QuietParts.h"
#include "Support/Uuid.h"
#include "TouchInput/TouchSource.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/SettingsWindowWidget.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Design/Water/WaterView.h"
#include "Velorin/Settings/SettingsContent.h"
#include "Velorin/Settings/SettingsView.h"

// After the model's headers: Qt defines "slots" as a keyword.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using namespace velorin;

namespace {

using Instant = std::chrono::steady_clock::time_point;

double millisecondsBetween(Instant from, Instant to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

QApplication& app() { return bench::onScreenApp(); }

// The simulated event system, noting when the runner posts its first event.
class TimedEventSystem final : public sim::SimEventSystem {
public:
    using SimEventSystem::SimEventSystem;
    void post(EventTapLocation location, const Event& event) override {
        if (!posted) {
            posted = std::chrono::steady_clock::now();
            if (onPost) onPost();
        }
        SimEventSystem::post(location, event);
    }
    std::optional<Instant> posted;
    std::function<void()> onPost;
};

using PadSource = bench::HandFedTouchSource;

// The simulated desktop with the program's main queue and clock in place of
// the simulated ones, so that the engine's blocks wait in Qt's event loop
// behind the window's frames, as they do in the program.
struct Desktop {
    Desktop() {
        Platform::Services services;
        services.clock = std::make_unique<linux_platform::LinuxClock>();
        services.mainQueue = std::make_unique<linux_platform::QtMainQueue>();
        services.workspace = std::make_unique<sim::SimWorkspace>(simQueue, failures, journal);
        auto events = std::make_unique<TimedEventSystem>(failures, journal);
        eventSystem = events.get();
        services.eventSystem = std::move(events);
        auto access = std::make_unique<sim::SimAccessibility>(failures, journal);
        access->setTrusted(true);
        services.accessibility = std::move(access);
        services.screens = std::make_unique<sim::SimScreens>();
        services.processes = std::make_unique<sim::SimProcesses>(failures, journal);
        services.scripting = std::make_unique<sim::SimScripting>(failures, journal);
        services.systemControls = std::make_unique<sim::SimSystemControls>(simQueue, journal);
        services.defaults = std::make_unique<sim::SimDefaults>(journal);
        services.loginItems = std::make_unique<sim::SimLoginItems>(journal);
        services.bundle = std::make_unique<sim::SimBundle>();
        services.fileManager = std::make_unique<sim::SimFileManager>();
        services.haptics = std::make_unique<sim::SimHaptics>(journal);
        services.displaySettings = std::make_unique<sim::SimDisplaySettings>();
        services.pasteboard = std::make_unique<sim::SimPasteboard>(journal);
        scoped = std::make_unique<platform::ScopedPlatform>(std::make_unique<Platform>(std::move(services)));
    }

    sim::SimFailures failures;
    sim::SimJournal journal;
    // Only for the simulated services that ask for one; nothing here runs it.
    sim::SimClock simClock;
    sim::SimMainQueue simQueue{simClock};
    TimedEventSystem* eventSystem = nullptr;
    std::unique_ptr<platform::ScopedPlatform> scoped;
};

// Counts the frames the window's animations are given.
struct FrameCounter {
    FrameCounter() : token(FrameClock::current().addListener([this](double) { ++frames; })) {}
    ~FrameCounter() { FrameClock::current().removeListener(token); }
    int frames = 0;
    FrameClock::Token token;
};

std::vector<Touch> fingers(int n) {
    std::vector<Touch> touches;
    for (int i = 0; i < n; ++i)
        touches.push_back(Touch{i + 1, TouchState::touching, 0.3f + 0.1f * static_cast<float>(i), 0.5f, 0, 0, 1});
    return touches;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_GestureWhileWindowAnimates(benchmark::State& state) {
    app();
    Desktop desktop;
    const auto folder = std::filesystem::temp_directory_path() / ("velorin-bench-" + Uuid::generate().lowercased());
    std::filesystem::create_directories(folder / "Velorin");
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // The starter's packs stay on; the tap is the user's own, so nothing waits for a second tap.
    AppConfig config = AppConfig::starter();
    config.bindings = {Binding{Uuid::generate(),
                               Gesture::tap(3, 1),
                               Action::keystroke(KeyCombo{8, KeyCombo::Modifiers::command}),
                               true,
                               {},
                               std::nullopt}};
    ConfigStore(folder / "Velorin" / "config.json").save(config);

    PadSource* pad = nullptr;
    AppModel::Parts parts;
    parts.makeSettingsWindow = [](AppModel&) { return std::make_unique<testing::NoWindow>(); };
    parts.makeEngine = [&pad](AppConfig loaded) {
        auto source = std::make_unique<PadSource>();
        pad = source.get();
        Engine::Parts engineParts;
        engineParts.touches = std::move(source);
        return std::make_unique<Engine>(std::move(loaded), std::move(engineParts));
    };
    auto model = std::make_unique<AppModel>(std::move(parts));
    model->engine().start();

    // Argument 0 leaves the window closed: the same path with an idle event loop.
    const bool open = state.range(0) != 0;
    std::unique_ptr<SettingsWindowWidget> window;
    WaterView* water = nullptr;
    if (open) {
        window = std::make_unique<SettingsWindowWidget>(*model, [](AppModel& m, QWidget* parent) -> QWidget* {
            return new SettingsView(m, SettingsContent::standard(), parent);
        });
        // A primary pill over the content: its liquid waves for as long as it is shown.
        (new PillButton("Done", true, window.get()))->move(24, 24);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the window was never shown");
            return;
        }
        for (auto* child : window->findChildren<QWidget*>())
            if (auto* layer = dynamic_cast<WaterLayer*>(child); layer && layer->view()) water = layer->view();
        if (!water) {
            state.SkipWithError("no water (no OpenGL context)");
            return;
        }
    }
    QTest::qWait(500);  // the first open's work is done; the water rests
    if (!model->engine().isRunning().get()) {
        state.SkipWithError("the engine did not start");
        return;
    }

    std::mt19937 random(44);
    std::uniform_int_distribution<int> phase(0, 83);  // somewhere in a water frame
    std::vector<double> toRunner;
    std::vector<double> toQueue;
    FrameCounter animationFrames;
    const int waterFramesBefore = water ? water->framesDrawn() : 0;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        desktop.eventSystem->posted.reset();
        QEventLoop loop;
        desktop.eventSystem->onPost = [&loop] { loop.quit(); };
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        std::atomic<bool> done{false};
        Instant lifted;
        Instant handedOver;
        std::thread framework([&, wait = phase(random)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            linux_platform::LinuxClock clock;
            const double t = clock.systemUptime();
            pad->deliver(TouchFrame{0, t, fingers(3)});
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            pad->deliver(TouchFrame{0, t + 0.04, fingers(3)});
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            lifted = std::chrono::steady_clock::now();
            pad->deliver(TouchFrame{0, t + 0.08, {}});
            handedOver = std::chrono::steady_clock::now();
            done = true;
        });
        loop.exec();
        framework.join();
        desktop.eventSystem->onPost = nullptr;
        if (!desktop.eventSystem->posted || !done) {
            state.SkipWithError("the keystroke was not posted");
            break;
        }
        const double ms = millisecondsBetween(lifted, *desktop.eventSystem->posted);
        toRunner.push_back(ms);
        toQueue.push_back(millisecondsBetween(lifted, handedOver));
        state.SetIterationTime(ms / 1e3);
        QTest::qWait(phase(random));  // the keystroke's key-up, and a pause between gestures
    }
    const double seconds = double(wall.elapsed()) / 1000;
    if (!toRunner.empty()) {
        state.counters["median_ms"] = median(toRunner);
        state.counters["worst_ms"] = *std::max_element(toRunner.begin(), toRunner.end());
        state.counters["recognised_ms"] = median(toQueue);
        // The frame a sample is weighed against: the resting water's 1/12 s.
        const double frame = 1e3 / 12;
        state.counters["within_frame_percent"] =
            100.0 * double(std::count_if(toRunner.begin(), toRunner.end(), [&](double t) { return t <= frame; })) /
            double(toRunner.size());
        // The window's frame periods as they came: the water's and the animations' clock (1/60 s when idle).
        state.counters["anim_frame_ms"] = 1e3 * seconds / std::max(1, animationFrames.frames);
        if (water)
            state.counters["water_frame_ms"] = 1e3 * seconds / std::max(1, water->framesDrawn() - waterFramesBefore);
    }
    state.SetLabel(open ? "settings window open: water at rest, primary pill" : "no window");
    window.reset();
    model.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_GestureWhileWindowAnimates)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("window")
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
