/*
 * Drives the menu picker's model on a simulated platform, with no widgets involved. Each test
 * starts apps with menu bars in the simulator, builds a model for a list of allowed bundle
 * identifiers and activates it. It then checks which app the model chooses, which screen body it
 * reports and which command rows it holds. Timed behaviour is stepped with sim.advance, and
 * notices on the simulated main queue run with runUntilIdle, so the launch, quit and poll paths
 * are checked step by step. The fixture counts every change callback, so tests can tell how often
 * the model reported a change.
 */
#include <gtest/gtest.h>

#include <QThreadPool>

#include <optional>

#include "Platform/Sim/SimPlatform.h"
#include "Velorin/Editor/MenuPicker/MenuCommandPickerModel.h"

namespace velorin {
namespace {

using sim::MenuKey;

// A simulated desktop with a few apps that have menus, and the picker's model on it.
class MenuPickerModelTest : public ::testing::Test {
protected:
    // Every test starts with permission granted; the permission tests withdraw it themselves
    // before or after building the model.
    MenuPickerModelTest() { sim.accessibility().setTrusted(true); }

    // Runs an app with a bundle identifier and a name; its menus as given.
    void run(std::int32_t pid, const std::string& id, const std::string& name, std::vector<sim::SimElement> menus,
             bool notify = false) {
        RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = id;
        app.localizedName = name;
        // The menu bar is installed before the app is added, so a notice sent by addRunningApp
        // already finds menus to read.
        sim::installMenuBar(sim.accessibility(), pid, sim::menuBar(std::move(menus)));
        // With notify set the workspace sends the launch notice the model follows; without it the
        // test relies on activate or a later refresh to find the app.
        sim.workspace().addRunningApp(app, notify);
    }
    // Each bar item's command carries the word, so the rows show which app was read: for "Zed" the
    // rows expected are "Zed File" and "Zed Edit".
    static std::vector<sim::SimElement> menusOf(const std::string& word) {
        // The bar's first item is the system menu, which is never listed.
        return {sim::menuBarItem("Apple", {sim::menuItem("About This Mac")}),
                sim::menuBarItem("File", {sim::menuItem(word + " File", MenuKey{"N", 0.0, std::nullopt})}),
                sim::menuBarItem("Edit", {sim::menuItem(word + " Edit")})};
    }
    // Replaces any earlier model, so a loop can build one per case; activating here starts the
    // following that deactivate stops in the last test.
    MenuCommandPickerModel& make(std::vector<std::string> apps) {
        model = std::make_unique<MenuCommandPickerModel>(std::move(apps), [this] { ++changes; });
        model->activate();
        return *model;
    }
    // Keeps the last path element of each stored command, the item's own title; the bar-item title
    // in front is dropped.
    std::vector<std::string> firstTitles() const {
        std::vector<std::string> out;
        for (const auto& c : model->commands()) out.push_back(c.path.back());
        return out;
    }

