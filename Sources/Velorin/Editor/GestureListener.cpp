/*
 * Runs one engine recording at a time for its owner, numbering each request in a shared counter so
 * that only the answer to the latest request reaches its handler.
 */
#include "Velorin/Editor/GestureListener.h"

#include "Engine/Engine.h"

namespace velorin {

GestureListener::GestureListener(Engine& engine) : engine_(engine) {}

GestureListener::~GestureListener() { stop(); }

void GestureListener::listen(Caught caught) {
    // A late answer checks the weak pointer before it touches `this`, so it does nothing once the
    // listener is gone, and it checks its number against the latest one.
    const int request = ++*generation_;
    std::weak_ptr<int> weak = generation_;
    listening_ = true;
    engine_.recordNextGesture([this, weak, request, caught = std::move(caught)](const Gesture& gesture) {
        auto generation = weak.lock();
        if (!generation || *generation != request) return;
        listening_ = false;
        caught(gesture);
    });
}

void GestureListener::stop() {
    // Bumping the number drops any answer still on its way.
    ++*generation_;
    if (listening_) engine_.cancelRecording();
    listening_ = false;
}

std::optional<std::string> GestureListener::noPadText(bool engineRunning,
                                                      const std::optional<std::string>& startError) {
    if (engineRunning || !startError) return std::nullopt;
    return "No touchpad is being read: " + *startError;
}

std::optional<std::string> GestureListener::noPadText(const Engine& engine) {
    return noPadText(engine.isRunning().get(), engine.startError().get());
}

}  // namespace velorin
