// The General and About tabs and the permission banner on the simulated
// desktop with the real engine: the banner following the trust flag, the
// copy button's pasteboard text, launch at login, the see-through slider
// shared with the window, the trackpad's state, the cheat sheet.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "TouchInput/MultitouchError.h"
#include "Velorin/App/InputAccess.h"
#include "Velorin/App/PermissionBanner.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Controls/LiquidSlider.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/LiquidToggle.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Editor/SymbolPill.h"
#include "Velorin/Settings/About/AboutTab.h"
#include "Velorin/Settings/General/GeneralTab.h"
#include "Velorin/Settings/SettingsView.h"

namespace velorin {
namespace {

// Each test builds at most one GeneralTab and one AboutTab on the fixture's model. A test that
// needs a fresh tab must delete the old one and null the pointer first, as the trackpad and
// version tests do, because the make functions overwrite the pointer and the destructor deletes
// only what it points to.
class TabsTest : public testing::AppModelFixture {
protected:
    TabsTest() {
        testing::qtApp();
        // Instant motion lets each assertion read the end state right after a click or a config
        // change, without waiting for an animation to finish.
        Motion::setInstant(true);
    }
    ~TabsTest() override {
        // The tabs are deleted in this destructor body, which runs before the base fixture's
        // members are destroyed. So they go while the model they were built on still exists.
        delete general;
        delete about;
        Motion::setInstant(false);
    }
    GeneralTab& makeGeneral() {
        // The model is made only when the test has not made one already. Tests that call makeModel
        // or writeConfig first keep that model and its setup.
        if (!model) makeModel();
        general = new GeneralTab(*model);
        general->resize(764, 540);
        general->show();
        return *general;
    }
    AboutTab& makeAbout() {
        if (!model) makeModel();
        about = new AboutTab(*model);
        about->resize(764, 540);
        about->show();
        return *about;
    }
    // Runs the queued refreshes.
    static void settle() {
        // Deferred deletions are not flushed here. Tests that check a widget has gone flush them
        // after settling, since a widget dropped with deleteLater stays findable by findChild
        // until then.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    template <typename T = QWidget>
    T* find(QWidget* in, const char* name) const {
        // findChild searches recursively by object name and returns null when nothing matches. The
        // tests use that null to tell whether a part of a tab exists at all.
        return in->findChild<T*>(name);
    }

    GeneralTab* general = nullptr;
    AboutTab* about = nullptr;
};

TEST_F(TabsTest, permissionPart_followsTheTrustFlag) {
    // Trust is withdrawn before the tab is built, so the tab starts with the banner and the help
    // card rather than the granted card.
    sim.accessibility().setTrusted(false);
    auto& tab = makeGeneral();
    model->engine().refreshPermissions();
    settle();
    EXPECT_NE(find(&tab, "permissionBanner"), nullptr);
    EXPECT_NE(find(&tab, "general.stillNotWorking"), nullptr);
    EXPECT_EQ(find(&tab, "general.granted"), nullptr);

    // "Request Access" reads the trust again: once granted, only the granted card remains.
    sim.accessibility().setTrusted(true);
    find<QAbstractButton>(&tab, "permission.request")->click();
    settle();
    // Flushes deferred deletions so the banner and card that the refresh dropped are really gone
    // before findChild looks for them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(model->engine().accessibilityTrusted().get());
    EXPECT_EQ(find(&tab, "permissionBanner"), nullptr);
    EXPECT_EQ(find(&tab, "general.stillNotWorking"), nullptr);
    ASSERT_NE(find(&tab, "general.granted"), nullptr);

    // The engine's own re-reading takes it away again.
    sim.accessibility().setTrusted(false);
    model->engine().refreshPermissions();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(find(&tab, "permissionBanner"), nullptr);
    EXPECT_EQ(find(&tab, "general.granted"), nullptr);
}

// What the platform finds, set by each test and taken away after it.
struct ScopedInputAccessFacts {
    // The installed function captures this and returns facts by value at each call. Changing facts
    // after installation, as the request test does between clicks, changes what the next check
    // finds.
    InputAccessFacts facts;
    ScopedInputAccessFacts() {
        installInputAccessFacts([this] { return facts; });
    }
    ~ScopedInputAccessFacts() { installInputAccessFacts({}); }
};

TEST_F(TabsTest, helpCard_showsEachMissingAccessWithItsCommands) {
    ScopedInputAccessFacts found;
    // Missing uinput plus one unreadable touchpad should give exactly two reasons, in the order
    // typing first, then touchpad.
    found.facts.uinputExists = false;
    found.facts.uinputWritable = false;
    found.facts.unreadableTouchpads = {"/dev/input/event5"};
    sim.accessibility().setTrusted(false);
    auto& tab = makeGeneral();
    model->engine().refreshPermissions();
    settle();
    auto* card = find(&tab, "general.stillNotWorking");
    ASSERT_NE(card, nullptr);
    QStringList reasons;
    for (auto* t : card->findChildren<ThemedText*>("general.reason")) reasons << t->text();
    EXPECT_EQ(reasons, (QStringList{"Velorin can't type keys", "Velorin can't read the touchpad"}));
    QStringList commands;
    for (auto* l : card->findChildren<QLabel*>("general.command")) commands << l->text();
    EXPECT_TRUE(commands.contains("sudo modprobe uinput")) << commands.join(" | ").toStdString();
    EXPECT_TRUE(commands.contains("sudo udevadm control --reload-rules")) << commands.join(" | ").toStdString();
    for (const QString& c : commands) EXPECT_FALSE(c.contains("tccutil"));

    const auto copies = card->findChildren<QAbstractButton*>("general.stepCopy");
    ASSERT_FALSE(copies.empty());
    // The first copy button belongs to the first step, so the pasteboard must hold the modprobe
    // command rather than the udev reload.
    copies.front()->click();
    EXPECT_EQ(sim.pasteboard().string(), "sudo modprobe uinput");
}

TEST_F(TabsTest, requestAccess_checksAgainAtOnce_andSaysWhatItFound) {
    ScopedInputAccessFacts found;
    found.facts.uinputWritable = false;
    makeModel();
    PermissionBanner banner(*model);
    // Before any request the result line is empty; it is filled only by a click.
    EXPECT_EQ(banner.resultText(), "");
    banner.requestButton()->click();
    EXPECT_EQ(banner.resultText(), "Checked just now: still no access to /dev/uinput.");
    // Flipping the fact between clicks shows that each click checks again rather than reusing the
    // first answer.
    found.facts.uinputWritable = true;
    banner.requestButton()->click();
    EXPECT_EQ(banner.resultText(), "Checked just now: Velorin has input access.");
}

TEST_F(TabsTest, banner_opensTheSettingsPage) {
    makeModel();
    PermissionBanner banner(*model);
    // Drains whatever building the model and banner recorded, so the second take holds only what
    // the settings button did.
    sim.takeJournal();
    banner.settingsButton()->click();
    const auto journal = sim.takeJournal();
    EXPECT_FALSE(journal.empty());  // the workspace opened the permissions page
    EXPECT_EQ(banner.requestButton()->text(), "Request Access");
    EXPECT_EQ(banner.settingsButton()->text(), "Show the Steps");
}

TEST_F(TabsTest, copy_leavesExactlyTheReapplyCommandOnThePasteboard) {
    sim.accessibility().setTrusted(false);
    // A different pasteboard string is set first, so the later check proves the copy replaced it
    // with exactly the reapply command.
    sim.pasteboard().setString("something else");
    auto& tab = makeGeneral();
    model->engine().refreshPermissions();
    settle();
    auto* details = find(&tab, "general.disclosureDetails");
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isVisible());  // closed at first
    find<QAbstractButton>(&tab, "general.disclosure")->click();
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->findChild<QLabel*>("general.command")->text(),
              "sudo udevadm trigger --action=change --subsystem-match=input --subsystem-match=misc");

