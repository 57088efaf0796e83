/*
 * Exercises the application model on the fixture's simulated desktop: start-up, loading and saving
 * the configuration, the single error slot shared by saving and launch-at-login, the settings
 * window and its tabs, the tap overlay fed by fired gestures, and recovery from a settings file
 * that can't be used. Each test builds the model with makeModel, then drives it either through the
 * simulator's main queue (runUntilIdle, advance) or by sending touch frames straight to the fake
 * touchpad's handler. It reads the results back through the model's and engine's observable
 * values. The config file, the config folder and any failure must be in place before makeModel,
 * because the model loads the file and starts the engine while it is being built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AppModelFixture.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/App/Tray/MenuContent.h"

namespace velorin {
namespace {

using testing::AppModelFixture;

class AppModelTest : public AppModelFixture {};

// Runs start-up once with access and once without. The counters and the model are reset between
// rounds so each round counts only its own window.
TEST_F(AppModelTest, startUp_opensTheSettingsWindowOnGeneralOnlyWithoutAccessibility) {
    for (const bool trusted : {true, false}) {
        sim.accessibility().setTrusted(trusted);
        windowsMade = 0;
        window = nullptr;
        auto& m = makeModel();
        // Nothing opens while the model is being made.
        EXPECT_EQ(m.settingsWindow(), nullptr) << trusted;
        // The window appears only after the queued start-up work runs. The clock then moves 10
        // seconds so any delayed opening would already have happened.
        sim.runUntilIdle();
        sim.advance(10);
        if (trusted) {
            EXPECT_EQ(windowsMade, 0);
            // With access, no window is made, so the tab keeps its initial value (packs) and live
            // touches stay off.
            EXPECT_EQ(m.selectedTab.get(), SettingsTab::packs);
            EXPECT_FALSE(m.engine().showsLiveTouches().get());
        } else {
            EXPECT_EQ(windowsMade, 1);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->shown, 1);
            EXPECT_EQ(m.selectedTab.get(), SettingsTab::general);
            // The window made for missing access turns live touches on, as any shown settings
            // window does.
            EXPECT_TRUE(m.engine().showsLiveTouches().get());
        }
        model.reset();
    }
}

// With no file, the starter config runs. Neither the file nor its Velorin folder exists until the
// first setConfig, which saves at once: the file is checked right after the call, with no queue
// run.
TEST_F(AppModelTest, missingConfigFile_runsTheStarterAndWritesNothingUntilTheFirstChange) {
    auto& m = makeModel();
    sim.runUntilIdle();
    sim.advance(5);
    EXPECT_EQ(m.config(), AppConfig::starter());
    EXPECT_EQ(m.engine().config().get(), AppConfig::starter());
    // The store's location comes from XDG_CONFIG_HOME, which the fixture points at its temporary
    // folder, plus Velorin/config.json.
    EXPECT_EQ(m.store().url(), configFile());
    EXPECT_FALSE(std::filesystem::exists(configFile()));
    EXPECT_FALSE(std::filesystem::exists(folder / "Velorin"));

    auto changed = m.config();
    changed.isEnabled = false;
    m.setConfig(changed);
    ASSERT_TRUE(std::filesystem::exists(configFile()));
    EXPECT_EQ(ConfigStore(configFile()).load(), changed);
    EXPECT_EQ(m.saveError.get(), std::nullopt);
}

TEST_F(AppModelTest, savedConfig_isLoadedAndRunByTheEngine) {
    auto config = AppConfig::starter();
    config.bindings.push_back(testing::binding(Gesture::tap(4, 2), Action::media(MediaKey::mute)));
    writeConfig(config);
    auto& m = makeModel();
    // This matches without running the queue, so the file is read while the model is built.
    EXPECT_EQ(m.config(), config);
}

TEST_F(AppModelTest, failedSave_setsTheSharedErrorWhileTheEngineFollowsTheNewConfig) {
    // A file where the configuration folder should be: the folder can't be made.
    const auto blocked = folder / "blocked";
    std::ofstream(blocked) << "not a folder";
    // XDG_CONFIG_HOME now names a plain file, so the Velorin folder can't be created beneath it.
    setConfigFolder(blocked);
    auto& m = makeModel();

    auto off = m.config();
    off.isEnabled = false;
    m.setConfig(off);
    // The message is checked only by its fixed beginning plus some text after it, because the
    // reason that follows comes from the filesystem.
    ASSERT_TRUE(m.saveError.get());
    const std::string prefix = "Couldn't save settings: ";
    EXPECT_EQ(m.saveError.get()->substr(0, prefix.size()), prefix);
    EXPECT_GT(m.saveError.get()->size(), prefix.size());
    // Even though the save failed, the engine and the model both take the new config.
    EXPECT_EQ(m.engine().config().get(), off);
    EXPECT_EQ(m.config(), off);

    // With the file gone, the next save can create blocked/Velorin/config.json, and that
    // successful save clears the error.
    std::filesystem::remove(blocked);
    auto on = m.config();
    on.isEnabled = true;
    m.setConfig(on);
    EXPECT_EQ(m.saveError.get(), std::nullopt);
    EXPECT_EQ(ConfigStore(blocked / "Velorin" / "config.json").load(), on);
}

// One slot, saveError, holds whichever failure happened last, whether from saving or from
// launch-at-login. A success of either kind clears it, whatever kind of error it held.
TEST_F(AppModelTest, launchAtLogin_sharesTheErrorSlotWithSaving) {
    const auto blocked = folder / "blocked";
    setConfigFolder(blocked);
    auto& m = makeModel();
    // Re-setting the unchanged config still attempts a save, so the file at blocked makes each
    // call fail. The saveWorks lambda removes that file so the save can succeed.
    auto saveFails = [&] {
        std::filesystem::remove_all(blocked);
        std::ofstream(blocked) << "not a folder";
        m.setConfig(m.config());
    };
    auto saveWorks = [&] {
        std::filesystem::remove_all(blocked);
        m.setConfig(m.config());
    };
    auto loginFails = [&] {
        // Only the next login-item call fails, and it fails with this text.
        sim.loginItems().failNext("Operation not permitted");
        m.setLaunchAtLogin(true);
    };
    // Asks for the opposite of the current state, so the call is a real change request.
    auto loginWorks = [&] { m.setLaunchAtLogin(!m.launchAtLogin()); };
    const std::string saveText = "Couldn't save settings: ";
    const std::string loginText = "Launch at login: Operation not permitted";

    struct Step {
        const char* name;
        std::function<void()> act;
        std::optional<std::string> error;  // the exact text, or the save message's beginning
    };
    const Step steps[] = {
        {"a failed save", saveFails, saveText},
        {"a failed login change replaces it", loginFails, loginText},
        {"a successful save clears it", saveWorks, std::nullopt},
        {"a failed save again", saveFails, saveText},
        {"a successful login change clears it", loginWorks, std::nullopt},
        {"a failed login change", loginFails, loginText},
        {"a successful login change clears its own", loginWorks, std::nullopt},
    };
    // Steps run in order, and each checks the slot right after its action. Two successful toggles,
    // with failures that change nothing, bring the item back to where it began.
    for (const auto& step : steps) {
        step.act();
        const auto& error = m.saveError.get();
        if (!step.error) {
            EXPECT_EQ(error, std::nullopt) << step.name;
        } else if (*step.error == saveText) {
            ASSERT_TRUE(error) << step.name;
            EXPECT_EQ(error->substr(0, saveText.size()), saveText) << step.name;
            EXPECT_GT(error->size(), saveText.size()) << step.name;
        } else {
            EXPECT_EQ(error, step.error) << step.name;
        }
    }
    // A failed registration leaves the item as it was.
    EXPECT_FALSE(m.launchAtLogin());
}

// The status is queried on every call. Only enabled reads as on; requiresApproval, notRegistered
// and notFound all read as off.
TEST_F(AppModelTest, launchAtLogin_readsTheServiceEveryTime) {
    auto& m = makeModel();
    const std::pair<LoginItemStatus, bool> cases[] = {
        {LoginItemStatus::enabled, true},
        {LoginItemStatus::notRegistered, false},
        {LoginItemStatus::requiresApproval, false},
        {LoginItemStatus::notFound, false},
    };
    for (const auto& [status, on] : cases) {
        sim.loginItems().setStatus(status);
        EXPECT_EQ(m.launchAtLogin(), on);
    }
}

TEST_F(AppModelTest, trackpadThatCannotStart_leavesTheModelWorking) {
    // The fake throws this from start, so the engine ends up not running and holding a startError.
    // Saving and the settings window must still work.
    touchpad->failure = MultitouchError::noDevices();
    auto& m = makeModel();
    EXPECT_FALSE(m.engine().isRunning().get());
    ASSERT_TRUE(m.engine().startError().get());
    auto off = m.config();
    off.isEnabled = false;
    m.setConfig(off);
    EXPECT_EQ(m.saveError.get(), std::nullopt);
    m.showSettings(SettingsTab::about);
    EXPECT_EQ(windowsMade, 1);
}

// The window is built once and reused. Each showSettings activates the app and brings the window
// to the front. A null tab keeps the current one, which starts as packs.
TEST_F(AppModelTest, showSettings_buildsOneWindowAndFollowsTheTabRules) {
    auto& m = makeModel();
    struct Step {
        std::optional<SettingsTab> tab;
        SettingsTab shown;
    };
    const Step steps[] = {
        {std::nullopt, SettingsTab::packs},  // the initial tab
        {SettingsTab::trackpad, SettingsTab::trackpad},
        {std::nullopt, SettingsTab::trackpad},  // the tab it showed last
        {SettingsTab::general, SettingsTab::general},
        {SettingsTab::packs, SettingsTab::packs},
    };
    int shown = 0;
    for (const auto& step : steps) {
        m.showSettings(step.tab);
        EXPECT_EQ(m.selectedTab.get(), step.shown);
        // The pre-increment makes step n expect n front orderings.
        EXPECT_EQ(window->shown, ++shown);
    }
    EXPECT_EQ(windowsMade, 1);
    EXPECT_EQ(window->activations, shown);
}

// Live touches follow whether the window is on screen. Showing or de-miniaturizing turns them on;
// closing or miniaturizing turns them off.
TEST_F(AppModelTest, windowVisibility_switchesLiveTouches) {
    auto& m = makeModel();
    auto lives = [&] { return m.engine().showsLiveTouches().get(); };
    m.showSettings(std::nullopt);
    EXPECT_TRUE(lives());
    window->send(WindowNotice::willClose);
    EXPECT_FALSE(lives());
    m.showSettings(std::nullopt);
    EXPECT_TRUE(lives());
    window->send(WindowNotice::didMiniaturize);
    EXPECT_FALSE(lives());
    window->send(WindowNotice::didDeminiaturize);
    EXPECT_TRUE(lives());
    // Shown again while already on screen: re-asserted.
    m.engine().setShowsLiveTouches(false);
    m.showSettings(std::nullopt);
    EXPECT_TRUE(lives());
}

class FiredGestures : public AppModelFixture {
protected:
    // Saves two bindings (3-finger tap to mute, 2-finger tap to play/pause), builds the model, and
    // drains the queue so start-up has finished before any frames arrive.
    AppModel& start() {
        auto config = AppConfig::starter();
        config.bindings = {testing::binding(Gesture::tap(3, 1), Action::media(MediaKey::mute)),
                           testing::binding(Gesture::tap(2, 1), Action::media(MediaKey::playPause))};
        writeConfig(config);
        auto& m = makeModel();
        sim.runUntilIdle();
        return m;
    }
    // The overlay shows badges only while this default is true. It is read from the simulated
    // defaults at the moment a record is handled.
    void showTaps(bool on) { sim.defaults().set("showTapsOnScreen", PropertyValue(on)); }
};

TEST_F(FiredGestures, eachRecord_reachesTheOverlay) {
    auto& m = start();
    showTaps(true);
    // Frames reach the engine at once; the overlay is updated only when the main queue runs.
    tapFrames(100, 3);
    sim.runUntilIdle();
    ASSERT_TRUE(m.engine().lastFired().get());
    EXPECT_EQ(m.overlay().state().count.get(), 1);
    EXPECT_EQ(m.overlay().state().gesture.get(), "3-finger tap");
    EXPECT_EQ(m.overlay().state().action.get(), "Mute");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
}

TEST_F(FiredGestures, severalRecordsInOneTurn_showOnlyTheLatest) {
    auto& m = start();
    showTaps(true);
    tapFrames(100, 3);
    // Both taps happen before the queue runs, so the overlay shows only the latest record once,
    // with a count of 1 rather than 2.
    tapFrames(100.3, 2);
    sim.runUntilIdle();
    ASSERT_TRUE(m.engine().lastFired().get());
    EXPECT_EQ(m.engine().lastFired().get()->gesture, Gesture::tap(2, 1));
    EXPECT_EQ(m.overlay().state().count.get(), 1);
    EXPECT_EQ(m.overlay().state().gesture.get(), "2-finger tap");
    EXPECT_EQ(m.overlay().state().action.get(), "Play / Pause");

    // A tap handled in its own turn adds a badge, which raises the count to 2.
    tapFrames(101, 3);
    sim.runUntilIdle();
    EXPECT_EQ(m.overlay().state().count.get(), 2);
    EXPECT_EQ(m.overlay().state().gesture.get(), "3-finger tap");
}

// A failure the desktop tells after the action returned (a link no app
// opens, a window it did not place) shows the gesture's badge again, failed.
TEST_F(FiredGestures, aFailureToldLater_showsTheBadgeAgainAsFailed) {
    struct Case {
        const char* name;
        Action action;
        std::function<void()> failLater;
    };
    const Case cases[] = {
        {"an opening", Action::open("unhandled:thing"), [&] { sim.workspace().failStartedOpenings(); }},
        {"a window placement", Action::window(WindowCommand::leftHalf),
         [&] { sim.accessibility().failStartedWindowChanges(); }},
    };
    // A frontmost app, pid 300, with a focused window at (100,100) sized 400×300. This gives the
    // window placement something to act on.
    sim.workspace().addRunningApp({300, "com.example.Editor", "Editor", true, false}, false);
    sim.workspace().setFrontApp(300, false);
    const AXElement window =
        sim.accessibility().addElement({{"AXPosition", Point{100, 100}}, {"AXSize", Size{400, 300}}});
    sim.accessibility().setAttribute(sim.accessibility().addApplication(300), "AXFocusedWindow", window);
    // Each case writes its own config and gets a fresh model. The failure is triggered only after
    // the badge for the success is already shown.
    for (const auto& c : cases) {
        auto config = AppConfig::starter();
        config.bindings = {testing::binding(Gesture::tap(3, 1), c.action)};
        writeConfig(config);
        auto& m = makeModel();
        showTaps(true);
        sim.runUntilIdle();
        tapFrames(100, 3);
        sim.runUntilIdle();
        const auto& state = m.overlay().state();
        ASSERT_EQ(state.count.get(), 1) << c.name;
        EXPECT_FALSE(state.failed.get()) << c.name;
        c.failLater();
        sim.runUntilIdle();
        // The later failure shows the same gesture's badge again: the count rises to 2, the badge
        // is marked failed, and it keeps the action's name.
        EXPECT_EQ(state.count.get(), 2) << c.name;
        EXPECT_TRUE(state.failed.get()) << c.name;
        EXPECT_EQ(state.action.get(), displayName(c.action)) << c.name;
        // Resetting here means the next case's makeModel reads the config that case wrote.
        model.reset();
    }
}

// The gesture still fires, but with showTaps off the count stays 0 and the panel factory is never
// called.
TEST_F(FiredGestures, whileShowTapsIsOff_nothingIsShown) {
    auto& m = start();
    tapFrames(100, 3);
    sim.runUntilIdle();
    ASSERT_TRUE(m.engine().lastFired().get());
    EXPECT_EQ(m.overlay().state().count.get(), 0);
    EXPECT_EQ(panel, nullptr);
}

// The model is destroyed while its main-queue work is still pending. Running that work afterwards
// must not throw.
TEST_F(FiredGestures, aModelGoneBeforeItsBlockRuns_doesNothing) {
    start();
    showTaps(true);
    tapFrames(100, 3);
    model.reset();
    EXPECT_NO_THROW(sim.runUntilIdle());
}

// A settings file that can't be used is kept, and told in words until a save
// replaces it: what was wrong, with where in the document, and where the file is.
TEST_F(AppModelTest, unreadableSettingsFile_isToldWithItsReasonAndWhereItIsKept_untilASave) {
    // The dark-mode binding puts a "system" action at bindings[0], so the saved text contains the
    // strings the cases below edit.
    auto withBinding = AppConfig::starter();
    withBinding.bindings.push_back(testing::binding(Gesture::tap(2, 1), Action::system(SystemCommand::darkMode)));
    writeConfig(withBinding);
    std::string valid;
    {
        std::ifstream in(configFile());
        valid.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Edits the first match in the valid text. A missing match fails the test and returns the text
    // unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string reasonHas;  // a part of the decoder's reason
    };
    // An empty reasonHas matches any notice, because find of "" returns 0.
    const Case cases[] = {
        {"not JSON", "{\"bindings\": [", ""},
        {"null", "null", ""},
        {"a value of the wrong type", replaced("\"isEnabled\": true", "\"isEnabled\": \"yes\""), "isEnabled"},
        {"an action kind nobody knows", replaced("\"system\"", "\"teleport\""), "bindings[0]"},
    };
    for (const auto& c : cases) {
        // Each case starts from a folder holding only its own bytes, then builds a fresh model
        // that reads them.
        std::filesystem::remove_all(folder / "Velorin");
        std::filesystem::create_directories(folder / "Velorin");
        std::ofstream(configFile()) << c.bytes;
        model.reset();
        auto& m = makeModel();
        ASSERT_TRUE(m.unreadSettings.get()) << c.what;
        const std::string& notice = *m.unreadSettings.get();
        const std::string prefix = "Couldn't read settings: ";
        EXPECT_EQ(notice.substr(0, prefix.size()), prefix) << c.what;
        EXPECT_NE(notice.find(c.reasonHas), std::string::npos) << c.what << ": " << notice;
        // The unusable file is set aside and the starter config runs in its place.
        EXPECT_EQ(m.config(), AppConfig::starter()) << c.what;
        // The path the notice names holds the file as it was.
        const std::string kept = ". The file was kept as \"";
        const auto at = notice.find(kept);
        ASSERT_NE(at, std::string::npos) << notice;
        // Takes the text between the marker and the closing quote; the -1 drops that quote.
        const std::filesystem::path path = notice.substr(at + kept.size(), notice.size() - at - kept.size() - 1);
        EXPECT_EQ(path.parent_path(), folder / "Velorin") << notice;
        // An rfind at position 0 returning 0 is a starts-with test.
        EXPECT_EQ(path.filename().string().rfind("config.corrupt-", 0), 0u) << notice;
        std::ifstream in(path);
        // The kept file holds exactly the bytes that were written.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.bytes) << c.what;
        EXPECT_EQ(m.saveError.get(), std::nullopt) << c.what;

        // A launch-at-login change doesn't clear it; a save does, and never over the kept file.
        m.setLaunchAtLogin(true);
        // A launch-at-login change does not clear the notice.
        EXPECT_TRUE(m.unreadSettings.get()) << c.what;
        auto off = m.config();
        off.isEnabled = false;
        // The save clears the notice but writes config.json, so the kept file is still there.
        m.setConfig(off);
        EXPECT_EQ(m.unreadSettings.get(), std::nullopt) << c.what;
        EXPECT_TRUE(std::filesystem::exists(path)) << c.what;
    }
}

TEST_F(AppModelTest, settingsFileThatCannotBeReadAtAll_isToldWhereItWasLeft) {
    // A folder at the file's path can't be read at all. The notice gives the system's reason and
    // says the file was left at its own path, instead of naming a kept copy.
    std::filesystem::create_directories(configFile());  // a folder in the file's place
    auto& m = makeModel();
    EXPECT_EQ(m.unreadSettings.get(),
              "Couldn't read settings: Is a directory. The file was left at \"" + configFile().string() + "\"");
}

}  // namespace
}  // namespace velorin
