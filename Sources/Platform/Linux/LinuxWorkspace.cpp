/*
 * Answers workspace questions from a window system: which apps run, which is in front, which are
 * installed. It also opens apps, files and addresses. Running apps come from client windows
 * grouped by process id, named through installed desktop entries, the window class or the title.
 * Window-system changes drive the observers: a client-list change compares the running set with
 * the last one seen to report launches and terminations, and ends startup feedback for apps whose
 * window appeared. Any other change reports the front app. Opening a desktop entry activates an
 * app that already has a window, else starts it over D-Bus or by its command, with startup
 * feedback that ends on a matching window, a failure, a timeout or destruction.
 */
#include "Platform/Linux/LinuxWorkspace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <QUrl>

#include "Platform/Linux/Apps/AppIdentity.h"
#include "Platform/Linux/Apps/IconTheme.h"
#include "Platform/Linux/Apps/StartupNotification.h"
#include "Platform/Linux/Logging.h"
#include "Platform/Linux/QtServices.h"
#include "Platform/Linux/Translations.h"
#include "Platform/Linux/X11/X11WindowSystem.h"

namespace velorin::linux_platform {
namespace fs = std::filesystem;

LinuxWorkspace::LinuxWorkspace(std::shared_ptr<WindowSystem> windows, Processes& processes,
                               std::optional<std::string> permissionsPage, std::vector<std::string> applicationFolders,
                               std::shared_ptr<MainQueue> queue)
    : desktop_(std::move(windows)),
      processes_(processes),
      permissionsPage_(std::move(permissionsPage)),
      folders_(std::move(applicationFolders)),
      catalog_(folders_),
      queue_(queue ? std::move(queue) : std::make_shared<QtMainQueue>()) {
    // The handler captures this; the destructor clears it.
    desktop_->setChangeHandler([this](WindowSystem::Change change) { changed(change); });
    // This first snapshot means the first client-list change reports only apps started afterwards;
    // with no connection known_ starts empty, and every app seen later counts as launched.
    if (desktop_->isConnected()) {
        for (const auto& app : runningApplications()) known_[app.processIdentifier] = app;
    }
}

// Wraps an X11 desktop in a window system and otherwise builds the workspace as above.
LinuxWorkspace::LinuxWorkspace(std::shared_ptr<X11Desktop> desktop, Processes& processes,
                               std::optional<std::string> permissionsPage, std::vector<std::string> applicationFolders,
                               std::shared_ptr<MainQueue> queue)
    : LinuxWorkspace(std::make_shared<X11WindowSystem>(std::move(desktop)), processes, std::move(permissionsPage),
                     std::move(applicationFolders), std::move(queue)) {}

LinuxWorkspace::~LinuxWorkspace() {
    // Cleared first so the window system can no longer call into a workspace being torn down.
    desktop_->setChangeHandler({});
    // Feedback we began ends with us rather than at the desktop's own timeout.
    while (!startups_.empty()) endStartup(startups_.front().id);
}

// Naming falls through three sources in order. An installed entry matching the window's class or
// instance gives the identifier and its translated name, or the class when that name is empty.
// Else the class gives the name, and a known identifier for it or the class itself as identifier.
// Else the title gives the name and there is no identifier. Only the active window logs which case
// applied.
RunningApplication LinuxWorkspace::applicationOf(const DesktopWindow& window, bool active) {
    RunningApplication app;
    app.processIdentifier = window.pid;
    app.isActive = active;
    app.isHidden = window.hidden;
    const auto installed = entries();
    if (const DesktopEntry* e = entryForWindowClass(*installed, window.windowClass, window.instance)) {
        app.bundleIdentifier = bundleIdentifier(*e);
        const std::string name = translatedName(*e, messagesLocale());
        app.localizedName = name.empty() ? window.windowClass : name;
        if (active) qCDebug(logWorkspace) << "front window's app is the entry" << e->path.c_str();
    } else if (!window.windowClass.empty()) {
        app.bundleIdentifier = knownBundleIdentifier(window.windowClass).value_or(window.windowClass);
        app.localizedName = window.windowClass;
        if (active) {
            qCDebug(logWorkspace) << "no desktop entry for the front window's class" << window.windowClass.c_str()
                                  << "(instance" << window.instance.c_str() << "); named by its class";
        }
    } else if (!window.title.empty()) {
        app.localizedName = window.title;
        if (active) qCDebug(logWorkspace) << "the front window has no class: no app identifier, named by its title";
    } else if (active) {
        qCDebug(logWorkspace) << "the front window has neither class nor title: no app identifier";
    }
    return app;
}

// Windows with pid 0 are skipped, since they can't be tied to a process. The first window of a pid
// decides the app's name and identifier, and later windows only narrow isHidden. Example: pid 42
// with one hidden and one shown window gives isHidden false.
std::vector<RunningApplication> LinuxWorkspace::runningApplications() {
    const auto active = desktop_->activeWindow();
    std::vector<RunningApplication> apps;
    std::map<std::int32_t, std::size_t> byPid;
    for (const auto& w : desktop_->clientWindows()) {
        if (w.pid == 0) continue;
        const bool isActive = active && active->pid == w.pid;
        auto it = byPid.find(w.pid);
        if (it == byPid.end()) {
            byPid[w.pid] = apps.size();
            apps.push_back(applicationOf(w, isActive));
        } else {
            // An app is hidden only when every one of its windows is.
            apps[it->second].isHidden = apps[it->second].isHidden && w.hidden;
        }
    }
    return apps;
}

std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() {
    const auto active = desktop_->activeWindow();
    if (!active) {
        qCDebug(logWorkspace) << "no front app:"
                              << (desktop_->isConnected() ? "the window system names no active window"
                                                          : "no connection to the window system");
        return std::nullopt;
    }
    auto app = applicationOf(*active, true);
    qCDebug(logWorkspace) << "front app" << app.bundleIdentifier.value_or("(none)").c_str() << "pid"
                          << app.processIdentifier << "window" << active->id;
    return app;
}

// The app's location is the path of its desktop entry; nullopt when no installed entry has that
// identifier.
std::optional<std::string> LinuxWorkspace::urlForApplication(const std::string& bundleIdentifierText) {
    const auto installed = entries();
    if (const DesktopEntry* e = entryForBundleIdentifier(*installed, bundleIdentifierText)) return e->path;
    return std::nullopt;
}

// Hidden and deleted entries are left out, and when several entries share an identifier only the
// first in catalog order counts.
std::vector<std::string> LinuxWorkspace::installedApplications() {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    const auto installed = entries();
    for (const auto& entry : *installed) {
        if (entry.hidden || entry.deleted) continue;
        auto id = bundleIdentifier(entry);
        if (seen.insert(id).second) ids.push_back(std::move(id));
    }
    return ids;
}

// Folders are tried from last to first and the first existing directory wins; with none, HOME,
// else the root.
std::string LinuxWorkspace::applicationsFolder() {
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
        std::error_code ec;
        if (fs::is_directory(*it, ec)) return *it;
    }
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}