    // Records are cleared so the first haptic performed afterwards is the one the copy button
    // played.
    sim.haptics().clearRecords();
    find<QAbstractButton>(&tab, "general.copy")->click();
    EXPECT_EQ(sim.pasteboard().string(),
              "sudo udevadm trigger --action=change --subsystem-match=input --subsystem-match=misc");
    const auto performed = sim.haptics().performed();
    ASSERT_FALSE(performed.empty());
    EXPECT_EQ(performed.front(), (sim::HapticFeedback{HapticPattern::alignment, HapticPerformanceTime::now}));
}

TEST_F(TabsTest, launchAtLogin_registersAndUnregisters_andAFailureShowsInTheSharedSlot) {
    auto& tab = makeGeneral();
    LiquidToggle* toggle = tab.launchToggle();
    EXPECT_FALSE(toggle->isOn());
    toggle->liquidSwitch()->click();
    settle();
    EXPECT_EQ(sim.loginItems().status(), LoginItemStatus::enabled);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(model->saveError.get());

    // failNext makes only the next login-item call fail. The toggle then shows the system's real
    // status, and the error appears in the model's shared saveError slot with the "Launch at
    // login: " prefix.
    sim.loginItems().failNext("The operation couldn't be completed.");
    toggle->liquidSwitch()->click();
    settle();
    EXPECT_EQ(model->saveError.get(), "Launch at login: The operation couldn't be completed.");
    EXPECT_TRUE(toggle->isOn());  // the system's answer: still registered
    EXPECT_EQ(sim.loginItems().status(), LoginItemStatus::enabled);

    // A later successful change clears saveError, so an old failure does not linger next to a
    // working toggle.
    toggle->liquidSwitch()->click();
    settle();
    EXPECT_EQ(sim.loginItems().status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(model->saveError.get());
}

TEST_F(TabsTest, seeThroughSlider_writesTheDefault_andTheWindowFollowsAtOnce) {
    makeModel();
    SettingsView view(*model, SettingsContent::standard());
    view.resize(820, 580);
    model->selectedTab.set(SettingsTab::general);
    auto* tab = qobject_cast<GeneralTab*>(view.tabView());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->seeThroughValue()->text(), "Off");
    // Worked numbers: 0.35 is stored as is, the label shows 35%, and the window's layer becomes
    // the desktop backdrop at 1 − 0.35 = 0.65.
    tab->seeThroughSlider()->setValue(0.35);
    EXPECT_DOUBLE_EQ(sim.defaults().doubleForKey("windowSeeThrough"), 0.35);
    EXPECT_EQ(tab->seeThroughValue()->text(), "35%");
    EXPECT_EQ(view.layers(), (WindowLayers{Backdrop::desktop, 1 - 0.35}));
    EXPECT_FALSE(std::filesystem::exists(configFile()));  // nothing here touches the configuration

    // Stored elsewhere: the slider and the label follow, the label unclamped.
    sim.defaults().set("windowSeeThrough", PropertyValue(0.8));
    // A stored 0.8 reads as 80% in the label, while the slider itself is held at 0.6.
    EXPECT_EQ(tab->seeThroughValue()->text(), "80%");
    EXPECT_EQ(tab->seeThroughSlider()->value(), 0.6);
    EXPECT_DOUBLE_EQ(sim.defaults().doubleForKey("windowSeeThrough"), 0.8);  // the slider wrote nothing back

    // Reduce Transparency disables the slider and swaps the note. The value label keeps the stored
    // 80%, and turning the setting off restores the usual note.
    sim.displaySettings().setReduceTransparency(true);
    EXPECT_FALSE(tab->seeThroughSlider()->isEnabled());
    EXPECT_EQ(tab->seeThroughNote()->text(), "Off because Reduce Transparency is on in your desktop's settings.");
    EXPECT_EQ(tab->seeThroughValue()->text(), "80%");
    sim.displaySettings().setReduceTransparency(false);
    EXPECT_TRUE(tab->seeThroughSlider()->isEnabled());
    EXPECT_EQ(tab->seeThroughNote()->text(),
              "Lets your desktop show softly through the water. Cards stay frosted so text is easy to read.");

    // A compositing manager that stops turns it off the same way, and says so.
    sim.displaySettings().setCompositing(false);
    EXPECT_FALSE(tab->seeThroughSlider()->isEnabled());
    EXPECT_EQ(tab->seeThroughNote()->text(), "Off because no compositing manager is running on your desktop.");
    EXPECT_EQ(tab->seeThroughValue()->text(), "80%");
    sim.displaySettings().setCompositing(true);
    EXPECT_TRUE(tab->seeThroughSlider()->isEnabled());
}

TEST_F(TabsTest, trackpadCard_listeningStoppedOrTheStartError) {
    // With noDevices the engine fails to start. The card must show the engine's start error text
    // exactly, not a fixed message.
    touchpad->failure = MultitouchError::noDevices();
    auto& tab = makeGeneral();
    EXPECT_FALSE(model->engine().isRunning().get());
    EXPECT_EQ(tab.trackpadStatus()->text().toStdString(), *model->engine().startError().get());
    // The tab is deleted before the model is reset, since it was built on that model. Resetting
    // lets the next makeGeneral build a new model once the failure is cleared.
    delete general;
    general = nullptr;
    model.reset();

    touchpad->failure.reset();
    auto& running = makeGeneral();
    EXPECT_EQ(running.trackpadStatus()->text(), "Listening");
    // No settle follows stop, so the status label must change as soon as the engine's running
    // value changes.
    model->engine().stop();
    EXPECT_EQ(running.trackpadStatus()->text(), "Stopped");
}

TEST_F(TabsTest, about_versionFromTheBundle) {
    sim.bundle().setInfo("CFBundleShortVersionString", PropertyValue(std::string("0.1.0")));
    auto& tab = makeAbout();
    EXPECT_EQ(tab.versionChip()->text(), "Version 0.1.0");
    // The first tab is deleted so makeAbout's new tab reads the bundle again and the old one is
    // not left behind.
    delete about;
    about = nullptr;
    // With no short version string in the bundle, the chip falls back to "Version dev".
    sim.bundle().setInfo("CFBundleShortVersionString", std::nullopt);
    EXPECT_EQ(makeAbout().versionChip()->text(), "Version dev");
}

TEST_F(TabsTest, about_linksCarryTheirSymbols) {
    auto& tab = makeAbout();
    struct Case {
        const char* name;
        const char* title;
        const char* symbol;
    };
    for (const Case& c : {Case{"about.link.whatsNew", "What's new", "sparkles"},
                          Case{"about.link.report", "Report a problem", "ladybug.fill"}}) {
        SCOPED_TRACE(c.name);
        auto* link = find<SymbolPill>(&tab, c.name);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->title(), c.title);
        EXPECT_EQ(link->symbol(), c.symbol);
        // Each symbol name must resolve to a glyph, so a link cannot name a symbol the table does
        // not have.
        EXPECT_TRUE(Symbols::glyph(c.symbol).has_value());
    }
}

