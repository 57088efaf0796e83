/*
 * Simulates script creation and execution. makeScript checks the failure point and the per-source
 * behaviour, records the source and returns a script that shares the state block. Executing the
 * script records its source again and writes a journal line. Behaviours are looked up at execution
 * as well, so a change made after creation still applies.
 */
#include "Platform/Sim/SimScripting.h"

namespace velorin::sim {

class SimScripting::SimScript : public Script {
public:
    SimScript(std::string source, std::shared_ptr<State> state)
        : source_(std::move(source)), state_(std::move(state)) {}

    std::optional<std::string> execute() override {
        std::lock_guard lock(state_->mutex);
        state_->executed.push_back(source_);
        auto it = state_->behaviours.find(source_);
        // A source with no behaviour set runs without error.
        auto error = it == state_->behaviours.end() ? std::nullopt : it->second.error;
        state_->journal.write((error ? "script error " : "script ") + source_);
        return error;
    }

private:
    std::string source_;
    std::shared_ptr<State> state_;
};

std::unique_ptr<Script> SimScripting::makeScript(const std::string& source) {
    // An injected failure returns null before the source is recorded as made; so does a behaviour
    // that says the script cannot be made.
    if (failures_.shouldFail(FailurePoint::scriptCreation)) return nullptr;
    std::lock_guard lock(state_->mutex);
    auto it = state_->behaviours.find(source);
    if (it != state_->behaviours.end() && !it->second.canBeMade) return nullptr;
    state_->made.push_back(source);
    return std::make_unique<SimScript>(source, state_);
}

void SimScripting::setBehaviour(const std::string& source, ScriptBehaviour behaviour) {
    std::lock_guard lock(state_->mutex);
    state_->behaviours[source] = std::move(behaviour);
}

std::vector<std::string> SimScripting::madeScripts() const {
    std::lock_guard lock(state_->mutex);
    return state_->made;
}

std::vector<std::string> SimScripting::executedScripts() const {
    std::lock_guard lock(state_->mutex);
    return state_->executed;
}

}  // namespace velorin::sim