// Returns the startup id to hand to the child, or nullopt when an activating launch has no startup
// context; launches_ makes each id distinct within this process.
std::optional<std::string> LinuxWorkspace::beginStartup(const DesktopEntry* entry, const std::string& program,
                                                        bool activates) {
    // In the background, a startup time of 0 asks the window manager (and the
    // toolkits that read it) not to give the app's first window the focus.
    if (!activates) return startupId(++launches_, 0);
    const auto context = desktop_->startupContext();
    if (!context) return std::nullopt;
    std::string id = startupId(++launches_, context->serverTime);
    // Feedback only for an app known to end it: shown for one that never
    // does, it would last until the timeout.
    if (!entry || !entry->startupNotify) return id;
    StartupFields fields{
        {"ID", id}, {"NAME", translatedName(*entry, messagesLocale())}, {"SCREEN", std::to_string(context->screen)}};
    if (!program.empty()) fields.emplace_back("BIN", fs::path(program).filename().string());
    if (!entry->icon.empty()) fields.emplace_back("ICON", entry->icon);
    if (context->desktop) fields.emplace_back("DESKTOP", std::to_string(*context->desktop));
    if (!entry->startupWMClass.empty()) fields.emplace_back("WMCLASS", entry->startupWMClass);
    fields.emplace_back("APPLICATION_ID", entry->path);
    // When the new message can't be broadcast, the id is still used but nothing is tracked, so no
    // remove message follows later.
    if (!desktop_->broadcastStartupMessage(startupMessage("new", fields))) return id;
    Startup startup{id, entry->startupWMClass, {}, {}};
    // The windows present now are recorded, so only a window that appears afterwards can end this
    // startup.
    for (const auto& w : desktop_->clientWindows()) startup.windowsBefore.insert(w.id);
    // The timer captures this; the destructor ends every pending startup, and ending one cancels
    // its timer.
    startup.timeout = queue_->asyncAfter(startupTimeoutSeconds, [this, id] { endStartup(id); });
    startups_.push_back(std::move(startup));
    return id;
}

