/*
 * Holds the menu picker's state and reads the chosen app's menu commands, calling `changed` after
 * each change so the view can redraw. `activate` subscribes to workspace launch, quit and
 * activation notices and starts a permission poll; each of these leads to `refresh` or `scan`, and
 * `deactivate` undoes all of it. `scan` either reads menus on the spot or hands the read to a
 * thread-pool worker, whose rows come back on the main queue through a shared `Mailbox`. A
 * per-read counter in that mailbox drops any stale results. `body` and `screen` derive which
 * guidance screen to show from the permission, the running apps and the rows read.
 */
#include "Velorin/Editor/MenuPicker/MenuCommandPickerModel.h"

#include <QThreadPool>

#include <algorithm>

#include "Actions/Permissions.h"
#include "Platform/Platform.h"
#include "Velorin/App/AppInfo.h"

namespace velorin {
namespace {

Workspace& workspace() { return platform::current().workspace(); }

}  // namespace

MenuCommandPickerModel::MenuCommandPickerModel(std::vector<std::string> apps, std::function<void()> changed)
    : apps_(std::move(apps)),
      changed_(std::move(changed)),
      trusted_(Permissions::isAccessibilityTrusted()),
      mailbox_(std::make_shared<Mailbox>()) {
    // Worker results find the model only through this pointer, never through a captured `this`.
    mailbox_->model = this;
}

MenuCommandPickerModel::~MenuCommandPickerModel() {
    // Deactivating first removes observers, the timer and pending delayed refreshes, since all of
    // them capture `this`.
    deactivate();
    // A queued result that still locks the mailbox then finds no model and returns without
    // touching freed state.
    mailbox_->model = nullptr;
}

void MenuCommandPickerModel::activate() {
    if (active_) return;
    active_ = true;
    // Apps the user opens from here on show their menus.
    platform::current().accessibility().prepareMenus();
    Workspace& ws = workspace();
    observers_.push_back(ws.addObserver(WorkspaceNotice::didLaunchApplication, [this](const auto&) {
        // Cancelled with the rest when the picker goes away.
        auto item = std::make_shared<WorkItem>([this] { refresh(); });
        // An item whose only owner is this vector has already run or been dropped by the queue, so
        // pruning here keeps the vector from growing by one item per launch.
        std::erase_if(pendingRefreshes_, [](const auto& pending) { return pending.use_count() == 1; });
        // The item is kept here so `deactivate` can cancel it before it fires.
        pendingRefreshes_.push_back(item);
        platform::current().mainQueue().asyncAfter(launchRefreshDelaySeconds, item);
    }));
    // Quits and activations refresh at once; only launches wait for menus to be built.
    observers_.push_back(ws.addObserver(WorkspaceNotice::didTerminateApplication, [this](const auto&) { refresh(); }));
    observers_.push_back(
        ws.addObserver(WorkspaceNotice::applicationDidBecomeActive, [this](const auto&) { refresh(); }));
    poll_ = platform::current().mainQueue().scheduleRepeatingTimer(permissionPollSeconds, [this] { permissionTick(); });
    // Refreshing once right away means the view does not have to wait for the first notice before
    // it has content.
    refresh();
}

void MenuCommandPickerModel::deactivate() {
    if (!active_) return;
    active_ = false;
    Workspace& ws = workspace();
    for (ObserverToken token : observers_) ws.removeObserver(token);
    observers_.clear();
    if (poll_) poll_->invalidate();
    poll_.reset();
    // A delayed refresh still queued would otherwise run after the view has gone.
    for (auto& item : pendingRefreshes_) item->cancel();
    pendingRefreshes_.clear();
}

std::vector<RunningApplication> MenuCommandPickerModel::running() const {
    return MenuCommandList::runningApps(workspace().runningApplications(), apps_,
                                        platform::current().bundle().bundleIdentifier());
}

// With one allowed identifier, two running instances of it still make `running()` return two
// entries, so the chooser shows.
bool MenuCommandPickerModel::showsChooser() const { return apps_.empty() || running().size() > 1; }

MenuPickerBody MenuCommandPickerModel::body() const {
    const bool anyRunning = !running().empty();
    // Asking where apps are installed only matters with none running.
    const bool anyInstalled = anyRunning || anyAllowedInstalled();
    return MenuPickerGuidance::body(trusted_, anyRunning, !commands_.empty(), anyInstalled);
}

GuidanceScreen MenuCommandPickerModel::screen() const {
    const MenuPickerBody current = body();
    switch (current) {
        case MenuPickerBody::commands:
            return {};
        case MenuPickerBody::permission:
            return MenuPickerGuidance::screen(current, {}, false);
        case MenuPickerBody::unread:
            // While a worker reads, the unread body shows the reading screen rather than the
            // failure screen.
            if (reading_) return MenuPickerGuidance::readingScreen(appName(appID_));
            return MenuPickerGuidance::screen(current, appName(appID_), false);
        case MenuPickerBody::notRunning:
        case MenuPickerBody::notInstalled:
            return MenuPickerGuidance::screen(current, allowedAppName(), openableLocation().has_value());
    }
    return {};
}

std::string MenuCommandPickerModel::title() const {
    // With no app chosen, the title is built from an empty name.
    return MenuPickerGuidance::title(appID_.empty() ? std::string() : appName(appID_));
}

void MenuCommandPickerModel::chooseApp(const std::string& bundleIdentifier) {
    // Choosing the same app again does not re-read its menus; `refresh` and the try-again action
    // do.
    if (bundleIdentifier == appID_) return;
    appID_ = bundleIdentifier;
    scan();
}

void MenuCommandPickerModel::setQuery(std::string query) {
    if (query == query_) return;
    query_ = std::move(query);
    notify();
}

void MenuCommandPickerModel::refresh() {
    trusted_ = Permissions::isAccessibilityTrusted();
    const auto apps = running();
    const bool stillRuns = std::any_of(apps.begin(), apps.end(),
                                       [&](const RunningApplication& app) { return app.bundleIdentifier == appID_; });
    // A change of app reads its menus, as refreshing does: they are read once.
    if (!stillRuns) appID_ = apps.empty() ? std::string() : apps.front().bundleIdentifier.value_or(std::string());
    scan();
}

void MenuCommandPickerModel::scan() {
    // Each scan takes a new number. If read 3 is still on a worker when a change of app starts
    // read 4, the rows of read 3 find 4 in the mailbox and are dropped.
    const std::uint64_t read = ++mailbox_->read;
    std::optional<std::int32_t> pid;
    // Without the permission, `pid` stays empty, so the rows are cleared below.
    if (trusted_) {
        for (const auto& app : running()) {
            if (app.bundleIdentifier == appID_) {
                pid = app.processIdentifier;
                break;
            }
        }
    }
    Platform& platform = platform::current();
    // This path reads on the main thread, or clears the rows when no process matches.
    if (!pid || !platform.accessibility().menusReadOffMainThread()) {
        commands_ = pid ? MenuScanner::commands(*pid) : std::vector<ScannedCommand>{};
        commandsApp_ = appID_;
        reading_ = false;
        notify();
        return;
    }
    // The same app's rows stay shown while they are read again.
    if (commandsApp_ != appID_) commands_.clear();
    reading_ = true;
    notify();
    std::weak_ptr<Mailbox> box = mailbox_;
    // The worker gets the pid, the app identifier and the read number by value, and gets no
    // pointer to the model.
    QThreadPool::globalInstance()->start([box, read, pid = *pid, app = appID_, &platform] {
        auto rows = MenuScanner::commands(pid, platform.accessibility());
        platform.mainQueue().async([box, read, app, rows = std::move(rows)]() mutable {
            auto mailbox = box.lock();
            // Results are discarded if the model is gone, has cleared the pointer, or a newer scan
            // has started.
            if (!mailbox || !mailbox->model || mailbox->read != read) return;
            MenuCommandPickerModel& model = *mailbox->model;
            model.commands_ = std::move(rows);
            model.commandsApp_ = app;
            model.reading_ = false;
            model.notify();
        });
    });
}

void MenuCommandPickerModel::perform(GuidanceAction action) {
    switch (action) {
        case GuidanceAction::openSystemSettings:
            (void)Permissions::requestAccessibility();
            Permissions::openAccessibilitySettings();
            return;
        case GuidanceAction::tryAgain:
            scan();
            return;
        case GuidanceAction::openApp:
            // Without exactly one allowed, installed app, this action does nothing.
            if (auto location = openableLocation()) {
                OpenConfiguration configuration;
                configuration.activates = false;  // the user stays in the picker
                workspace().openApplication(*location, configuration);
            }
            return;
    }
}

void MenuCommandPickerModel::notify() {
    if (changed_) changed_();
}

void MenuCommandPickerModel::permissionTick() {
    // Only a refresh takes the permission away again.
    if (trusted_ || !Permissions::isAccessibilityTrusted()) return;
    // Once the poll sees the grant it reads the menus; later ticks return early.
    trusted_ = true;
    scan();
}

std::string MenuCommandPickerModel::appName(const std::string& bundleIdentifier) const {
    // A running app the workspace can't place (started from a folder of its
    // own) would otherwise be named by a piece of its identifier ("writer");
    // its own name is what the user knows it by.
    if (!AppInfo::knownNames().contains(bundleIdentifier) && !workspace().urlForApplication(bundleIdentifier)) {
        for (const auto& app : running()) {
            if (app.bundleIdentifier == bundleIdentifier && app.localizedName && !app.localizedName->empty()) {
                return *app.localizedName;
            }
        }
    }
    return AppInfo::name(bundleIdentifier);
}

std::string MenuCommandPickerModel::allowedAppName() const {
    // With none or several allowed apps, the screens speak of "the app".
    return apps_.size() == 1 ? AppInfo::name(apps_.front()) : std::string("the app");
}

std::optional<std::string> MenuCommandPickerModel::openableLocation() const {
    if (apps_.size() != 1) return std::nullopt;
    return workspace().urlForApplication(apps_.front());
}

bool MenuCommandPickerModel::anyAllowedInstalled() const {
    // An empty list allows any app and counts as installed.
    if (apps_.empty()) return true;
    Workspace& ws = workspace();
    return std::any_of(apps_.begin(), apps_.end(),
                       [&](const std::string& id) { return ws.urlForApplication(id).has_value(); });
}

}  // namespace velorin
