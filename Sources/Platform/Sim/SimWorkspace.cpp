/*
 * Simulates the workspace service over state guarded by one mutex. That state holds the running
 * applications, installed bundle identifiers and their paths, icons, refused URLs, and records of
 * opens, hides, activations and queries for tests to read. Effects go to the shared journal.
 * Observer notices are never delivered inline but posted to the main queue, so they arrive only
 * when the test drives it. Openings that report later failures keep their callbacks until
 * failStartedOpenings posts them.
 */
#include "Platform/Sim/SimWorkspace.h"

#include <algorithm>

namespace velorin::sim {

SimWorkspace::SimWorkspace(SimMainQueue& mainQueue, SimFailures& failures, SimJournal& journal)
    : mainQueue_(mainQueue), failures_(failures), journal_(journal) {}

std::vector<RunningApplication> SimWorkspace::runningApplications() {
    std::lock_guard lock(mutex_);
    return running_;
}

// Returns the first app marked active, and nothing when none is, for example after the front app
// was hidden.
std::optional<RunningApplication> SimWorkspace::frontmostApplication() {
    std::lock_guard lock(mutex_);
    for (const auto& app : running_) {
        if (app.isActive) return app;
    }
    return std::nullopt;
}

std::optional<std::string> SimWorkspace::urlForApplication(const std::string& bundleIdentifier) {
    std::lock_guard lock(mutex_);
    // The query is recorded even when the identifier is not installed.
    locationQueries_.push_back(bundleIdentifier);
    auto it = installed_.find(bundleIdentifier);
    if (it == installed_.end()) return std::nullopt;
    return it->second;
}

// Example: path /A.app, activates false, arguments -x and 1 give "openApplication /A.app inactive
// arguments -x 1".
void SimWorkspace::openApplication(const std::string& path, const OpenConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    openedApps_.push_back({path, configuration});
    std::string line = "openApplication " + path;
    if (!configuration.activates) line += " inactive";
    if (!configuration.arguments.empty()) {
        line += " arguments";
        for (const auto& argument : configuration.arguments) line += " " + argument;
    }
    journal_.write(std::move(line));
}

void SimWorkspace::openApplicationReporting(const std::string& path, const OpenConfiguration& configuration,
                                            std::function<void()> failedLater) {
    // Opening here always succeeds; the callback is only kept until the test calls
    // failStartedOpenings.
    openApplication(path, configuration);
    std::lock_guard lock(mutex_);
    if (failedLater) pendingFailures_.push_back(std::move(failedLater));
}

bool SimWorkspace::open(const std::string& url) {
    // The failure point is checked before taking the lock, on every call.
    const bool failed = failures_.shouldFail(FailurePoint::openURL);
    std::lock_guard lock(mutex_);
    if (failed || refused_.count(url)) {
        // Refused URLs are journalled but not added to openedURLs_.
        journal_.write("open refused " + url);
        return false;
    }
    openedURLs_.push_back(url);
    journal_.write("open " + url);
    return true;
}

bool SimWorkspace::openReporting(const std::string& url, std::function<void()> failedLater) {
    // A refused URL returns false and keeps no callback.
    if (!open(url)) return false;
    std::lock_guard lock(mutex_);
    if (failedLater) pendingFailures_.push_back(std::move(failedLater));
    return true;
}

// Takes the callbacks out under the lock and posts each one to the main queue in registration
// order. Openings reported after this call wait for the next one.
void SimWorkspace::failStartedOpenings() {
    std::vector<std::function<void()>> failures;
    {
        std::lock_guard lock(mutex_);
        failures.swap(pendingFailures_);
    }
    for (auto& f : failures) mainQueue_.async(std::move(f));
}

// Hiding also clears the active flag but, unlike activate, sends no notice. An unknown process
// identifier returns false with nothing recorded.
bool SimWorkspace::hide(std::int32_t processIdentifier) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(running_.begin(), running_.end(),
                           [&](const RunningApplication& a) { return a.processIdentifier == processIdentifier; });
    if (it == running_.end()) return false;
    it->isHidden = true;
    it->isActive = false;
    hidden_.push_back(processIdentifier);
    journal_.write("hide " + std::to_string(processIdentifier));
    return true;
}

bool SimWorkspace::activate(std::int32_t processIdentifier) {
    std::optional<RunningApplication> app;
    {
        std::lock_guard lock(mutex_);
        // An unknown process identifier returns false with nothing recorded or journalled.
        if (!appLocked(processIdentifier)) return false;
        activated_.push_back(processIdentifier);
        journal_.write("activate " + std::to_string(processIdentifier));
        activateLocked(processIdentifier);
        // The notice carries a copy of the app after activation, taken under the lock and posted
        // after the lock is released.
        app = appLocked(processIdentifier);
    }
    sendNotice(WorkspaceNotice::didActivateApplication, app);
    return true;
}

std::optional<Icon> SimWorkspace::iconForFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    iconQueries_.push_back(path);
    auto it = icons_.find(path);
    if (it == icons_.end()) return std::nullopt;
    return it->second;
}

ObserverToken SimWorkspace::addObserver(WorkspaceNotice notice, Observer observer) {
    std::lock_guard lock(mutex_);
    // Tokens only increase, so a removed token is not handed out again by this object.
    const ObserverToken token = nextToken_++;
    // Observers are held by shared_ptr so a posted notice can call them after copying them out of
    // the map and releasing the lock.
    observers_.emplace(token, std::make_pair(notice, std::make_shared<Observer>(std::move(observer))));
    return token;
}