// Unknown ids are ignored, so the timer, a new window and a failed launch may each try to end the
// same startup. The timer is cancelled before the entry goes, then the remove message is sent and
// its result ignored.
void LinuxWorkspace::endStartup(const std::string& id) {
    const auto it = std::find_if(startups_.begin(), startups_.end(), [&](const Startup& s) { return s.id == id; });
    if (it == startups_.end()) return;
    if (it->timeout) it->timeout->cancel();
    startups_.erase(it);
    (void)desktop_->broadcastStartupMessage(startupMessage("remove", {{"ID", id}}));
}

// A startup ends when a window absent at its start carries its startup id, or has a class or
// instance equal to the entry's StartupWMClass. Ids are gathered first and ended after the loops,
// since endStartup erases from startups_.
void LinuxWorkspace::endStartupsOfNewWindows() {
    if (startups_.empty()) return;
    std::vector<std::string> ended;
    const auto windows = desktop_->clientWindows();
    for (const auto& startup : startups_) {
        for (const auto& w : windows) {
            if (startup.windowsBefore.count(w.id)) continue;
            const bool itsClass = !startup.windowClass.empty() &&
                                  (w.windowClass == startup.windowClass || w.instance == startup.windowClass);
            if (w.startupId == startup.id || itsClass) {
                ended.push_back(startup.id);
                break;
            }
        }
    }
    for (const auto& id : ended) endStartup(id);
}

void LinuxWorkspace::openApplication(const std::string& path, const OpenConfiguration& configuration) {
    openApplicationReporting(path, configuration, {});
}

// The startup id reaches the child through DESKTOP_STARTUP_ID, the variable the
// startup-notification protocol uses.
bool LinuxWorkspace::startLaunch(const EntryLaunch& launch, const std::optional<std::string>& startupId) {
    LaunchOptions options;
    options.workingDirectory = launch.workingDirectory;
    if (startupId) options.environment.push_back({"DESKTOP_STARTUP_ID", *startupId});
    return processes_.launch(launch.program, launch.arguments, options);
}

// Made on first use and kept for later calls.
ApplicationBus& LinuxWorkspace::applicationBus() {
    if (!bus_) bus_ = sessionApplicationBus();
    return *bus_;
}

