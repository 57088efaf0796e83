/*
 * Builds and runs the application model. The constructor loads the configuration, records an
 * unreadable settings file, makes and starts the engine, sets up updates and begins following
 * fired gestures, in that order. Afterwards, `setConfig` hands a new configuration to the engine
 * before saving it, and failures from saving or from login-item changes all land in `saveError`.
 * Blocks posted to the main queue and window observers hold `alive_` weakly, so they do nothing
 * once the model is destroyed.
 */
#include "Velorin/App/AppModel.h"

#include "Actions/Permissions.h"
#include "Platform/LoginItems.h"
#include "Platform/MainQueue.h"
#include "Platform/Platform.h"

namespace velorin {

// Members are built in declaration order. `overlay_` reads `parts_.makeOverlayPanel` from the
// member, which already holds the moved-in parts because `parts_` is declared first.
AppModel::AppModel(Parts parts)
    : parts_(std::move(parts)),
      store_(ConfigStore::standard()),
      overlay_(parts_.makeOverlayPanel),
      alive_(std::make_shared<AppModel*>(this)) {
    // Loading never fails and never writes: nothing is written until the
    // configuration is next changed.
    auto config = store_.load();
    // The starter configuration runs in its place: say so, and where the file is.
    if (const auto& unread = store_.unreadFile()) unreadSettings.set(unreadSettingsText(*unread));
    // A test factory in `parts_.makeEngine` replaces the real engine; either way, the engine
    // receives the configuration just loaded.
    engine_ = parts_.makeEngine ? parts_.makeEngine(std::move(config)) : std::make_unique<Engine>(std::move(config));
    // A trackpad that cannot start is the engine's start error, shown by the menu.
    engine_->start();
    updates_ = std::make_unique<Updates>(platform::current().bundle(), parts_.updateFramework);
    followFiredGestures();
    if (!Permissions::isAccessibilityTrusted()) {
        std::weak_ptr<AppModel*> weak = alive_;
        // Opening the window is posted rather than done here, so it runs later, after the
        // constructor has returned and `makeSettingsWindow` gets a fully built model.
        platform::current().mainQueue().async([weak] {
            if (auto model = weak.lock()) (*model)->showSettings(SettingsTab::general);
        });
    }
}

AppModel::~AppModel() = default;

const AppConfig& AppModel::config() const { return engine_->config().get(); }

void AppModel::setConfig(AppConfig config) {
    // The engine gets the new configuration before the save is tried, so after a failed save the
    // running engine and the file disagree until the next successful save.
    engine_->setConfig(config);
    try {
        store_.save(config);
        saveError.set(std::nullopt);
        // Once a save succeeds, the file on disk is readable again, so the start-up read error no
        // longer applies.
        unreadSettings.set(std::nullopt);
    } catch (const ConfigStoreError& error) {
        saveError.set("Couldn't save settings: " + error.description());
    }
}

// For a reason "unexpected end" and movedAside true, kept at "/x/settings.bad", this gives:
// Couldn't read settings: unexpected end. The file was kept as "/x/settings.bad".
std::string AppModel::unreadSettingsText(const ConfigStore::UnreadFile& file) {
    return "Couldn't read settings: " + file.reason + ". The file was " +
           (file.movedAside ? "kept as \"" : "left at \"") + file.keptAt.string() + "\"";
}

bool AppModel::launchAtLogin() const { return platform::current().loginItems().status() == LoginItemStatus::enabled; }

void AppModel::setLaunchAtLogin(bool on) {
    auto& items = platform::current().loginItems();
    try {
        if (on) {
            items.registerMainApp();
        } else {
            items.unregisterMainApp();
        }
        // This shares `saveError` with `setConfig`, so a successful login-item change also clears
        // an earlier save failure.
        saveError.set(std::nullopt);
    } catch (const LoginItemError& error) {
        saveError.set("Launch at login: " + error.description());
    }
}

void AppModel::showSettings(std::optional<SettingsTab> tab) {
    if (tab) selectedTab.set(*tab);
    // The window is built and its observers added only once; later calls just bring the same
    // window forward.
    if (!settingsWindow_) {
        settingsWindow_ = parts_.makeSettingsWindow(*this);
        observeVisibility(*settingsWindow_);
    }
    settingsWindow_->activateApplication();
    settingsWindow_->makeKeyAndOrderFront();
    // Live touches stay on until the window closes or is minimised, through the observers added in
    // `observeVisibility`.
    engine_->setShowsLiveTouches(true);
}

void AppModel::observeVisibility(SettingsWindow& window) {
    std::weak_ptr<AppModel*> weak = alive_;
    // Makes one block per on/off value. The weak capture makes a notice that arrives after the
    // model is gone do nothing.
    auto liveTouches = [weak](bool on) {
        return [weak, on] {
            if (auto model = weak.lock()) (*model)->engine_->setShowsLiveTouches(on);
        };
    };
    window.addObserver(WindowNotice::willClose, liveTouches(false));
    window.addObserver(WindowNotice::didMiniaturize, liveTouches(false));
    window.addObserver(WindowNotice::didDeminiaturize, liveTouches(true));
}

// Shows the current record, then waits for the next change. Changes that come
// before the posted block runs are seen as one: only the latest is shown.
void AppModel::followFiredGestures() {
    if (const auto& fired = engine_->lastFired().get()) overlay_.show(*fired);
    // The subscription is made only on the first call; every later call from the posted block only
    // shows the latest record.
    if (firedObservation_.isActive()) return;
    std::weak_ptr<AppModel*> weak = alive_;
    firedObservation_ = engine_->lastFired().subscribe([this, weak](const std::optional<Engine::Fired>&) {
        if (followPending_) return;
        // With three changes before the posted block runs, only the first posts a block; the flag
        // is cleared inside that block, so the next change can post again.
        followPending_ = true;
        platform::current().mainQueue().async([weak] {
            auto model = weak.lock();
            if (!model) return;
            (*model)->followPending_ = false;
            (*model)->followFiredGestures();
        });
    });
}

}  // namespace velorin
