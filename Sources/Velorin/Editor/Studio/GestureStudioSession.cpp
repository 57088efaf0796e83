/*
 * Keeps one studio session's state between its widget and the app model. A caught gesture comes in
 * through the listener's callback, and picks come in through the setters. A save writes the
 * configuration built by `GestureStudioRules` into the model. Every step that changes what is
 * shown ends in `notify`, which calls the widget's `changed_` hook. Delayed steps run on the main
 * queue through `after`. Each one holds only a weak reference to `alive_`, so once the session is
 * destroyed its pending steps do nothing.
 */
#include "Velorin/Editor/Studio/GestureStudioSession.h"

#include "Platform/MainQueue.h"
#include "Platform/Platform.h"
#include "Support/Uuid.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Editor/Studio/GestureStudioRules.h"

namespace velorin {

// `alive_` is the one strong owner of a pointer to this session. Delayed steps keep weak copies of
// it, and those copies expire when the session is destroyed.
GestureStudioSession::GestureStudioSession(AppModel& model, std::optional<std::string> packID,
                                           std::function<void()> done)
    : model_(model),
      done_(std::move(done)),
      listener_(model.engine()),
      target_(std::move(packID)),
      action_(GestureStudioRules::startingAction()),
      alive_(std::make_shared<GestureStudioSession*>(this)) {}

GestureStudioSession::~GestureStudioSession() {
    // Pending delays are cancelled first. Listening then stops, so no gesture callback reaches a
    // session being torn down.
    for (auto* work : {&unbumpWork_, &chosenWork_, &doneWork_}) {
        if (*work) (*work)->cancel();
    }
    listener_.stop();
}

bool GestureStudioSession::ready() const { return GestureStudioRules::ready(action_); }

std::string GestureStudioSession::targetName() const {
    return GestureStudioRules::targetName(model_.config(), target_);
}

std::optional<std::string> GestureStudioSession::clash() const {
    return GestureStudioRules::clash(model_.config(), target_, gesture_, made_);
}

void GestureStudioSession::listen() {
    // Any earlier listening and any caught gesture are dropped, so the studio always starts from
    // an empty pad.
    stop();
    gesture_.reset();
    if (saved_ || windowHidden_) {
        // Nothing is caught behind a hidden window; showing it listens again.
        notify();
        return;
    }
    // The callback captures `this`. That is only sound because the destructor stops `listener_`
    // before the session goes away.
    listener_.listen([this](const Gesture& gesture) { caught(gesture); });
    notify();
}

void GestureStudioSession::stop() { listener_.stop(); }

void GestureStudioSession::close() {
    stop();
    if (done_) done_();
}

void GestureStudioSession::caught(const Gesture& gesture) {
    if (!GestureStudioRules::takes(gesture)) {
        // A refused gesture is not kept; listening simply starts again.
        listen();
        return;
    }
    gesture_ = gesture;
    // `splashes_` rises on each accepted gesture and on each save. The widget can compare it with
    // its last value to play a splash once per event.
    ++splashes_;
    playHaptic(HapticPattern::alignment);
    notify();
}

void GestureStudioSession::setAction(Action action) {
    if (action == action_) return;
    action_ = std::move(action);
    notify();
}

void GestureStudioSession::actionChosen() {
    if (chosenWork_) chosenWork_->cancel();
    // A second pick within the delay restarts it, so the popover closes 0.35 s after the last
    // pick.
    chosenWork_ = after(GestureStudioRules::actionChosenDelaySeconds, &GestureStudioSession::closeActionPopover);
}

void GestureStudioSession::closeActionPopover() {
    choosingAction_ = false;
    nudgeSave();
    notify();
}

void GestureStudioSession::setChoosingAction(bool open) {
    if (open == choosingAction_) return;
    choosingAction_ = open;
    // Opening one popover closes the other, so at most one is open at a time. The target setter
    // below mirrors this.
    if (open) choosingTarget_ = false;
    notify();
}

void GestureStudioSession::setChoosingTarget(bool open) {
    if (open == choosingTarget_) return;
    choosingTarget_ = open;
    if (open) choosingAction_ = false;
    notify();
}

void GestureStudioSession::chooseTarget(std::optional<std::string> packID) {
    target_ = std::move(packID);
    choosingTarget_ = false;
    nudgeSave();
    notify();
}

void GestureStudioSession::nudgeSave() {
    // The new `after` call replaces any pending unbump. For example, nudges at 0 s and 0.1 s keep
    // the button swollen until 0.32 s.
    bump_ = true;
    // A nudge while the button is still swollen keeps it so a little longer.
    if (unbumpWork_) unbumpWork_->cancel();
    unbumpWork_ = after(GestureStudioRules::unbumpDelaySeconds, &GestureStudioSession::unbump);
}

void GestureStudioSession::unbump() {
    bump_ = false;
    notify();
}

void GestureStudioSession::save() {
    // A save with no gesture, or a second save, does nothing. This keeps a double press from
    // adding the shortcut twice.
    if (!gesture_ || saved_) return;
    if (!ready()) {
        setChoosingAction(true);
        return;
    }
    // `made_` is set before the configuration is stored, so `clash()` already leaves the new
    // shortcut out on the next read.
    made_ = Uuid::generate();
    model_.setConfig(GestureStudioRules::saving(model_.config(), target_, *gesture_, action_, *made_));
    playHaptic(HapticPattern::alignment);
    ++splashes_;
    saved_ = true;
    choosingAction_ = false;
    choosingTarget_ = false;
    // The studio closes itself through `done_` 0.95 s later, unless the session is destroyed
    // first.
    doneWork_ = after(GestureStudioRules::closeAfterSaveSeconds, &GestureStudioSession::finish);
    notify();
}

void GestureStudioSession::finish() {
    if (done_) done_();
}

void GestureStudioSession::windowHidden() {
    windowHidden_ = true;
    // Hiding while not listening changes nothing on screen, so no redraw is requested.
    if (listener_.isListening()) {
        stop();
        notify();
    }
}

void GestureStudioSession::windowShown() {
    if (!windowHidden_) return;
    windowHidden_ = false;
    // Showing the window listens again only if nothing has been caught or saved yet, and no
    // listener is already running.
    if (!gesture_ && !saved_ && !listener_.isListening()) listen();
}

std::shared_ptr<WorkItem> GestureStudioSession::after(double seconds, void (GestureStudioSession::*step)()) {
    std::weak_ptr<GestureStudioSession*> weak = alive_;
    return platform::current().mainQueue().asyncAfter(seconds, [weak, step] {
        // `lock` fails once `alive_` is destroyed with the session, and then the step is skipped.
        if (auto session = weak.lock()) ((*session)->*step)();
    });
}

void GestureStudioSession::notify() {
    if (changed_) changed_();
}

}  // namespace velorin