TEST_F(TabsTest, about_cheatSheetFollowsTheConfiguration_rowsKeptByGesture) {
    AppConfig empty;
    // A default-constructed configuration has no shortcuts, so the tab starts on the empty text.
    writeConfig(empty);
    auto& tab = makeAbout();
    EXPECT_TRUE(tab.emptyText()->isVisible());
    EXPECT_FALSE(tab.cheatSheet()->isVisible());

    AppConfig config = model->config();
    config.bindings = {testing::binding(Gesture::tap(4, 1), Action::media(MediaKey::mute)),
                       testing::binding(Gesture::hold(3), Action::media(MediaKey::next))};
    model->setConfig(config);
    settle();
    ASSERT_TRUE(tab.cheatSheet()->isVisible());
    EXPECT_FALSE(tab.emptyText()->isVisible());
    auto rows = tab.cheatSheet()->rowWidgets();
    ASSERT_EQ(rows.size(), 2u);
    // Rows do not follow configuration order: the hold, second in the configuration, comes first.
    EXPECT_EQ(rows[0]->accessibleName(), "3-finger hold → Next track (Mine)");
    EXPECT_EQ(rows[1]->accessibleName(), "4-finger tap → Mute (Mine)");
    // A QPointer turns null if its widget is deleted. The later comparison therefore shows that
    // the hold's row survived the change and was not rebuilt.
    QPointer<QWidget> hold = rows[0];

    config.bindings.push_back(testing::binding(Gesture::tap(2, 1), Action::media(MediaKey::playPause)));
    // Limiting the 4-finger tap to one app drops it from the sheet. The count stays at two even
    // though a binding was added.
    config.bindings[0].apps = {"com.apple.Safari"};  // the 4-finger tap: no longer everywhere
    model->setConfig(config);
    settle();
    // Flushes deferred deletions so the dropped tap's row is gone before the rows are read again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rows = tab.cheatSheet()->rowWidgets();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->accessibleName(), "2-finger tap → Play / Pause (Mine)");
    EXPECT_EQ(rows[1], hold.data());  // updated in place, not made again

    // With the configuration disabled the empty text shows again, even though the bindings remain.
    config.isEnabled = false;
    model->setConfig(config);
    settle();
    EXPECT_TRUE(tab.emptyText()->isVisible());
}

