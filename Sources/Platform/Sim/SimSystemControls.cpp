/*
 * Carries out simulated dark mode, display sleep and screen saver commands through one path. That
 * path reads the test-set behaviour for the command and reports success, an immediate failure, or
 * a failure delivered later on the main queue. Every outcome is written both to performed_ and to
 * the shared journal. lockSession only reports, and journals, whether locking is available.
 */
#include "Platform/Sim/SimSystemControls.h"

namespace velorin::sim {

std::optional<std::string> SimSystemControls::perform(Command command, const char* name, LateFailure failedLater) {
    Behaviour behaviour;
    {
        std::lock_guard lock(mutex_);
        if (auto it = behaviours_.find(command); it != behaviours_.end()) behaviour = it->second;
        // Dark mode flips only when no failure is set, so a failure reported later also leaves it
        // unchanged.
        if (!behaviour.failure && command == Command::darkMode) dark_ = !dark_;
    }
    const std::string line = std::string("system ") + name;
    if (!behaviour.failure) {
        write(line);
        return std::nullopt;
    }
    if (!behaviour.later) {
        write(line + " failed " + *behaviour.failure);
        return behaviour.failure;
    }
    // A late failure returns success now; the callback runs only when the main queue is next
    // driven, and nothing is delivered if no callback was given.
    write(line + " fails later " + *behaviour.failure);
    if (failedLater) queue_.async([failedLater, what = *behaviour.failure] { failedLater(what); });
    return std::nullopt;
}

std::optional<std::string> SimSystemControls::toggleDarkMode(LateFailure failedLater) {
    return perform(Command::darkMode, "darkMode", std::move(failedLater));
}

std::optional<std::string> SimSystemControls::sleepDisplay(LateFailure failedLater) {
    return perform(Command::sleepDisplay, "sleepDisplay", std::move(failedLater));
}

std::optional<std::string> SimSystemControls::startScreenSaver(LateFailure failedLater) {
    return perform(Command::screenSaver, "screenSaver", std::move(failedLater));
}

bool SimSystemControls::lockSession() {
    bool available = false;
    {
        std::lock_guard lock(mutex_);
        available = lockAvailable_;
    }
    // An unavailable lock is still journalled, with "unavailable" appended, and returns false.
    write(available ? "system lockSession" : "system lockSession unavailable");
    return available;
}

void SimSystemControls::setBehaviour(Command command, Behaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviours_[command] = std::move(behaviour);
}

void SimSystemControls::setLockAvailable(bool available) {
    std::lock_guard lock(mutex_);
    lockAvailable_ = available;
}

void SimSystemControls::write(const std::string& line) {
    {
        std::lock_guard lock(mutex_);
        performed_.push_back(line);
    }
    journal_.write(line);
}

std::vector<std::string> SimSystemControls::performed() const {
    std::lock_guard lock(mutex_);
    return performed_;
}

bool SimSystemControls::darkMode() const {
    std::lock_guard lock(mutex_);
    return dark_;
}

}  // namespace velorin::sim
