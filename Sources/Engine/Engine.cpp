/*
 * Connects touch frames and clicks to the gesture core and runs the action bound to each
 * recognised gesture. Touch and click callbacks run the core on the input framework's thread, then
 * hop to the main queue, where deliver() schedules the core's next tick and fires each event.
 * rearm() pushes the set of gestures bound for the front app to both the touch source and the
 * core. It runs whenever the config, the front app or a recording request changes. Every deferred
 * closure holds a weak copy of alive_, which the destructor resets first, so queued work after
 * destruction returns without touching the engine.
 */
#include "Engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "Actions/ActionError.h"
#include "Actions/Permissions.h"
#include "Engine/Core.h"
#include "Platform/MainQueue.h"
#include "Platform/Platform.h"
#include "Platform/Workspace.h"
#include "TouchInput/MultitouchSource.h"

namespace velorin {
namespace {

// Returns nullopt both when no app is frontmost and when the frontmost app has no bundle
// identifier.
std::optional<std::string> frontmostBundleIdentifier(Workspace& workspace) {
    auto app = workspace.frontmostApplication();
    if (!app) return std::nullopt;
    return app->bundleIdentifier;
}

// The view borrows the optional's string, so the optional must outlive every use of the view.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// Keystrokes, window moves and menu presses would act on what the held
// button is dragging or pressing, so they wait for the buttons to come up.
bool waitsForMouseUp(const Action& action) {
    switch (action.kind()) {
        case Action::Kind::keystroke:
        case Action::Kind::window:
        case Action::Kind::menuItem:
            return true;
        case Action::Kind::openApp:
        case Action::Kind::media:
        case Action::Kind::system:
        case Action::Kind::open:
        case Action::Kind::shortcut:
            return false;
    }
    // Reached only for a kind value outside the listed enumerators.
    return false;
}

// Pack bindings report the pack's name; every other source reports the engine's own label.
std::string sourceText(const BindingSource& source) {
    if (const auto* pack = source.asPack()) return pack->name;
    return Engine::mySourceText;
}

// The taps a desktop's tap-to-click could also click for (one to three fingers, and corner
// taps, which are one-finger taps to it); absent `bound` means a gesture is being recorded.
BoundTaps boundTapsOf(const std::optional<Core::GestureSet>& bound, const RecognizerConfig& config) {
    // fingers is indexed by finger count, so slots 1 to 3 are used and taps with four or more
    // fingers are skipped. Example: the standard slots tap(3, 1), tap(3, 3), hold(3), tap(4, 1),
    // tap(4, 2) set only fingers[3]. While recording, both arrays stay false.
    BoundTaps taps;
    taps.recording = !bound;
    taps.maxTravel = config.maxTravel;
    taps.cornerSize = config.cornerSize;
    taps.maxTapDuration = config.maxTapDuration;
    if (bound) {
        for (const Gesture& gesture : *bound) {
            if (const auto* tap = gesture.asTap(); tap && tap->fingers >= 1 && tap->fingers <= 3) {
                taps.fingers[static_cast<std::size_t>(tap->fingers)] = true;
            } else if (const auto* corner = gesture.asCornerTap()) {
                taps.corners[static_cast<std::size_t>(corner->corner)] = true;
            }
        }
    }
    return taps;
}

}  // namespace

// Empty Parts leave all three pointers null, so the body creates the default sources and runner.
Engine::Engine(AppConfig config) : Engine(std::move(config), Parts{}) {}

Engine::Engine(AppConfig config, Parts parts)
    : accessibilityTrusted_(Permissions::isAccessibilityTrusted()),
      config_(std::move(config)),
      frontApp_(frontmostBundleIdentifier(platform::current().workspace())),
      queue_(platform::current().mainQueue()),
      clock_(platform::current().clock()),
      workspace_(platform::current().workspace()),
      core_(std::make_shared<Core>(clock_)),
      touches_(std::move(parts.touches)),
      clicks_(std::move(parts.clicks)),
      runner_(std::move(parts.runner)) {
    if (!touches_) touches_ = std::make_unique<MultitouchSource>();
    if (!clicks_) clicks_ = std::make_unique<ClickSource>();
    if (!runner_) runner_ = std::make_unique<ActionRunner>();
    // The touch source gets its bound taps here, before start() can deliver any frame.
    rearm();
}

Engine::~Engine() {
    // Reset first so every closure still queued sees an expired pointer before the timers and
    // observer are torn down.
    alive_.reset();
    if (tickWork_) tickWork_->cancel();
    if (permissionTimer_) permissionTimer_->invalidate();
    if (padTimer_) padTimer_->invalidate();
    if (appObserver_) workspace_.removeObserver(*appObserver_);
}

// ---- Observable state

void Engine::setConfig(AppConfig config) {
    config_.set(std::move(config));
    rearm();
}

// When touches are hidden again, the last frame is cleared so observers do not keep showing stale
// touches.
void Engine::setShowsLiveTouches(bool shows) {
    showsLiveTouches_.set(shows);
    core_->setWantsTouches(shows);
    if (!shows) liveTouches_.set({});
}

// ---- Life cycle

void Engine::start() {
    // A second start() while running is a no-op, so sources and timers are never doubled.
    if (isRunning_.get()) return;

    std::weak_ptr<void> alive = alive_;
    try {
        // Runs on the framework's thread: it touches the core (held here
        // strongly) and the main queue, never the engine itself.
        touches_->start([core = core_, queue = &queue_, alive, engine = this](const TouchFrame& frame) {
            Core::FrameResult result = core->frame(frame);
            // Empty results skip the hop to the main queue.
            if (result.isEmpty()) return;
            queue->async([alive, engine, result = std::move(result)] {
                if (alive.expired()) return;
                if (result.liveTouches && engine->showsLiveTouches_.get()) {
                    engine->liveTouches_.set(*result.liveTouches);
                    if (alive.expired()) return;  // an observer ended the engine
                }
                engine->deliver(result.deadline, result.events, alive);
            });
        });
    } catch (const MultitouchError& error) {
        startError_.set(error.description());
        watchPads();
        return;
    }

    try {
        clicks_->start([core = core_, queue = &queue_, alive, engine = this] {
            // Whether three-finger drag is on is read at each click, so a settings change takes
            // effect without a restart.
            const std::optional<int> dragFingers = Core::threeFingerDragOn() ? std::optional<int>(3) : std::nullopt;
            Core::Result result = core->click(dragFingers);
            queue->async([alive, engine, result = std::move(result)] {
                if (alive.expired()) return;
                engine->deliver(result.deadline, result.events, alive);
            });
        });
    } catch (const ClickSourceError&) {
        // Without clicks the engine still works; a press just isn't a tap.
    }

    isRunning_.set(true);
    startError_.set(std::nullopt);

    // Any previous observer is removed first so a restart never registers two.
    if (appObserver_) workspace_.removeObserver(*appObserver_);
    appObserver_ = workspace_.addObserver(WorkspaceNotice::didActivateApplication,
                                          [alive, engine = this](const std::optional<RunningApplication>& app) {
                                              if (alive.expired()) return;
                                              engine->frontAppActivated(app ? app->bundleIdentifier : std::nullopt);
                                          });

    if (permissionTimer_) permissionTimer_->invalidate();
    permissionTimer_ = queue_.scheduleRepeatingTimer(permissionIntervalSeconds, [alive, engine = this] {
        if (alive.expired()) return;
        engine->refreshPermissions();
    });
    // Polling also runs while started, which is how a run that lost its last touchpad is noticed.
    watchPads();
}

void Engine::stop() {
    // stopInput() leaves the pad timer alone; stop() cancels it too, so no pad arrival restarts
    // the engine afterwards.
    stopInput();
    if (padTimer_) {
        padTimer_->invalidate();
        padTimer_.reset();
    }
}

void Engine::watchPads() {
    // At most one pad timer exists; a later call while one runs does nothing.
    if (padTimer_) return;
    std::weak_ptr<void> alive = alive_;
    padTimer_ = queue_.scheduleRepeatingTimer(padCheckIntervalSeconds, [alive, engine = this] {
        if (alive.expired()) return;
        engine->checkPads();
    });
}

// Touchpads come and go (a Bluetooth pad connects after login, a USB one is pulled out):
// the engine starts with the first and stops, saying so, without the last.
void Engine::checkPads() {
    // While stopped, only the no-devices error leads to a restart; any other start error is left
    // for refreshPermissions(). Example: pulling the last pad runs stopInput() and sets this text,
    // and a later check with a pad present calls start().
    const std::string none = MultitouchError::noDevices().description();
    if (!isRunning_.get()) {
        if (startError_.get() == none) start();
        return;
    }
    if (touches_->presentDevices() != 0L) return;
    std::weak_ptr<void> alive = alive_;
    stopInput();
    if (alive.expired()) return;  // an observer ended the engine
    startError_.set(none);
}

void Engine::stopInput() {
    // The start error and pad timer survive, so checkPads() can restart input later.
    touches_->stop();
    clicks_->stop();
    if (tickWork_) tickWork_->cancel();
    if (permissionTimer_) {
        permissionTimer_->invalidate();
        permissionTimer_.reset();
    }
    if (appObserver_) {
        workspace_.removeObserver(*appObserver_);
        appObserver_.reset();
    }
    isRunning_.set(false);
}

void Engine::refreshPermissions() {
    // arrived is true only on the change from untrusted to trusted, so an already-trusted engine
    // is not restarted on every tick.
    const bool trusted = Permissions::isAccessibilityTrusted();
    const bool arrived = trusted && !accessibilityTrusted_.get();
    std::weak_ptr<void> alive = alive_;
    accessibilityTrusted_.set(trusted);
    if (alive.expired()) return;  // an observer ended the engine
    // Input access is also what reading the touchpad takes: a start that failed without it
    // is tried again the moment it arrives.
    if (arrived && !isRunning_.get() && startError_.get()) start();
}

void Engine::frontAppActivated(std::optional<std::string> bundleIdentifier) {
    // An unchanged app skips rearm() and its rebuild of the bound set.
    if (bundleIdentifier == frontApp_.get()) return;
    frontApp_.set(std::move(bundleIdentifier));
    rearm();
}

// ---- The core's inputs on the main thread

void Engine::rearm() {
    // While recording, bound stays empty, so the touch source is told it is recording and the core
    // gets no bound set. Otherwise the set holds the gestures active for the cached front app.
    std::optional<Core::GestureSet> bound;
    if (!recorder_) {
        bound.emplace();
        for (const auto& [gesture, action] : config_.get().activeBindings(view(frontApp_.get())))
            bound->insert(gesture);
    }
    touches_->setBoundTaps(boundTapsOf(bound, config_.get().recognizer));
    core_->rearm(config_.get().recognizer, std::move(bound));
}

void Engine::scheduleTick(double deadline) {
    // An infinite deadline means the core needs no tick.
    if (!std::isfinite(deadline)) return;
    // Only one tick is pending at a time; a newer deadline replaces the older.
    if (tickWork_) tickWork_->cancel();
    double delay = deadline - core_->now();
    if (!(delay > 0)) delay = 0;  // past, or not a number
    // The delay is clamped to between 0 and maxTickDelaySeconds. A tick that arrives early still
    // passes the original deadline to the core.
    delay = std::min(delay, maxTickDelaySeconds);
    std::weak_ptr<void> alive = alive_;
    tickWork_ = queue_.asyncAfter(delay, [core = core_, alive, engine = this, deadline] {
        Core::Result result = core->tick(deadline);
        if (alive.expired()) return;
        engine->deliver(result.deadline, result.events, alive);
    });
}

void Engine::deliver(std::optional<double> deadline, const std::vector<GestureEvent>& events,
                     const std::weak_ptr<void>& alive) {
    // The tick is scheduled before any event fires, because firing can end the engine.
    if (deadline) scheduleTick(*deadline);
    for (const GestureEvent& event : events) {
        // A recording request or an observer may end the engine mid-way.
        if (alive.expired()) return;
        fire(event.gesture);
    }
}

// ---- Firing

void Engine::recordNextGesture(Recorder recorder) {
    // A new request replaces any earlier one unanswered, and rearm() switches the touch source to
    // recording.
    recorder_ = std::move(recorder);
    rearm();
}

void Engine::cancelRecording() {
    recorder_ = nullptr;
    rearm();
}

void Engine::fire(const Gesture& gesture) {
    if (recorder_) {
        // The recorder is moved out and cleared, and the engine rearmed, before it is called. That
        // way the callback can start another recording or run into normal bindings.
        Recorder request = std::move(recorder_);
        recorder_ = nullptr;
        rearm();
        request(gesture);
        return;
    }

    // The live front app is asked first; the cached one covers the case where none is reported.
    std::optional<std::string> front = frontmostBundleIdentifier(workspace_);
    if (!front) front = frontApp_.get();
    const AppConfig::Resolution resolution = config_.get().resolved(view(front));
    const auto found = resolution.find(gesture);
    if (found == resolution.end()) return;
    const ResolvedBinding& winner = found->second;

    // Example: a three-finger tap bound to a keystroke while a button is held polls until release
    // or until mouseUpMaxWaitSeconds pass, then runs anyway.
    if (waitsForMouseUp(winner.action) && ActionRunner::mouseButtonDown()) {
        const Date deadline = clock_.now() + std::chrono::duration<double>(mouseUpMaxWaitSeconds);
        waitForMouseUp(gesture, winner.action, winner.source, deadline);
        return;
    }
    run(gesture, winner.action, winner.source);
}

void Engine::waitForMouseUp(Gesture gesture, Action action, BindingSource source, Date deadline) {
    std::weak_ptr<void> alive = alive_;
    queue_.asyncAfter(mouseUpPollSeconds, [alive, engine = this, gesture = std::move(gesture),
                                           action = std::move(action), source = std::move(source), deadline] {
        if (alive.expired()) return;
        engine->runWhenMouseUp(gesture, action, source, deadline);
    });
}

void Engine::runWhenMouseUp(const Gesture& gesture, const Action& action, const BindingSource& source, Date deadline) {
    // Once the deadline passes, the action runs even with the button still down.
    if (ActionRunner::mouseButtonDown() && clock_.now() < deadline) {
        waitForMouseUp(gesture, action, source, deadline);
        return;
    }
    run(gesture, action, source);
}

void Engine::run(const Gesture& gesture, const Action& action, const BindingSource& source) {
    std::optional<std::string> error;
    // A failure that shows later lands on this run's record while it is still
    // the last one; a later gesture's record is not touched.
    auto record = std::make_shared<std::optional<Fired>>();
    std::weak_ptr<void> alive = alive_;
    auto failedLater = [this, alive, record](const ActionError& failure) {
        // A later gesture replaces lastFired_, so a late failure of this run no longer matches and
        // is ignored.
        if (alive.expired() || !*record || lastFired_.get() != *record) return;
        Fired fired = **record;
        fired.error = failure.description();
        lastFired_.set(fired);
    };
    try {
        runner_->run(action, failedLater);
    } catch (const ActionError& failure) {
        error = failure.description();
    }
    *record = Fired{gesture, action, sourceText(source), std::move(error), clock_.now()};
    lastFired_.set(**record);
}

}  // namespace velorin