TEST_F(TabsTest, cheatSheet_columnsAdaptToTheWidth) {
    AppConfig config;
    // Five 1- to 5-finger taps give enough rows to see both wrapping and stacking.
    for (int fingers = 1; fingers <= 5; ++fingers) {
        config.bindings.push_back(testing::binding(Gesture::tap(fingers, 1), Action::media(MediaKey::mute)));
    }
    writeConfig(config);
    auto& tab = makeAbout();
    CheatSheetGrid* grid = tab.cheatSheet();
    // At 700 wide the grid fits two columns. The second row sits one row width plus columnSpacing
    // to the right, and the third starts the next line one row height plus rowSpacing down.
    grid->resize(700, grid->heightForWidth(700));
    EXPECT_EQ(grid->columns(), 2);
    auto rows = grid->rowWidgets();
    EXPECT_EQ(rows[1]->x(), rows[0]->width() + CheatSheetGrid::columnSpacing);
    EXPECT_EQ(rows[2]->y(), rows[0]->height() + CheatSheetGrid::rowSpacing);
    grid->resize(600, grid->heightForWidth(600));
    EXPECT_EQ(grid->columns(), 1);
    // At 600 wide there is one column, so the height is five row heights plus four rowSpacing gaps
    // between them.
    EXPECT_EQ(grid->heightForWidth(600), 5 * rows[0]->height() + 4 * CheatSheetGrid::rowSpacing);
}

}  // namespace
}  // namespace velorin