void SimWorkspace::removeObserver(ObserverToken token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void SimWorkspace::addRunningApp(RunningApplication app, bool notify) {
    {
        std::lock_guard lock(mutex_);
        // Replaces any app with the same process identifier, so adding it twice leaves one entry
        // at the end of the list.
        std::erase_if(running_,
                      [&](const RunningApplication& a) { return a.processIdentifier == app.processIdentifier; });
        running_.push_back(app);
        // An app added active becomes the only active one; one added inactive leaves the current
        // front app alone.
        if (app.isActive) activateLocked(app.processIdentifier);
    }
    if (notify) sendNotice(WorkspaceNotice::didLaunchApplication, app);
}

void SimWorkspace::removeRunningApp(std::int32_t processIdentifier, bool notify) {
    std::optional<RunningApplication> app;
    {
        std::lock_guard lock(mutex_);
        app = appLocked(processIdentifier);
        // An unknown process identifier sends no notice, even when asked to.
        if (!app) return;
        std::erase_if(running_, [&](const RunningApplication& a) { return a.processIdentifier == processIdentifier; });
    }
    if (notify) sendNotice(WorkspaceNotice::didTerminateApplication, app);
}

void SimWorkspace::setFrontApp(std::optional<std::int32_t> processIdentifier, bool notify) {
    std::optional<RunningApplication> app;
    {
        std::lock_guard lock(mutex_);
        // nullopt, or an identifier not running, leaves no app active, and the notice then carries
        // nullopt.
        activateLocked(processIdentifier);
        if (processIdentifier) app = appLocked(*processIdentifier);
    }
    if (notify) sendNotice(WorkspaceNotice::didActivateApplication, app);
}

void SimWorkspace::sendNotice(WorkspaceNotice notice, std::optional<RunningApplication> app) {
    // Observers are matched when the posted block runs, not when it is posted, so one added before
    // the queue is driven still hears this notice.
    mainQueue_.async([this, notice, app = std::move(app)] {
        std::vector<std::pair<ObserverToken, std::shared_ptr<Observer>>> told;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [token, entry] : observers_) {
                if (entry.first == notice) told.emplace_back(token, entry.second);
            }
        }
        for (const auto& [token, observer] : told) {
            // An observer removed by an earlier one hears nothing more.
            {
                std::lock_guard lock(mutex_);
                if (!observers_.count(token)) continue;
            }
            (*observer)(app);
        }
    });
}

void SimWorkspace::installApp(const std::string& bundleIdentifier, const std::string& path) {
    std::lock_guard lock(mutex_);
    installed_[bundleIdentifier] = path;
}

std::vector<std::string> SimWorkspace::installedApplications() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& [id, path] : installed_) {
        // Unlisted identifiers remain installed, so urlForApplication still finds them; they are
        // only left out of this list.
        if (!unlisted_.contains(id)) ids.push_back(id);
    }
    return ids;
}

std::string SimWorkspace::applicationsFolder() {
    std::lock_guard lock(mutex_);
    return applicationsFolder_;
}

void SimWorkspace::setUnlisted(const std::string& bundleIdentifier, bool unlisted) {
    std::lock_guard lock(mutex_);
    if (unlisted) {
        unlisted_.insert(bundleIdentifier);
    } else {
        unlisted_.erase(bundleIdentifier);
    }
}

void SimWorkspace::setApplicationsFolder(std::string path) {
    std::lock_guard lock(mutex_);
    applicationsFolder_ = std::move(path);
}

void SimWorkspace::uninstallApp(const std::string& bundleIdentifier) {
    std::lock_guard lock(mutex_);
    installed_.erase(bundleIdentifier);
}

void SimWorkspace::setIcon(const std::string& path, Icon icon) {
    std::lock_guard lock(mutex_);
    icons_[path] = std::move(icon);
}

void SimWorkspace::refuseURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    refused_.insert(url);
}

std::vector<OpenedApplication> SimWorkspace::openedApplications() const {
    std::lock_guard lock(mutex_);
    return openedApps_;
}

std::vector<std::string> SimWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return openedURLs_;
}

std::vector<std::int32_t> SimWorkspace::hiddenApps() const {
    std::lock_guard lock(mutex_);
    return hidden_;
}

std::vector<std::int32_t> SimWorkspace::activatedApps() const {
    std::lock_guard lock(mutex_);
    return activated_;
}

std::vector<std::string> SimWorkspace::locationQueries() const {
    std::lock_guard lock(mutex_);
    return locationQueries_;
}

std::vector<std::string> SimWorkspace::iconQueries() const {
    std::lock_guard lock(mutex_);
    return iconQueries_;
}

std::size_t SimWorkspace::observerCount() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

// Clears only the call records; running and installed apps, icons, refused URLs, observers and
// pending failure callbacks stay.
void SimWorkspace::clearRecords() {
    std::lock_guard lock(mutex_);
    openedApps_.clear();
    openedURLs_.clear();
    hidden_.clear();
    activated_.clear();
    locationQueries_.clear();
    iconQueries_.clear();
}

// Caller holds mutex_. The named app becomes active and unhidden and every other app inactive;
// nullopt or an unknown identifier leaves none active.
void SimWorkspace::activateLocked(std::optional<std::int32_t> processIdentifier) {
    for (auto& app : running_) {
        const bool front = processIdentifier && app.processIdentifier == *processIdentifier;
        app.isActive = front;
        if (front) app.isHidden = false;
    }
}

// Caller holds mutex_; returns a copy of the first app with that identifier.
std::optional<RunningApplication> SimWorkspace::appLocked(std::int32_t processIdentifier) const {
    for (const auto& app : running_) {
        if (app.processIdentifier == processIdentifier) return app;
    }
    return std::nullopt;
}

}  // namespace velorin::sim