    sim::SimPlatform sim;
    std::unique_ptr<MenuCommandPickerModel> model;
    int changes = 0;
};

// With an empty allowed list any running app may be chosen, and the first choice goes to the name
// that sorts first, not to the app started first.
TEST_F(MenuPickerModelTest, anyApp_showsTheChooser_andReadsTheFirstAppByName) {
    run(10, "org.zed.notes", "Zed Notes", menusOf("Zed"));
    run(11, "com.example.atlas", "Atlas", menusOf("Atlas"));
    auto& m = make({});
    EXPECT_TRUE(m.showsChooser());
    EXPECT_EQ(m.appID(), "com.example.atlas");
    EXPECT_EQ(m.body(), MenuPickerBody::commands);
    EXPECT_EQ(firstTitles(), (std::vector<std::string>{"Atlas File", "Atlas Edit"}));
    EXPECT_EQ(m.title(), "Atlas's menus");  // not installed: its own name, not a piece of its identifier

    // Choosing another app reads its menus at once, with no time advanced.
    m.chooseApp("org.zed.notes");
    EXPECT_EQ(firstTitles(), (std::vector<std::string>{"Zed File", "Zed Edit"}));
}

// The chooser shows only when there is a choice: an empty list always offers it, a list of allowed
// apps only when two or more of them run.
TEST_F(MenuPickerModelTest, chooserShows_whenAnyAppOrMoreThanOneAllowedAppRuns) {
    run(10, "com.apple.Safari", "Safari", menusOf("Safari"));
    const struct {
        std::vector<std::string> apps;
        bool chooser;
    } oneRunning[] = {
        {{}, true},
        {{"com.apple.Safari"}, false},
        {{"com.apple.Safari", "com.apple.Notes"}, false},
    };
    // With one app running, every case picks it; listing an allowed app that is not running adds
    // no chooser.
    for (const auto& c : oneRunning) {
        EXPECT_EQ(make(c.apps).showsChooser(), c.chooser) << c.apps.size();
        EXPECT_EQ(model->appID(), "com.apple.Safari");
    }
    // Once a second allowed app runs, the chooser appears and the choice moves to the app whose
    // name sorts first.
    run(11, "com.apple.Notes", "Notes", menusOf("Notes"));
    EXPECT_TRUE(make({"com.apple.Safari", "com.apple.Notes"}).showsChooser());
    EXPECT_EQ(model->appID(), "com.apple.Notes");  // "Notes" sorts before "Safari"
    EXPECT_EQ(model->title(), "Notes's menus");
}

TEST_F(MenuPickerModelTest, oneAllowedAppInstalledButNotRunning_offersToOpenItInTheBackground_thenReadsIt) {
    sim.workspace().installApp("com.apple.Safari", "/Applications/Safari.app");
    auto& m = make({"com.apple.Safari"});
    EXPECT_EQ(m.body(), MenuPickerBody::notRunning);
    const auto screen = m.screen();
    EXPECT_EQ(screen.title, "Open Safari to see its menus");
    ASSERT_TRUE(screen.button);
    EXPECT_EQ(screen.button->title, "Open Safari");
    EXPECT_EQ(m.title(), "Menu commands");

    // The app is opened without being activated, so it starts in the background rather than coming
    // to the front.
    m.perform(GuidanceAction::openApp);
    ASSERT_EQ(sim.workspace().openedApplications().size(), 1u);
    EXPECT_EQ(sim.workspace().openedApplications()[0].path, "/Applications/Safari.app");
    EXPECT_FALSE(sim.workspace().openedApplications()[0].configuration.activates);

    run(20, "com.apple.Safari", "Safari", menusOf("Safari"), /*notify=*/true);
    // The model reads a launched app a fixed delay after the launch notice: at 0.999 s it has not
    // looked yet, and the last 0.001 s completes one full second.
    sim.advance(0.999);
    EXPECT_EQ(m.body(), MenuPickerBody::unread);  // it runs, but the picker has not looked yet
    EXPECT_TRUE(m.commands().empty());
    sim.advance(0.001);
    EXPECT_EQ(m.appID(), "com.apple.Safari");
    EXPECT_EQ(m.body(), MenuPickerBody::commands);
    EXPECT_EQ(firstTitles(), (std::vector<std::string>{"Safari File", "Safari Edit"}));
}

// notRunning shows whenever at least one allowed app is installed, and notInstalled only when none
// is; the text names the app only when the list holds exactly one.
TEST_F(MenuPickerModelTest, nothingRunning_screenDependsOnWhatIsInstalled) {
    sim.workspace().installApp("com.apple.Notes", "/Applications/Notes.app");
    const struct {
        std::vector<std::string> apps;
        MenuPickerBody body;
        std::string title;
        bool button;
    } cases[] = {
        {{}, MenuPickerBody::notRunning, "Open the app to see its menus", false},
        {{"com.apple.Notes"}, MenuPickerBody::notRunning, "Open Notes to see its menus", true},
        {{"com.apple.Safari", "com.apple.Notes"}, MenuPickerBody::notRunning, "Open the app to see its menus", false},
        {{"com.apple.Safari"}, MenuPickerBody::notInstalled, "Safari isn't on this computer", false},
        {{"com.apple.Safari", "com.example.gone"},
         MenuPickerBody::notInstalled,
         "the app isn't on this computer",
         false},
    };
    for (const auto& c : cases) {
        auto& m = make(c.apps);
        EXPECT_EQ(m.body(), c.body) << c.title;
        EXPECT_EQ(m.screen().title, c.title);
        EXPECT_EQ(m.screen().button.has_value(), c.button) << c.title;
        // With nothing running the model holds no app, whatever the list.
        EXPECT_EQ(m.appID(), "");
    }
}

TEST_F(MenuPickerModelTest, withoutPermission_choosesTheAppAnyway_andReadsOnceThePollSeesIt) {
    run(10, "com.apple.Safari", "Safari", menusOf("Safari"));
    // Permission goes away after the app starts but before the model is built, so the model still
    // chooses the app yet cannot read it.
    sim.accessibility().setTrusted(false);
    auto& m = make({});
    EXPECT_FALSE(m.trusted());
    EXPECT_EQ(m.body(), MenuPickerBody::permission);
    EXPECT_EQ(m.appID(), "com.apple.Safari");
    EXPECT_TRUE(m.commands().empty());

    sim.accessibility().setTrusted(true);
    // The poll that checks permission fires two seconds after activation: at 1.99 s the permission
    // screen stands, and the extra 0.01 s reaches the poll, which then reads the menus.
    sim.advance(1.99);
    EXPECT_EQ(m.body(), MenuPickerBody::permission);
    sim.advance(0.01);
    EXPECT_EQ(m.body(), MenuPickerBody::commands);
    EXPECT_EQ(firstTitles().size(), 2u);

    // The poll never takes the permission away; a refresh does.
    sim.accessibility().setTrusted(false);
    // Four seconds span more than one poll time, so trusted() staying true does not come from
    // timing.
    sim.advance(4);
    EXPECT_TRUE(m.trusted());
    // An app-activation notice with no app makes the model refresh, and the refresh checks
    // permission afresh.
    sim.workspace().sendNotice(WorkspaceNotice::applicationDidBecomeActive, std::nullopt);
    sim.runUntilIdle();
    EXPECT_EQ(m.body(), MenuPickerBody::permission);
}

TEST_F(MenuPickerModelTest, comingBackToThisApp_refreshesAtOnce) {
    run(10, "com.apple.Safari", "Safari", menusOf("Safari"));
    sim.accessibility().setTrusted(false);
    auto& m = make({});
    sim.accessibility().setTrusted(true);
    // The notice lets the model see the granted permission without waiting for the two-second
    // poll; no time is advanced here.
    sim.workspace().sendNotice(WorkspaceNotice::applicationDidBecomeActive, std::nullopt);
    sim.runUntilIdle();
    EXPECT_EQ(m.body(), MenuPickerBody::commands);
}

TEST_F(MenuPickerModelTest, permissionButton_promptsAndOpensTheSettingsPage) {
    sim.accessibility().setTrusted(false);
    auto& m = make({});
    // Empties the journal of what building the model logged, so the last entry below comes from
    // perform alone.
    sim.takeJournal();
    m.perform(GuidanceAction::openSystemSettings);
    const auto journal = sim.takeJournal();
    ASSERT_FALSE(journal.empty());
    // The permission action ends by opening a settings URL, and exactly one URL reaches the
    // workspace.
    EXPECT_NE(journal.back().find("open x-apple.systempreferences:"), std::string::npos) << journal.back();
    EXPECT_EQ(sim.workspace().openedURLs().size(), 1u);
}

TEST_F(MenuPickerModelTest, chosenAppQuits_theFirstRemainingIsChosen_thenTheNotRunningScreen) {
    run(10, "com.example.alpha", "Alpha", menusOf("Alpha"));
    run(11, "com.example.beta", "Beta", menusOf("Beta"));
    auto& m = make({});
    m.chooseApp("com.example.beta");
    // Quitting the chosen app moves the choice to the first remaining app by name, here the only
    // one left.
    sim.workspace().removeRunningApp(11);
    sim.runUntilIdle();
    EXPECT_EQ(m.appID(), "com.example.alpha");
    EXPECT_EQ(firstTitles().front(), "Alpha File");

    // Another app starting keeps the chosen one while it runs.
    run(12, "com.example.aardvark", "Aardvark", menusOf("Aardvark"), true);
    // One second covers the launch-notice delay, so the refresh for the new app has run; its name
    // sorts first, yet the chosen app keeps its place.
    sim.advance(1);
    EXPECT_EQ(m.appID(), "com.example.alpha");

    // With every app gone the choice is emptied and the screen falls back to notRunning.
    sim.workspace().removeRunningApp(10);
    sim.workspace().removeRunningApp(12);
    sim.runUntilIdle();
    EXPECT_EQ(m.appID(), "");
    EXPECT_EQ(m.body(), MenuPickerBody::notRunning);
}

TEST_F(MenuPickerModelTest, emptyMenus_showTheUnreadScreen_andTryAgainReadsAgain) {
    // An empty menu bar reads as no commands, which shows the unread screen rather than an empty
    // list.
    run(10, "com.example.slow", "Slow", {});
    auto& m = make({"com.example.slow"});
    EXPECT_EQ(m.body(), MenuPickerBody::unread);
    EXPECT_EQ(m.screen().title, "Couldn't read Slow's menus yet");
    // Menus that appear later are picked up by Try Again with no time advanced.
    sim::installMenuBar(sim.accessibility(), 10, sim::menuBar(menusOf("Slow")));
    m.perform(GuidanceAction::tryAgain);
    EXPECT_EQ(m.body(), MenuPickerBody::commands);
}

// Where reading asks the app itself, the picker reads on a worker: it says it
// is reading until the rows arrive on the main queue, and a read overtaken by
// a later one (another app chosen meanwhile) is dropped.
TEST_F(MenuPickerModelTest, menusReadOnAWorker_arriveOnTheMainQueue_andOnlyTheLatestCounts) {
    // The simulator then reads menus on a worker from Qt's global thread pool, which the test
    // drains with waitForDone.
    sim.accessibility().setMenusReadOffMainThread(true);
    run(10, "org.zed.notes", "Zed Notes", menusOf("Zed"));
    run(11, "com.example.atlas", "Atlas", menusOf("Atlas"));
    auto& m = make({});
    // Activation prepared a single read, for the app chosen first.
    EXPECT_EQ(sim.accessibility().menusPrepared(), 1);
    EXPECT_TRUE(m.reading());
    EXPECT_EQ(m.body(), MenuPickerBody::unread);
    EXPECT_EQ(m.screen().title, "Reading Atlas's menus\u2026");
    // The reading screen has neither steps nor a button, so nothing asks the user to act while the
    // worker runs.
    EXPECT_TRUE(m.screen().steps.empty());
    EXPECT_FALSE(m.screen().button);

    m.chooseApp("org.zed.notes");
    // Both reads finish on the pool, then runUntilIdle delivers their results on the main queue;
    // only the later app's rows remain.
    QThreadPool::globalInstance()->waitForDone();
    sim.runUntilIdle();
    EXPECT_FALSE(m.reading());
    EXPECT_EQ(firstTitles(), (std::vector<std::string>{"Zed File", "Zed Edit"}));

    // Reading the same app again keeps its rows shown meanwhile.
    m.perform(GuidanceAction::tryAgain);
    // reading() and body are checked together to show they are separate: a read can be under way
    // while rows are shown.
    EXPECT_TRUE(m.reading());
    EXPECT_EQ(m.body(), MenuPickerBody::commands);
    QThreadPool::globalInstance()->waitForDone();
    sim.runUntilIdle();
    EXPECT_EQ(firstTitles(), (std::vector<std::string>{"Zed File", "Zed Edit"}));
}

// A read whose picker went away finds nobody.
TEST_F(MenuPickerModelTest, aReadThatOutlivesThePicker_isDropped) {
    sim.accessibility().setMenusReadOffMainThread(true);
    run(10, "org.zed.notes", "Zed Notes", menusOf("Zed"));
    make({});
    // The model is destroyed while its worker read is still pending, so the read's result must
    // reach no callback.
    model.reset();
    QThreadPool::globalInstance()->waitForDone();
    sim.runUntilIdle();
    EXPECT_EQ(changes, 1);  // the read starting, nothing after
}

TEST_F(MenuPickerModelTest, theChosenAppIsNamedByAppInfo_orByItsOwnNameWhenTheWorkspaceCantPlaceIt) {
    sim.workspace().installApp("com.example.inked", "/Applications/Inked Pro.app");
    const struct {
        std::string id;
        std::optional<std::string> runningName;
        std::string title;
    } cases[] = {
        {"com.apple.Safari", "Safari Technology", "Safari's menus"},  // the table of known names
        {"com.example.inked", "Inked", "Inked Pro's menus"},          // the installed app's name
        {"com.example.writer", "Writer", "Writer's menus"},           // runs from elsewhere
        {"com.example.nameless", std::nullopt, "nameless's menus"},   // nothing better than the identifier
    };
    for (const auto& c : cases) {
        for (const auto& app : sim.workspace().runningApplications()) {
            // Removes each running app without a notice, so each case runs alone under pid 10.
            sim.workspace().removeRunningApp(app.processIdentifier, false);
        }
        RunningApplication app;
        app.processIdentifier = 10;
        app.bundleIdentifier = c.id;
        app.localizedName = c.runningName;
        sim.workspace().addRunningApp(app, false);
        // No menu bar is installed for pid 10, so every case lands on the unread screen, which
        // uses the same name as the title.
        auto& m = make({c.id});
        EXPECT_EQ(m.title(), c.title);
        EXPECT_EQ(m.body(), MenuPickerBody::unread) << c.id;
        // Drops the eight characters of "'s menus": "Writer's menus" gives "Writer", and the
        // expected text is "Couldn't read Writer's menus yet".
        EXPECT_EQ(m.screen().title, "Couldn't read " + c.title.substr(0, c.title.size() - 8) + "'s menus yet");
    }
}

TEST_F(MenuPickerModelTest, search_filtersTheStoredCommands_withoutReadingAgain) {
    run(10, "com.example.alpha", "Alpha", menusOf("Alpha"));
    auto& m = make({});
    const int before = changes;
    // The query is trimmed and matched without regard to case, and setting it raises the change
    // count by exactly one.
    m.setQuery("  EDIT ");
    EXPECT_EQ(changes, before + 1);
    ASSERT_EQ(m.shown().size(), 1u);
    // A shown command keeps its full path, bar-item title first.
    EXPECT_EQ(m.shown()[0].path, (std::vector<std::string>{"Edit", "Alpha Edit"}));
    // The single match makes a single group; the query below that matches nothing leaves no group
    // at all.
    EXPECT_EQ(m.groups().size(), 1u);
    m.setQuery("no such thing");
    EXPECT_TRUE(m.groups().empty());
    EXPECT_EQ(m.body(), MenuPickerBody::commands);  // an empty result is just an empty list
}

TEST_F(MenuPickerModelTest, aPickedCommand_carriesItsWholePathAndKey) {
    // The scanned command's boolean does not appear in the MenuCommand; only the path and key are
    // compared.
    const ScannedCommand scanned{
        {"File", "Open Recent", "Clear Menu"}, KeyCombo(14, KeyCombo::Modifiers::command), false};
    EXPECT_EQ(MenuCommandPickerModel::command(scanned),
              MenuCommand({"File", "Open Recent", "Clear Menu"}, KeyCombo(14, KeyCombo::Modifiers::command)));
}

TEST_F(MenuPickerModelTest, goingAway_leavesNoObserverTimerOrDelayedRefreshBehind) {
    const std::size_t observersBefore = sim.workspace().observerCount();
    run(10, "com.example.alpha", "Alpha", menusOf("Alpha"));
    make({});
    EXPECT_GT(sim.workspace().observerCount(), observersBefore);
    // A second app launches with a notice, so a delayed refresh is queued when the model is
    // destroyed.
    run(11, "com.example.beta", "Beta", menusOf("Beta"), true);
    sim.runUntilIdle();  // the launch notice arrives and schedules its refresh
    model.reset();
    EXPECT_EQ(sim.workspace().observerCount(), observersBefore);
    // Destroying the model removed its observers and dropped its queued work, leaving the main
    // queue empty.
    EXPECT_EQ(sim.mainQueue().pendingCount(), 0u);
    sim.advance(5);  // nothing runs on a destroyed model
}

TEST_F(MenuPickerModelTest, deactivated_followsNothing_andActivatingAgainRefreshes) {
    run(10, "com.example.alpha", "Alpha", menusOf("Alpha"));
    auto& m = make({});
    // While deactivated, a launch and a quit go unfollowed even past the launch delay and the poll
    // time.
    m.deactivate();
    run(11, "com.example.aaa", "Aaa", menusOf("Aaa"), true);
    sim.workspace().removeRunningApp(10);
    sim.advance(3);
    EXPECT_EQ(m.appID(), "com.example.alpha");
    // Activating refreshes at once: the chosen app has quit, so the choice moves to the one still
    // running.
    m.activate();
    EXPECT_EQ(m.appID(), "com.example.aaa");
}

}  // namespace
}  // namespace velorin
