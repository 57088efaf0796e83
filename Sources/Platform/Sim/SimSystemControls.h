#pragma once
// Simulated system commands: each is carried out and written to the journal,
// unless the test says it fails, at once or later (on the next turn of the
// main queue), or that there is nothing to lock the session with.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Sim/SimJournal.h"
#include "Platform/Sim/SimMainQueue.h"
#include "Platform/SystemControls.h"

namespace velorin::sim {

class SimSystemControls : public SystemControls {
public:
    enum class Command { darkMode, sleepDisplay, screenSaver };
    struct Behaviour {
        std::optional<std::string> failure;  // what fails
        bool later = false;                  // told after the call returned
    };

    SimSystemControls(SimMainQueue& queue, SimJournal& journal) : queue_(queue), journal_(journal) {}

    std::optional<std::string> toggleDarkMode(LateFailure failedLater) override;
    std::optional<std::string> sleepDisplay(LateFailure failedLater) override;
    std::optional<std::string> startScreenSaver(LateFailure failedLater) override;
    bool lockSession() override;

    // The test side.
    void setBehaviour(Command command, Behaviour behaviour);
    void setLockAvailable(bool available);
    bool darkMode() const;
    // The journal's lines of these commands, in order.
    std::vector<std::string> performed() const;

private:
    std::optional<std::string> perform(Command command, const char* name, LateFailure failedLater);
    void write(const std::string& line);

    SimMainQueue& queue_;
    SimJournal& journal_;
    mutable std::mutex mutex_;
    std::map<Command, Behaviour> behaviours_;
    bool lockAvailable_ = true;
    bool dark_ = false;
    std::vector<std::string> performed_;
};

}  // namespace velorin::sim