// Failures found now are queued through fail, and a late D-Bus failure calls failedLater from the
// bus callback; success reports nothing. Showing the desktop and the screen saver never report
// failure.
void LinuxWorkspace::openApplicationReporting(const std::string& path, const OpenConfiguration& configuration,
                                              std::function<void()> failedLater) {
    // failedLater is posted to the main queue rather than called, so the caller sees it only after
    // this call returns.
    auto fail = [&] {
        if (failedLater) queue_->async(failedLater);
    };
    switch (specialApplication(path)) {
        case SpecialApplication::showDesktop:
            desktop_->toggleShowingDesktop();
            return;
        case SpecialApplication::screenSaver:
            (void)processes_.start("xdg-screensaver", {"activate"});
            return;
        case SpecialApplication::none:
            break;
    }
    if (fs::path(path).extension() == ".desktop") {
        const auto entry = readDesktopEntry(path, folders_);
        if (!entry) {
            qCDebug(logWorkspace) << "can't open" << path.c_str() << "- not a readable desktop entry";
            return fail();
        }
        // Opening an app that runs brings it forward; starting it again would
        // open a second window or instance.
        if (auto window = topmostWindowOf(bundleIdentifier(*entry))) {
            if (configuration.activates) desktop_->activate(*window);
            return;
        }
        const auto launch = entryLaunch(*entry, configuration.arguments);
        // A D-Bus activatable entry is asked over the bus first, with its command, if any, kept as
        // the fallback.
        const auto busName = entry->dbusActivatable ? applicationBusName(entry->id) : std::nullopt;
        if (!busName && !launch) {
            qCDebug(logWorkspace) << "can't open" << path.c_str() << "- no command to run and not D-Bus activatable";
            return fail();
        }
        // Feedback begins before either path, and each failure below ends it.
        const auto id = beginStartup(&*entry, launch ? launch->program : std::string(), configuration.activates);
        if (!busName) {
            if (startLaunch(*launch, id)) return;
            qCDebug(logWorkspace) << "can't open" << path.c_str() << "- its command" << launch->program.c_str()
                                  << "didn't start";
            if (id) endStartup(*id);
            return fail();
        }
        // Launch arguments reach a D-Bus app as what it is asked to open.
        std::vector<std::string> uris;
        for (const auto& argument : configuration.arguments) {
            const QString text = QString::fromStdString(argument);
            uris.push_back(argument.starts_with("/")
                               ? QUrl::fromLocalFile(text).toString(QUrl::FullyEncoded).toStdString()
                               : argument);
        }
        // The callback may run after this method returns, so launch, id and failedLater are
        // captured by value; it also captures this.
        applicationBus().activate(*busName, uris, id.value_or(std::string()),
                                  [this, launch, id, failedLater, bus = *busName](bool answered) {
                                      if (answered) return;
                                      qCDebug(logWorkspace) << "no answer on the session bus from" << bus.c_str();
                                      // Not on the bus after all: its command, where it has one.
                                      if (launch && startLaunch(*launch, id)) return;
                                      if (id) endStartup(*id);
                                      if (failedLater) failedLater();
                                  });
        return;
    }
    // A path that isn't a desktop entry runs directly when it is an executable regular file;
    // anything else goes to xdg-open, with no startup feedback.
    if (access(path.c_str(), X_OK) == 0 && fs::is_regular_file(path)) {
        LaunchOptions options;
        if (const auto id = beginStartup(nullptr, path, configuration.activates)) {
            options.environment.push_back({"DESKTOP_STARTUP_ID", *id});
        }
        if (!processes_.launch(path, configuration.arguments, options)) fail();
        return;
    }
    if (!processes_.start("xdg-open", {path})) fail();
}

bool LinuxWorkspace::open(const std::string& url) { return openReporting(url, {}); }

// Returns whether a process started; a handler that fails afterwards is reported through
// failedLater from xdg-open's exit status.
bool LinuxWorkspace::openReporting(const std::string& url, std::function<void()> failedLater) {
    const auto counterpart = openCounterpart(url, permissionsPage_);
    LaunchOptions options;
    // xdg-open ends with a failure status when no handler took the address.
    if (failedLater) {
        // Any nonzero exit status counts as a failure.
        options.exited = [failedLater = std::move(failedLater)](int status) {
            if (status != 0) failedLater();
        };
    }
    switch (counterpart.kind) {
        case OpenCounterpart::Kind::asGiven:
            // A file that isn't there can't be opened; that much is known now.
            if (const QUrl parsed(QString::fromStdString(counterpart.url)); parsed.isLocalFile()) {
                std::error_code ec;
                if (!fs::exists(parsed.toLocalFile().toStdString(), ec)) {
                    qCDebug(logWorkspace) << "can't open" << parsed.toLocalFile() << "- no such file";
                    return false;
                }
            }
            return processes_.launch("xdg-open", {counterpart.url}, options);
        case OpenCounterpart::Kind::page:
            return processes_.launch("xdg-open", {counterpart.url}, options);
        case OpenCounterpart::Kind::screenSaver:
            // The screen saver is started without the exit callback, so failedLater is never
            // called for it.
            return processes_.start("xdg-screensaver", {"activate"});
        case OpenCounterpart::Kind::nothing:
            return false;
    }
    return false;
}

