/*
 * Builds every simulated service and hands each one the shared failures, journal, clock or main
 * queue it needs. The resulting Platform is installed as the current one for this object's
 * lifetime through a ScopedPlatform. The Platform owns the services, and the raw pointers kept
 * beside them give tests typed access.
 */
#include "Platform/Sim/SimPlatform.h"

namespace velorin::sim {
namespace {

// Returns ownership to the caller and leaves a raw pointer to the same service in keep.
template <typename T, typename... Args>
std::unique_ptr<T> make(T*& keep, Args&&... args) {
    auto service = std::make_unique<T>(std::forward<Args>(args)...);
    keep = service.get();
    return service;
}

}  // namespace

SimPlatform::SimPlatform() : SimPlatform(nullptr) {}

SimPlatform::SimPlatform(std::unique_ptr<EventSystem> eventSystem)
    : failures_(std::make_unique<SimFailures>()), journal_(std::make_unique<SimJournal>()) {
    // Refuse before building anything when the slot is taken.
    if (platform::isInstalled()) throw std::logic_error("A platform is already installed");
    Platform::Services services;
    services.clock = make(clock_);
    // Order matters: each service takes a reference to one built earlier, so the clock comes
    // before the main queue and the queue before the workspace and system controls.
    services.mainQueue = make(mainQueue_, *clock_);
    services.workspace = make(workspace_, *mainQueue_, *failures_, *journal_);
    // When a real event system is passed, eventSystem_ stays null.
    services.eventSystem = eventSystem ? std::move(eventSystem) : make(eventSystem_, *failures_, *journal_);
    services.accessibility = make(accessibility_, *failures_, *journal_);
    services.screens = make(screens_);
    services.processes = make(processes_, *failures_, *journal_);
    services.scripting = make(scripting_, *failures_, *journal_);
    services.systemControls = make(systemControls_, *mainQueue_, *journal_);
    services.defaults = make(defaults_, *journal_);
    services.loginItems = make(loginItems_, *journal_);
    services.bundle = make(bundle_);
    services.fileManager = make(fileManager_);
    services.haptics = make(haptics_, *journal_);
    services.displaySettings = make(displaySettings_);
    services.pasteboard = make(pasteboard_, *journal_);
    scoped_ = std::make_unique<platform::ScopedPlatform>(std::make_unique<Platform>(std::move(services)));
}

SimPlatform::~SimPlatform() = default;

}  // namespace velorin::sim
