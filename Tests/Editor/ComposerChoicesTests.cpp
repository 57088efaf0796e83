/*
 * Drives the action composer's choice panels offscreen through ActionComposerTest: the link field,
 * the menu-command panel and its picker sheet, the shortcut list read from an external tool, the
 * key recorder with its caps and presets, and the app grid with its chooser. Each test opens a
 * composer on an action and works named child widgets. It then checks what the fixture recorded:
 * the stored action, the edit count, the calls to chosen and the file-panel requests. Each panel's
 * subclass adds helpers, and the app panel seeds installed and running apps on the simulated
 * workspace.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include "Actions/MenuScanner.h"
#include "ComposerFixture.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/PulseDot.h"
#include "Velorin/Editor/AppChooser.h"
#include "Velorin/Editor/Composer/AppChoices.h"
#include "Velorin/Editor/Composer/KeyListenButton.h"
#include "Velorin/Editor/Composer/Keycaps.h"
#include "Velorin/Editor/MenuPicker/MenuCommandPicker.h"

namespace velorin {
namespace {

// --- The website-or-file panel ---

TEST_F(ActionComposerTest, linkField_writesEveryEditUntrimmed_withoutFeedbackOrChosen) {
    // Every keystroke writes the field's text as it stands, untrimmed. Typing never calls chosen
    // and gives no haptic feedback.
    open(Action::open(""));
    auto* field = part<QLineEdit>("composer.linkField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), "wikipedia.org, notion://\u2026, or a path like ~/Documents");
    const auto before = haptics();
    field->setFocus();
    QTest::keyClicks(field, " ~/Docs ");
    EXPECT_EQ(stored, Action::open(" ~/Docs "));
    // One write per typed character: " ~/Docs " has 8 characters, so there are 8 edits and the
    // cursor ends at position 8.
    EXPECT_EQ(edits, 8);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(haptics(), before);
    // Typing never rebuilds the field: it keeps its cursor.
    EXPECT_EQ(part<QLineEdit>("composer.linkField"), field);
    EXPECT_EQ(field->cursorPosition(), 8);
}

TEST_F(ActionComposerTest, linkField_showsWhatOpens) {
    struct Case {
        std::string text;
        QString symbol;
        QString status;
    };
    const std::vector<Case> cases{
        {"~/Documents", "doc.fill", "Opens /Users/tester/Documents"},
        {"wikipedia", "link", "Opens https://wikipedia"},
        {"notion://page", "link", "Opens notion://page"},
        {"", "link", "Type a website, a link into an app, or a file or folder."},
        {"   ", "link", "Type a website, a link into an app, or a file or folder."},
    };
    open(Action::open(""));
    for (const auto& c : cases) {
        // setAction refreshes the same composer for each case, without reopening it.
        composer->setAction(Action::open(c.text));
        EXPECT_EQ(part<QWidget>("composer.linkIcon")->property("symbol").toString(), c.symbol) << c.text;
        EXPECT_EQ(text("composer.linkStatus"), c.status) << c.text;
    }
}

TEST_F(ActionComposerTest, linkField_showsItsWholePlaceholder_atEveryComposerWidth) {
    open(Action::open(""));
    auto* field = part<QLineEdit>("composer.linkField");
    auto* choose = part<QWidget>("composer.chooseFile");
    // The placeholder's width in the field's own font; the field must be at least this wide plus
    // margins at every width.
    const int placeholder = field->fontMetrics().horizontalAdvance(field->placeholderText());
    // The narrowest composer is the studio's popover's; the editor's is wider.
    const struct {
        int width;
        std::optional<bool> buttonBeside;
    } cases[] = {{780, true}, {600, std::nullopt}, {560, false}, {520, false}};
    for (const auto& c : cases) {
        window->resize(c.width, 700);
        QCoreApplication::processEvents();
        // The line edit keeps about 2 points of margin on each side of its text.
        EXPECT_GE(field->width() - 4, placeholder) << c.width;
        const QRect fieldBox(field->mapTo(window.get(), QPoint()), field->size());
        const QRect buttonBox(choose->mapTo(window.get(), QPoint()), choose->size());
        if (c.buttonBeside) {
            // The button counts as below when its top lies under the field's bottom, and as beside
            // otherwise.
            EXPECT_EQ(buttonBox.top() > fieldBox.bottom(), !*c.buttonBeside) << c.width;
        }
        // At every width the button stays inside the composer's right edge.
        EXPECT_LE(buttonBox.right(), composer->mapTo(window.get(), QPoint(composer->width(), 0)).x()) << c.width;
    }
}

TEST_F(ActionComposerTest, linkField_returnConfirmsOnlyWhatResolves) {
    open(Action::open(""));
    auto* field = part<QLineEdit>("composer.linkField");
    // An empty field resolves to nothing, so Return does not confirm.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(chosen, 0);
    composer->setAction(Action::open("example.org"));
    const int editsBefore = edits;
    QTest::keyClick(field, Qt::Key_Return);
    // Return calls chosen once for text that resolves, without writing again.
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(edits, editsBefore);  // nothing more is written
}

TEST_F(ActionComposerTest, chooseFile_picksThePlainPath_andACancelChangesNothing) {
    open(Action::open("typed"));
    auto* button = part<QAbstractButton>("composer.chooseFile");
    // panelAnswer starts unset, so the panel is cancelled. The request is recorded all the same,
    // and nothing else changes.
    button->click();  // the panel is cancelled
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].what, ActionComposer::FileRequest::What::fileOrFolder);
    EXPECT_EQ(stored, Action::open("typed"));
    EXPECT_EQ(chosen, 0);

    panelAnswer = "/Users/tester/Projects";
    button->click();
    EXPECT_EQ(stored, Action::open("/Users/tester/Projects"));
    // chosen ran once, and only after the chosen path had been written.
    EXPECT_EQ(chosenAfterWrite, std::vector<Action>{Action::open("/Users/tester/Projects")});
    EXPECT_EQ(part<QLineEdit>("composer.linkField")->text(), "/Users/tester/Projects");
    EXPECT_EQ(text("composer.linkStatus"), "Opens /Users/tester/Projects");
}

// --- The menu command panel ---

TEST_F(ActionComposerTest, menuPanel_showsThePathAsCrumbs_withTheCommandsKeys) {
    // A three-part path shows three crumbs with two chevrons between them. Only the last crumb is
    // bold, the key shows as small caps, the button is secondary, and no hint is shown while a
    // command is set.
    open(Action::menuItem(MenuCommand({"File", "Export", "PDF"}, KeyCombo(14, KeyCombo::Modifiers::command))));
    std::vector<std::pair<QString, bool>> crumbs;
    for (auto* c : composer->panel()->findChildren<QWidget*>("composer.crumb")) {
        // Crumb text and boldness are read as properties, from visible crumbs only.
        if (c->isVisible()) crumbs.emplace_back(c->property("text").toString(), c->property("bold").toBool());
    }
    EXPECT_EQ(crumbs, (std::vector<std::pair<QString, bool>>{{"File", false}, {"Export", false}, {"PDF", true}}));
    int chevrons = 0;
    for (auto* c : composer->panel()->findChildren<QWidget*>("composer.chevron")) chevrons += c->isVisible();
    EXPECT_EQ(chevrons, 2);
    auto* caps = part<Keycaps>("composer.keycaps");
    ASSERT_NE(caps, nullptr);
    EXPECT_TRUE(caps->isSmall());
    EXPECT_EQ(caps->parts(), (std::vector<std::string>{"Ctrl", "E"}));
    auto* choose = part<PillButton>("composer.menuChoose");
    EXPECT_EQ(choose->text(), "Choose Another\u2026");
    EXPECT_FALSE(choose->isPrimary());
    EXPECT_EQ(part<QWidget>("composer.menuHint"), nullptr);

    // A command without a key shows no caps.
    composer->setAction(Action::menuItem(MenuCommand({"Edit", "Copy"})));
    EXPECT_EQ(part<Keycaps>("composer.keycaps"), nullptr);
}

// The menu panel's caps read as the combination does, as the picker lists it.
TEST_F(ActionComposerTest, menuPanel_writesTheKeyAsTheCombinationReads) {
    using M = KeyCombo::Modifiers;
    struct Case {
        KeyCombo key;
        std::vector<std::string> caps;
    };
    // Modifiers are shown in a fixed order whatever order they were given in: shift with command
    // reads Ctrl, Shift, just as command with shift does.
    const Case cases[] = {
        {KeyCombo(24, {M::shift, M::command}), {"Ctrl", "Shift", "="}},
        {KeyCombo(24, M::command), {"Ctrl", "="}},
        {KeyCombo::screenshot, {"Ctrl", "Shift", "4"}},
    };
    for (const auto& c : cases) {
        const MenuCommand command({"View", "Zoom"}, c.key);
        // The first pass opens the composer; later passes reuse it through setAction.
        if (window)
            composer->setAction(Action::menuItem(command));
        else
            open(Action::menuItem(command));
        auto* caps = part<Keycaps>("composer.keycaps");
        ASSERT_NE(caps, nullptr) << c.key.description();
        EXPECT_EQ(caps->parts(), c.caps) << c.key.description();
    }
}

TEST_F(ActionComposerTest, menuPanel_emptyPath_hintsAndCancellingThePickerKeepsIt) {
    open(Action::window(WindowCommand::leftHalf));
    // Switching a window action to the menu kind stores an empty menu command, as checked after
    // the cancel.
    choose(Kind::menu);
    EXPECT_EQ(text("composer.menuHint"),
              "Pick a command from any app's menus. It runs in whichever app is in front, if that app has it.");
    auto* button = part<PillButton>("composer.menuChoose");
    EXPECT_EQ(button->text(), "Choose from an App's Menus\u2026");
    EXPECT_TRUE(button->isPrimary());
    button->click();
    // The picker opens as a sheet on the host, and the composer reports that it is choosing until
    // the sheet goes away.
    EXPECT_TRUE(composer->choosingMenu());
    auto* picker = qobject_cast<MenuCommandPicker*>(host->topSheet());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->model().apps().empty());  // every running app
    picker->findChild<QAbstractButton*>("menuPicker.cancel")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(composer->choosingMenu());
    EXPECT_EQ(stored, Action::menuItem(MenuCommand()));
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(host->isPresenting());
}

TEST_F(ActionComposerTest, menuPicker_aPickWritesTheCommandThenCallsChosen) {
    // Trusted accessibility and a menu bar installed for process 10 give the picker one section
    // with one command in it.
    sim.accessibility().setTrusted(true);
    RunningApplication app;
    app.processIdentifier = 10;
    app.bundleIdentifier = "com.example.writer";
    app.localizedName = "Writer";
    sim::installMenuBar(
        sim.accessibility(), 10,
        sim::menuBar({sim::menuBarItem("Apple", {}),
                      sim::menuBarItem("Edit", {sim::menuItem("Copy", sim::MenuKey{"C", 0.0, std::nullopt})})}));
    sim.workspace().addRunningApp(app, false);
    open(Action::menuItem(MenuCommand()));
    part<QAbstractButton>("composer.menuChoose")->click();
    auto* picker = qobject_cast<MenuCommandPicker*>(host->topSheet());
    ASSERT_NE(picker, nullptr);
    QListView* list = picker->list();
    ASSERT_EQ(list->model()->rowCount(), 2);  // the section and the command
    // Clicks the centre of row 1's rectangle, in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    // The menu item's key comes back as a combination with the command modifier.
    const Action expected = Action::menuItem(MenuCommand({"Edit", "Copy"}, KeyCombo(8, KeyCombo::Modifiers::command)));
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(chosenAfterWrite, std::vector<Action>{expected});
    EXPECT_FALSE(composer->choosingMenu());
    EXPECT_FALSE(host->isPresenting());
}

// --- The shortcut panel ---

class ShortcutPanelTest : public ActionComposerTest {
protected:
    void waitForList() {
        // Up to 500 rounds: each waits up to 10 ms for due main-queue work and runs it, stopping
        // once the composer reports the list loaded. An ASSERT failing in this helper returns only
        // from the helper; the test itself goes on.
        for (int i = 0; i < 500 && !composer->loadedShortcuts(); ++i) {
            sim.mainQueue().waitUntilDue(std::chrono::milliseconds(10));
            sim.runUntilIdle();
        }
        ASSERT_TRUE(composer->loadedShortcuts());
        // Lets Qt handle the widget events from building the list before tiles are read.
        QCoreApplication::processEvents();
    }
};

TEST_F(ShortcutPanelTest, listsTheToolsNamesSortedWithoutRegardToCase_andATapPicksOne) {
    // Blank lines are dropped and leading spaces kept, so "  padded" sorts first. The sort ignores
    // case, which puts Apple before banana. The tile for the stored name "banana" is the one lit.
    sim.processes().setOutput("/usr/bin/shortcuts", {"list"}, "zebra\n\nApple\n  padded\nbanana\n\n");
    open(Action::shortcut("banana"));
    EXPECT_EQ(text("composer.shortcutsMessage"), "Reading your shortcuts\u2026");
    waitForList();
    EXPECT_EQ(titles(), (std::vector<QString>{"  padded", "Apple", "banana", "zebra"}));
    EXPECT_EQ(onTiles(), std::vector<QString>{"banana"});
    tile("zebra")->click();
    EXPECT_EQ(stored, Action::shortcut("zebra"));
    EXPECT_EQ(chosen, 1);
    // Read once per composer: another visit does not run the tool again.
    choose(Kind::media);
    choose(Kind::shortcut);
    // Only one run of the tool is recorded across both visits.
    EXPECT_EQ(sim.processes().runs().size(), 1u);
    EXPECT_EQ(titles().size(), 4u);
}

TEST_F(ShortcutPanelTest, withoutTheTool_saysLinuxHasNone_andOpensNothing) {
    // If the tool cannot start, the panel shows only a message, with no tiles and no button to
    // open anything.
    sim.processes().setUnstartable("/usr/bin/shortcuts");
    open(Action::shortcut(""));
    waitForList();
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(text("composer.shortcutsMessage"),
              "There is no Shortcuts tool on Linux, so there are no shortcuts to run here.");
    EXPECT_TRUE(composer->panel()->findChildren<QAbstractButton*>("composer.openShortcuts").isEmpty());
    EXPECT_TRUE(sim.workspace().openedApplications().empty());
}

TEST_F(ShortcutPanelTest, aListThatArrivesAfterTheComposerIsGone_isDropped) {
    sim.processes().setOutput("/usr/bin/shortcuts", {"list"}, "One\n");
    open(Action::shortcut(""));
    // Destroys the composer while the list may still be pending.
    window.reset();
    // Waits for every task on Qt's global thread pool, so the result is ready before the main
    // queue runs and must be dropped rather than delivered.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_NO_FATAL_FAILURE(sim.runUntilIdle());
}

// --- The keys panel ---

using M = KeyCombo::Modifiers;

class KeysPanelTest : public ActionComposerTest {
protected:
    Keycaps* caps() const { return part<Keycaps>("composer.keycaps"); }
    KeyListenButton* listen() const { return part<KeyListenButton>("composer.recordKeys"); }
    QString listenText() const { return listen()->text().trimmed(); }
};

TEST_F(KeysPanelTest, showsTheCombinationAsCaps_andThePresetThatIsIt) {
    open(Action::keystroke(KeyCombo::missionControl));
    // The caps are full size here, not the menu panel's small ones.
    EXPECT_EQ(caps()->parts(), (std::vector<std::string>{"Ctrl", "\u2191"}));
    EXPECT_FALSE(caps()->isSmall());
    // The four presets in order. Only the one whose combination equals the action is lit.
    EXPECT_EQ(titles(), (std::vector<QString>{"Overview", "App windows", "Search", "Screenshot"}));
    EXPECT_EQ(onTiles(), std::vector<QString>{"Overview"});
    tile("Search")->click();
    EXPECT_EQ(stored, Action::keystroke(KeyCombo(49, M::command)));
    EXPECT_EQ(onTiles(), std::vector<QString>{"Search"});
    EXPECT_EQ(chosen, 1);
    // Any other combination leaves every preset off.
    composer->setAction(Action::keystroke(KeyCombo(8, M::command)));
    EXPECT_TRUE(onTiles().empty());
    EXPECT_EQ(caps()->parts(), (std::vector<std::string>{"Ctrl", "C"}));
}

TEST_F(KeysPanelTest, recordingFromKeyEvents_writesTheMacFormThenCallsChosen) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyCombo combo;
        std::vector<std::string> caps;
    };
    // Qt's ControlModifier becomes the command modifier and AltModifier the option modifier in the
    // stored combination. The caps then show them as Ctrl and Alt.
    const std::vector<Case> cases{
        {Qt::Key_K,
         Qt::ControlModifier | Qt::ShiftModifier,
         KeyCombo(40, {M::command, M::shift}),
         {"Ctrl", "Shift", "K"}},
        {Qt::Key_F5, {}, KeyCombo(96, {}), {"F5"}},
        {Qt::Key_Escape, Qt::AltModifier, KeyCombo(53, M::option), {"Alt", "Esc"}},
        {Qt::Key_Return, {}, KeyCombo(36, {}), {"Enter"}},
    };
    for (const auto& c : cases) {
        // Each case reopens on the same action, so every case starts out of listening with the
        // primary "Record Keys" button.
        open(Action::keystroke(KeyCombo::spotlight));
        EXPECT_EQ(listenText(), "Record Keys");
        EXPECT_TRUE(listen()->isPrimary());
        listen()->click();
        EXPECT_TRUE(listen()->isListening());
        EXPECT_EQ(listenText(), "Press the keys\u2026 (Esc cancels)");
        EXPECT_FALSE(listen()->isPrimary());
        EXPECT_TRUE(listen()->dot()->isVisible());
        // The key press goes to the window, not to the button.
        QTest::keyClick(window.get(), Qt::Key(c.key), c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(stored, Action::keystroke(c.combo));
        EXPECT_EQ(chosenAfterWrite, std::vector<Action>{Action::keystroke(c.combo)});
        EXPECT_FALSE(listen()->isListening());
        EXPECT_EQ(listenText(), "Record Keys");
        EXPECT_EQ(caps()->parts(), c.caps);
    }
}

TEST_F(KeysPanelTest, escapeOrPressingTheButtonAgain_recordsNothing) {
    open(Action::keystroke(KeyCombo::spotlight));
    listen()->click();
    // Escape stops listening without writing anything.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(listen()->isListening());
    listen()->click();
    // A second click toggles listening off again, so the later Ctrl+K writes nothing.
    listen()->click();
    EXPECT_FALSE(listen()->isListening());
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(chosen, 0);
}

TEST_F(KeysPanelTest, leavingTheScreenStopsListening) {
    open(Action::keystroke(KeyCombo::spotlight));
    listen()->click();
    QPointer<KeyListenButton> button(listen());
    // Choosing the media kind stores playPause. The later key press must not replace it.
    choose(Kind::media);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(stored, Action::media(MediaKey::playPause));
    // QPointer becomes null if the button was deleted with its panel; a deleted button or one no
    // longer listening both pass.
    EXPECT_TRUE(!button || !button->isListening());
}

TEST(Keycaps, smallCapsAreAtLeast18Tall_3Apart) {
    testing::qtApp();
    sim::SimPlatform sim;
    // Option plus function gives two parts, not three: no cap is drawn for the function modifier.
    Keycaps caps(KeyCombo(120, {M::option, M::function}), true);
    EXPECT_EQ(caps.parts(), (std::vector<std::string>{"Alt", "F2"}));
    const auto rects = caps.capRects();
    ASSERT_EQ(rects.size(), 2u);
    for (const auto& r : rects) {
        EXPECT_GE(r.height(), 18);
        // Small caps are at least 18 tall and at least 18 plus 4 points of padding on each side
        // wide, so 26.
        EXPECT_GE(r.width(), 18 + 2 * 4);
    }
    // The gap is measured from one cap's right edge to the next one's left. Small caps sit 3
    // apart; full-size caps are 40 tall and 6 apart.
    EXPECT_DOUBLE_EQ(rects[1].left() - rects[0].right(), 3);
    Keycaps normal(KeyCombo(21, {M::command, M::shift}), false);
    const auto big = normal.capRects();
    ASSERT_EQ(big.size(), 3u);
    EXPECT_DOUBLE_EQ(big[0].height(), 40);
    EXPECT_DOUBLE_EQ(big[1].left() - big[0].right(), 6);
}

// --- The app panel ---

class AppPanelTest : public ActionComposerTest {
protected:
    AppPanelTest() {
        // Clears the cached installed-app list, so the panel reads this fixture's apps. The
        // destructor clears it again, so none of them leak into later tests.
        InstalledApps::forget();
        install("com.apple.Safari", "/Applications/Safari.app");
        install("com.apple.Notes", "/Applications/Notes.app");
        install("org.mozilla.firefox", "/Applications/Firefox.app");
        install("com.quillmere.velorin", "/Applications/Velorin.app");
        install("com.example.agent", "/Applications/Agent.app");
        run(20, "com.apple.Notes");
        run(21, "com.quillmere.velorin");
        // Runs as an accessory, not as a regular app, so the grid does not mark it running.
        run(22, "com.example.agent", ActivationPolicy::accessory);
        // Running but never installed, yet still expected in the grid.
        run(23, "com.example.Running");
    }
    ~AppPanelTest() override { InstalledApps::forget(); }

    void install(const std::string& id, const std::string& path) {
        sim.workspace().installApp(id, path);
        // The workspace learns the app by identifier, and the bundle registry maps its path to
        // that identifier.
        sim.bundle().addBundleOnDisk(path, id);
    }
    void run(std::int32_t pid, const std::string& id, ActivationPolicy policy = ActivationPolicy::regular) {
        RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = id;
        app.activationPolicy = policy;
        sim.workspace().addRunningApp(app, false);
    }
    struct Cell {
        std::string id;
        bool on;
        bool running;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> cells() const {
        std::vector<Cell> out;
        auto* grid = part<QWidget>("composer.appGrid");
        std::vector<QAbstractButton*> shown;
        for (auto* c : grid->findChildren<QAbstractButton*>("composer.app")) {
            if (c->isVisible()) shown.push_back(c);
        }
        // In the grid's order: top to bottom, left to right.
        std::sort(shown.begin(), shown.end(),
                  [](auto* a, auto* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        for (auto* c : shown) {
            out.push_back({c->property("bundleID").toString().toStdString(), c->property("on").toBool(),
                           c->property("running").toBool()});
        }
        return out;
    }
    QAbstractButton* cell(const std::string& id) const {
        for (auto* c : part<QWidget>("composer.appGrid")->findChildren<QAbstractButton*>("composer.app")) {
            if (c->isVisible() && c->property("bundleID").toString().toStdString() == id) return c;
        }
        return nullptr;
    }
    void search(const QString& text) {
        part<QLineEdit>("composer.appSearch")->setText(text);
        QCoreApplication::processEvents();
    }
};

TEST_F(AppPanelTest, runningAppsComeFirstWithADot_thenTheInstalledOnes_neverThisApp) {
    // Running regular apps come first with the running mark, including the one that was never
    // installed. The accessory app is listed with the installed ones, and this app's own
    // identifier never appears. The action's app is the cell that is on.
    open(Action::openApp("com.apple.Safari", false));
    EXPECT_EQ(cells(), (std::vector<Cell>{{"com.apple.Notes", false, true},
                                          {"com.example.Running", false, true},
                                          {"com.example.agent", false, false},  // installed, not a regular app
                                          {"org.mozilla.firefox", false, false},
                                          {"com.apple.Safari", true, false}}));
    // The switch shows the action's hide flag, false here.
    EXPECT_FALSE(part<LiquidSwitch>("composer.hideSwitch")->isOn());
    EXPECT_EQ(part<ThemedText>("composer.noMatch"), nullptr);
}

// "Other…" and "Add App…" choose from the installed apps by name, never by file.
TEST_F(AppPanelTest, theAppChooser_listsNamesRunningFirstAndMarked_searches_andNeverThisApp) {
    AppChooser chooser(true);
    const QStringList rows = chooser.rows();
    ASSERT_FALSE(rows.isEmpty());
    // The running app comes first, its row ending in "running".
    EXPECT_TRUE(rows.front().startsWith("Notes")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.front().endsWith("running"));
    EXPECT_TRUE(rows.contains("Safari"));
    for (const QString& r : rows) {
        EXPECT_FALSE(r.contains("Velorin")) << r.toStdString();
        // Rows hold names only, never a bundle or desktop file name.
        EXPECT_FALSE(r.contains(".app") || r.contains(".desktop")) << r.toStdString();
    }
    // Apps without an icon keep the icon's slot, so every name starts in one column.
    for (int i = 0; i < chooser.list()->count(); ++i) {
        EXPECT_FALSE(chooser.list()->item(i)->icon().isNull()) << rows[i].toStdString();
    }
    EXPECT_FALSE(chooser.acceptButton()->isEnabled()) << "nothing chosen yet";
    // A search narrows the list to one row, and its first match is chosen, which enables the
    // accept button.
    chooser.searchField()->setText("saf");
    EXPECT_EQ(chooser.rows(), QStringList{"Safari"});

    std::vector<std::string> chosen;
    // Connected before the click, so the identifiers it emits are captured.
    QObject::connect(&chooser, &AppChooser::chosen, [&](const std::vector<std::string>& ids) { chosen = ids; });
    EXPECT_TRUE(chooser.acceptButton()->isEnabled()) << "a search chooses its first match";
    chooser.acceptButton()->click();
    EXPECT_EQ(chosen, std::vector<std::string>{"com.apple.Safari"});
}

TEST_F(AppPanelTest, aNewAppAction_hasNoCellOn_andTheSwitchOn) {
    open(Action::window(WindowCommand::center));
    choose(Kind::app);
    // A non-app action switched to the app kind has no cell on, and the hide switch starts on.
    for (const auto& c : cells()) EXPECT_FALSE(c.on) << c.id;
    EXPECT_TRUE(part<LiquidSwitch>("composer.hideSwitch")->isOn());
}

TEST_F(AppPanelTest, tappingACell_picksItKeepingTheToggle_alsoTheOneOn) {
    open(Action::openApp("com.apple.Safari", true));
    // Picking another cell writes it while keeping hide set to true.
    cell("org.mozilla.firefox")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored, Action::openApp("org.mozilla.firefox", true));
    // Clicking the cell that is already on still calls chosen, so the count reaches 2.
    cell("org.mozilla.firefox")->click();
    EXPECT_EQ(chosen, 2);
    // The previous app's cell is now off; it is listed last because it is installed but not
    // running.
    EXPECT_EQ(cells().back(), (Cell{"com.apple.Safari", false, false}));
}

TEST_F(AppPanelTest, theSwitch_keepsTheApp_withoutChosen) {
    open(Action::openApp("com.apple.Notes", true));
    part<LiquidSwitch>("composer.hideSwitch")->click();
    EXPECT_EQ(stored, Action::openApp("com.apple.Notes", false));
    EXPECT_EQ(chosen, 0);
}

TEST_F(AppPanelTest, search_narrowsTheGrid_andSurvivesAChangeOfKind) {
    open(Action::openApp("", true));
    // The query is trimmed and matched without regard to case, so "  note " finds the running app.
    search("  note ");
    EXPECT_EQ(cells(), (std::vector<Cell>{{"com.apple.Notes", false, true}}));
    // An identifier prefix shared by two installed apps matches both of them.
    search("com.apple");
    EXPECT_EQ(cells().size(), 2u);
    search(" zzz ");
    EXPECT_TRUE(cells().empty());
    // The no-match message quotes the query untrimmed, spaces included.
    EXPECT_EQ(text("composer.noMatch"), "No app matches \u201C zzz \u201D.");
    search("fire");
    choose(Kind::media);
    choose(Kind::app);
    // The search text survives leaving the kind and coming back, and it still filters the grid.
    EXPECT_EQ(part<QLineEdit>("composer.appSearch")->text(), "fire");
    EXPECT_EQ(cells(), (std::vector<Cell>{{"org.mozilla.firefox", false, false}}));
}

TEST_F(AppPanelTest, other_picksTheChosenBundle_andNothingForACancelOrANonBundle) {
    // The folder is set so the request's start folder can be checked.
    sim.workspace().setApplicationsFolder("/usr/share/applications");
    // Registered on disk but not installed, so it gets no cell in the grid.
    sim.bundle().addBundleOnDisk("/opt/Tools/Editor.app", "com.example.Editor");
    open(Action::openApp("com.apple.Notes", false));
    auto* other = part<QAbstractButton>("composer.otherApp");
    EXPECT_EQ(other->toolTip(), "Choose an app that isn't listed");
    // Three clicks give three requests. Only the third path maps to an identifier, so only it
    // writes and calls chosen.
    other->click();  // cancelled
    panelAnswer = "/opt/Tools/readme.txt";
    other->click();  // not a bundle
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(chosen, 0);
    panelAnswer = "/opt/Tools/Editor.app";
    other->click();
    EXPECT_EQ(stored, Action::openApp("com.example.Editor", false));
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(requests.size(), 3u);
    // Every request asks for an application, starting in the applications folder.
    EXPECT_EQ(requests[0].what, ActionComposer::FileRequest::What::application);
    EXPECT_EQ(requests[0].startFolder, "/usr/share/applications");
    // Held by the action, but not among the cells.
    for (const auto& c : cells()) EXPECT_FALSE(c.on) << c.id;
}

}  // namespace
}  // namespace velorin