// Iconifies each visible window of the pid and returns whether any succeeded; with iconify on the
// left of ||, every window is tried even after one succeeds.
bool LinuxWorkspace::hide(std::int32_t pid) {
    bool any = false;
    for (const auto& w : desktop_->clientWindows()) {
        if (w.pid == pid && !w.hidden) any = desktop_->iconify(w.id) || any;
    }
    return any;
}

// Client windows run bottom to top, so searching from the end finds the topmost; each window is
// resolved through applicationOf.
std::optional<std::uint32_t> LinuxWorkspace::topmostWindowOf(const std::string& bundleIdentifierText) {
    const auto windows = desktop_->clientWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (applicationOf(*it, false).bundleIdentifier == bundleIdentifierText) return it->id;
    }
    return std::nullopt;
}

bool LinuxWorkspace::activate(std::int32_t pid) {
    const auto windows = desktop_->clientWindows();
    // The topmost of its windows: the list runs bottom to top.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->pid == pid) return desktop_->activate(it->id);
    }
    return false;
}

// Only desktop entries have icons here. The icon search's data folders are the parents of the
// application folders, as /usr/share for /usr/share/applications.
std::optional<Icon> LinuxWorkspace::iconForFile(const std::string& path) {
    if (fs::path(path).extension() != ".desktop") return std::nullopt;
    const auto entry = readDesktopEntry(path, folders_);
    if (!entry) return std::nullopt;
    std::vector<std::string> data;
    for (const auto& folder : folders_) data.push_back(fs::path(folder).parent_path().string());
    const char* home = std::getenv("HOME");
    return findIcon(entry->icon, IconSearch::forSession(data, home ? home : "", IconSearch::currentTheme()),
                    iconPixels);
}

// Tokens come from a counter that only grows, so a removed token isn't reused.
ObserverToken LinuxWorkspace::addObserver(WorkspaceNotice notice, Observer observer) {
    const auto token = next_++;
    observers_[token] = {notice, std::move(observer)};
    return token;
}

void LinuxWorkspace::removeObserver(ObserverToken token) { observers_.erase(token); }

void LinuxWorkspace::notify(WorkspaceNotice notice, const std::optional<RunningApplication>& app) {
    // Observers are called from a copy, so one may add or remove observers while being notified;
    // one removed during the pass is skipped, because the live map is checked.
    auto copy = observers_;
    for (auto& [token, entry] : copy) {
        if (entry.first == notice && observers_.count(token)) entry.second(app);
    }
}

void LinuxWorkspace::changed(WindowSystem::Change change) {
    if (change == WindowSystem::Change::clientList) {
        endStartupsOfNewWindows();
        std::map<std::int32_t, RunningApplication> now;
        for (const auto& app : runningApplications()) now[app.processIdentifier] = app;
        for (const auto& [pid, app] : now) {
            // Example: known {10, 20} and now {20, 30} report 30 as launched and 10 as terminated.
            if (!known_.count(pid)) notify(WorkspaceNotice::didLaunchApplication, app);
        }
        for (const auto& [pid, app] : known_) {
            if (!now.count(pid)) notify(WorkspaceNotice::didTerminateApplication, app);
        }
        known_ = std::move(now);
        return;
    }
    // Any other change is taken as a possible activation: the front app, or nullopt, is reported,
    // plus applicationDidBecomeActive when it is this process.
    const auto front = frontmostApplication();
    notify(WorkspaceNotice::didActivateApplication, front);
    if (front && front->processIdentifier == getpid()) notify(WorkspaceNotice::applicationDidBecomeActive, {});
}

}  // namespace velorin::linux_platform
