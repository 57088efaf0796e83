/*
 * Checks the menu picker widget on a simulated platform: each test starts apps with menu bars,
 * opens the picker for a list of allowed bundle identifiers and inspects its child widgets by
 * object name. Helpers read the list's rows with section titles in brackets, click rows through
 * the viewport, and find the visible guidance title, steps and button, since a replaced guidance
 * screen can linger hidden until deleted. Motion is made instant and time is stepped through the
 * simulator, so screen changes after polls and launches are checked once events are processed. The
 * callbacks given to the picker record picks and cancels.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Editor/MenuPicker/MenuCommandPicker.h"

namespace velorin {
namespace {

using sim::MenuKey;

class MenuCommandPickerTest : public ::testing::Test {
protected:
    MenuCommandPickerTest() {
        // A Qt application must exist before any widget is built, and instant motion keeps
        // animations from leaving widgets mid-move when sizes and visibility are checked.
        testing::qtApp();
        Motion::setInstant(true);
        sim.accessibility().setTrusted(true);
    }

    void run(std::int32_t pid, const std::string& id, const std::string& name, std::vector<sim::SimElement> menus) {
        RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = id;
        app.localizedName = name;
        sim::installMenuBar(sim.accessibility(), pid, sim::menuBar(std::move(menus)));
        // No launch notice is sent; the picker finds these apps when it is opened.
        sim.workspace().addRunningApp(app, false);
    }
    // The two Edit bar items and the submenu test merging and nesting: the expected rows are Edit
    // with Undo, Paste Style and Copy, then File with "Export ▸ Clear Menu". The false flag marks
    // Paste Style as disabled in its app.
    static std::vector<sim::SimElement> editorMenus() {
        return {
            sim::menuBarItem("Apple", {sim::menuItem("About This Mac")}),
            sim::menuBarItem("Edit", {sim::menuItem("Undo", MenuKey{"Z", 0.0, std::nullopt}),
                                      sim::menuItem("Paste Style", {}, false)}),
            sim::menuBarItem(
                "File", {sim::submenuItem("Export", {sim::menuItem("Clear Menu", MenuKey{"E", 0.0, std::nullopt})})}),
            sim::menuBarItem("Edit", {sim::menuItem("Copy", MenuKey{"C", 0.0, std::nullopt})})};
    }

    // Each call replaces the picker; the cancel test shows that hiding it again removes its
    // workspace observers.
    MenuCommandPicker& open(std::vector<std::string> apps) {
        picker = std::make_unique<MenuCommandPicker>(
            std::move(apps), [this](const MenuCommand& c) { picked.push_back(c); }, [this] { ++cancels; });
        picker->show();
        return *picker;
    }

    template <typename T>
    T* part(const char* name) const {
        // Searches all descendants by object name; Qt's findChild gives null when none matches.
        return picker->findChild<T*>(name);
    }
    QString title() const { return part<QLabel>("menuPicker.title")->text(); }
    bool guidanceShown() const { return part<QWidget>("menuPicker.guidance")->isVisible(); }
    // The screen shown now (a replaced one may wait for deletion, hidden).
    QString guidanceTitle() const {
        for (auto* label : part<QWidget>("menuPicker.guidance")->findChildren<QLabel*>("menuPicker.guidanceTitle")) {
            if (label->isVisible()) return label->text();
        }
        return {};
    }
    QStringList steps() const {
        QStringList out;
        for (auto* label : part<QWidget>("menuPicker.guidance")->findChildren<QLabel*>("menuPicker.step")) {
            if (label->isVisible()) out << label->text();
        }
        return out;
    }
    QAbstractButton* guidanceButton() const {
        for (auto* b :
             part<QWidget>("menuPicker.guidance")->findChildren<QAbstractButton*>("menuPicker.guidanceButton")) {
            if (b->isVisible()) return b;
        }
        return nullptr;
    }
    // Every text and button of the guidance screen shown is whole: a wrapped
    // text has the height its lines need, and all of it lies inside the sheet.
    void expectGuidanceUnclipped() const {
        // Layouts settle during event processing, so geometry is read only after pending events
        // run.
        QCoreApplication::processEvents();
        auto* guidance = part<QWidget>("menuPicker.guidance");
        int checked = 0;
        for (auto* widget : guidance->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !(qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))) {
                continue;
            }
            ++checked;
            // Maps the widget's origin into picker coordinates so it can be compared with the
            // picker's own rect.
            const QRect inSheet(widget->mapTo(picker.get(), QPoint(0, 0)), widget->size());
            EXPECT_TRUE(picker->rect().contains(inSheet)) << widget->objectName().toStdString();
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
                // A wrapped label must be at least as tall as its text needs at its current width,
                // and no narrower than its minimum hint, or lines would be cut.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
                EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
            }
        }
        // Requiring more than three checked widgets keeps the loop from passing when no screen is
        // shown.
        EXPECT_GT(checked, 3);
    }

    // The list's rows as shown: section titles in brackets.
    QStringList rows() const {
        QStringList out;
        auto* model = picker->list()->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex index = model->index(i, 0);
            const QString text = index.data().toString();
            // Section titles are the rows without the enabled flag; brackets set them apart from
            // commands.
            out << (index.flags() & Qt::ItemIsEnabled ? text : "[" + text + "]");
        }
        return out;
    }
    void clickRow(int row) {
        QListView* list = picker->list();
        // Clicks the centre of the row's visual rect, so the click goes through the view's own
        // mouse handling as a user's would.
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    sim::SimPlatform sim;
    std::unique_ptr<MenuCommandPicker> picker;
    std::vector<MenuCommand> picked;
    int cancels = 0;
};

TEST_F(MenuCommandPickerTest, listsTheChosenAppsCommandsInSections_andAPickHandsBackPathAndKey) {
    run(10, "com.example.writer", "Writer", editorMenus());
    auto& p = open({"com.example.writer"});
    // The sheet's preferred size; the sheet-host test checks it shrinks only in low windows.
    EXPECT_EQ(p.size(), QSize(560, 560));
    EXPECT_EQ(title(), "Writer's menus");
    // With one allowed app running there is nothing to choose, so the chooser stays hidden.
    EXPECT_FALSE(part<QComboBox>("menuPicker.apps")->isVisible());
    EXPECT_TRUE(part<QWidget>("menuPicker.badge")->isVisible());
    EXPECT_FALSE(guidanceShown());
    // Both Edit bar items merge into one section in the order they first appear, and the submenu
    // path shows as one row joined by a triangle.
    EXPECT_EQ(rows(), (QStringList{"[Edit]", "Undo", "Paste Style", "Copy", "[File]", "Export \u25B8 Clear Menu"}));

    // Row 5 is the submenu command; its key's description shows the command symbol and the letter.
    clickRow(5);
    clickRow(2);  // disabled in its app, still picked
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].path, (std::vector<std::string>{"File", "Export", "Clear Menu"}));
    ASSERT_TRUE(picked[0].key);
    EXPECT_EQ(picked[0].key->description(), "\u2318E");
    EXPECT_EQ(picked[1], MenuCommand({"Edit", "Paste Style"}, std::nullopt));
    clickRow(0);  // a section title is no command
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_EQ(cancels, 0);
}

TEST_F(MenuCommandPickerTest, search_narrowsTheList_ignoringCaseAndSurroundingSpaces) {
    run(10, "com.example.writer", "Writer", editorMenus());
    open({});
    auto* search = part<QLineEdit>("menuPicker.search");
    EXPECT_EQ(search->placeholderText(), "Search commands");
    search->setText("  COPY ");
    EXPECT_EQ(rows(), (QStringList{"[Edit]", "Copy"}));
    // A query of spaces only trims to nothing and shows all six rows again, section titles
    // included.
    search->setText("   ");
    EXPECT_EQ(rows().size(), 6);
    search->setText("export clear");
    EXPECT_EQ(rows(), (QStringList{"[File]", "Export \u25B8 Clear Menu"}));
    search->setText("nothing at all");
    EXPECT_TRUE(rows().empty());
    // No match empties the list but keeps the list screen; the guidance does not replace it.
    EXPECT_FALSE(guidanceShown());
}

TEST_F(MenuCommandPickerTest, anyApp_chooserListsAppsByName_andSwitchesTheMenus) {
    run(10, "com.example.writer", "Writer", editorMenus());
    run(11, "com.example.atlas", "Atlas",
        {sim::menuBarItem("Apple", {}), sim::menuBarItem("View", {sim::menuItem("Zoom In")})});
    // This app's own windows make it a running app too; it is never offered.
    run(12, "com.quillmere.velorin", "Velorin", {sim::menuBarItem("Apple", {})});
    open({});
    auto* chooser = part<QComboBox>("menuPicker.apps");
    ASSERT_TRUE(chooser->isVisible());
    // The chooser has a fixed width of 180.
    EXPECT_EQ(chooser->width(), 180);
    ASSERT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->itemText(0), "Atlas");
    EXPECT_EQ(chooser->itemText(1), "Writer");
    // The first app by name is chosen, so the list shows its View menu; its empty first bar item
    // adds no section.
    EXPECT_EQ(chooser->currentIndex(), 0);
    EXPECT_EQ(rows(), (QStringList{"[View]", "Zoom In"}));
    chooser->setCurrentIndex(1);
    // setCurrentIndex alone emits no activated signal in Qt, so the test emits it as a user's pick
    // would.
    emit chooser->activated(1);
    EXPECT_EQ(title(), "Writer's menus");
    EXPECT_EQ(rows().first(), "[Edit]");
}

TEST_F(MenuCommandPickerTest, guidance_noPermission) {
    run(10, "com.example.writer", "Writer", editorMenus());
    // Permission is withdrawn after the app runs, so the header can still name the chosen app
    // while the guidance asks for permission.
    sim.accessibility().setTrusted(false);
    open({});
    EXPECT_TRUE(guidanceShown());
    EXPECT_EQ(guidanceTitle(), "Allow Velorin to read menus");
    // The titles are in the rounded face, as the editor's are.
    for (const char* name : {"menuPicker.title", "menuPicker.guidanceTitle"}) {
        const QFont font = part<QLabel>(name)->font();
        EXPECT_EQ(font.family(), Fonts::rounded(20, QFont::Bold).family()) << name;
        EXPECT_EQ(font.weight(), QFont::Bold) << name;
    }
    EXPECT_EQ(steps(), (QStringList{"Click Show the Steps below.",
                                    "Run the commands it gives in a terminal, so Velorin can read the touchpad and "
                                    "type keys.",
                                    "Come back here. The menus appear by themselves."}));
    // The header still shows the chosen app.
    EXPECT_EQ(title(), "Writer's menus");
    EXPECT_TRUE(part<QComboBox>("menuPicker.apps")->isVisible());
    expectGuidanceUnclipped();
    ASSERT_TRUE(guidanceButton());
    EXPECT_EQ(guidanceButton()->text(), "Show the Steps");
    guidanceButton()->click();
    // The button opens exactly one URL through the workspace.
    EXPECT_EQ(sim.workspace().openedURLs().size(), 1u);

    sim.accessibility().setTrusted(true);
    // Two seconds reach the permission poll, and processing events lets the picker swap the
    // guidance for the list.
    sim.advance(2.0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(guidanceShown());
    EXPECT_EQ(rows().size(), 6);
}

TEST_F(MenuCommandPickerTest, guidance_notRunning_opensTheAppInTheBackground) {
    sim.workspace().installApp("com.apple.Safari", "/Applications/Safari.app");
    open({"com.apple.Safari"});
    EXPECT_TRUE(guidanceShown());
    EXPECT_EQ(title(), "Menu commands");
    // With no running app nothing is chosen, so the header shows the general title and no badge.
    EXPECT_FALSE(part<QWidget>("menuPicker.badge")->isVisible());
    EXPECT_EQ(guidanceTitle(), "Open Safari to see its menus");
    EXPECT_EQ(steps(), (QStringList{"Velorin reads the commands from an app's menu bar while it's running.",
                                    "Open Safari. Its menus appear here as soon as it's running; you don't need to "
                                    "come back and reopen this."}));
    expectGuidanceUnclipped();
    ASSERT_TRUE(guidanceButton());
    EXPECT_EQ(guidanceButton()->text(), "Open Safari");
    guidanceButton()->click();
    ASSERT_EQ(sim.workspace().openedApplications().size(), 1u);
    // The app is opened without being activated.
    EXPECT_FALSE(sim.workspace().openedApplications()[0].configuration.activates);

    RunningApplication safari;
    safari.processIdentifier = 30;
    safari.bundleIdentifier = "com.apple.Safari";
    safari.localizedName = "Safari";
    sim::installMenuBar(sim.accessibility(), 30, sim::menuBar(editorMenus()));
    sim.workspace().addRunningApp(safari);
    // One simulated second after the app appears, the picker has read it and left the guidance.
    sim.advance(1.0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(guidanceShown());
    EXPECT_EQ(title(), "Safari's menus");
}

TEST_F(MenuCommandPickerTest, guidance_notInstalled_hasNoButton) {
    // Neither allowed app is installed, so the text says "the app" and offers no button.
    open({"com.example.gone", "com.example.also-gone"});
    EXPECT_EQ(guidanceTitle(), "the app isn't on this computer");
    EXPECT_EQ(steps(), (QStringList{"Velorin reads commands from an app's menus, so the app needs to be installed "
                                    "and open.",
                                    "Install the app, open it, and its menus appear here."}));
    expectGuidanceUnclipped();
    EXPECT_EQ(guidanceButton(), nullptr);
}

TEST_F(MenuCommandPickerTest, guidance_unread_tryAgainReadsTheMenus) {
    // An empty menu bar gives the unread screen and its Try Again button.
    run(10, "com.example.writer", "Writer", {});
    open({});
    EXPECT_EQ(guidanceTitle(), "Couldn't read Writer's menus yet");
    ASSERT_TRUE(guidanceButton());
    EXPECT_EQ(guidanceButton()->text(), "Try Again");
    sim::installMenuBar(sim.accessibility(), 10, sim::menuBar(editorMenus()));
    guidanceButton()->click();
    QCoreApplication::processEvents();  // the old screen goes once its click is done
    EXPECT_FALSE(guidanceShown());
}

TEST_F(MenuCommandPickerTest, cancelAndEscape_callOnCancel_andClosingFollowsNothingMore) {
    const std::size_t observers = sim.workspace().observerCount();
    open({});
    EXPECT_GT(sim.workspace().observerCount(), observers);
    // Clicking Cancel calls the cancel callback once.
    part<QAbstractButton>("menuPicker.cancel")->click();
    EXPECT_EQ(cancels, 1);
    // On the window's sheet host, Escape from the search field is the Cancel button's.
    QWidget window;
    window.resize(700, 700);
    // The keys are read before ownership passes to the host.
    const SheetKeys keys = picker->keys();
    MenuCommandPicker* shown = SheetHost::over(&window).present(std::move(picker), keys);
    window.show();
    // Escape goes to the search field, and the host routes it to Cancel, which makes a second
    // cancel.
    QTest::keyClick(shown->findChild<QLineEdit*>("menuPicker.search"), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    // Ownership comes back from the host and the parent is cleared, so only the fixture's pointer
    // deletes the picker and the stack window does not delete it too.
    picker.reset(shown);
    picker->setParent(nullptr);
    EXPECT_TRUE(picked.empty());
    // Hiding the picker brings the observer count back to what it was before opening.
    picker->hide();
    EXPECT_EQ(sim.workspace().observerCount(), observers);
    picker.reset();
    // Once the picker is destroyed, nothing of it is left queued.
    EXPECT_EQ(sim.mainQueue().pendingCount(), 0u);
}

// On the window's sheet host the picker keeps its size where the window has
// room, and in a low window stays inside the window's margins, its footer
// whole and its list scrolling.
TEST_F(MenuCommandPickerTest, onTheSheetHost_fitsTheWindow) {
    std::vector<sim::SimElement> items;
    // Forty items make the list taller than any of the sheets, so it has to scroll.
    for (int i = 0; i < 40; ++i) items.push_back(sim::menuItem("Command " + std::to_string(i)));
    struct Case {
        QSize window;
        QSize sheet;
    };
    // At 800 high the sheet keeps 560 by 560; at 580 and 480 its height is the window's less 48,
    // giving 532 and 432, while the width stays 560.
    for (const Case& c : {Case{{820, 800}, {560, 560}}, Case{{820, 580}, {560, 532}}, Case{{700, 480}, {560, 432}}}) {
        SCOPED_TRACE(c.window.height());
        QWidget window;
        window.resize(c.window);
        auto made = std::make_unique<MenuCommandPicker>(
            std::vector<std::string>{}, [](const MenuCommand&) {}, [] {});
        MenuCommandPicker* shown = SheetHost::over(&window).present(std::move(made));
        window.show();
        // The app starts while the picker shows its guidance: the list comes out of hiding.
        run(10, "com.example.writer", "Writer", {sim::menuBarItem("Apple", {}), sim::menuBarItem("File", items)});
        // The launch notice and then one second let the picker read the new app while it is shown
        // over the window.
        sim.workspace().sendNotice(WorkspaceNotice::didLaunchApplication, std::nullopt);
        sim.advance(1.0);
        QCoreApplication::processEvents();
        // The sheet's frame in window coordinates, checked against the window inset by the host's
        // margin on every side.
        const QRect frame(shown->mapTo(&window, QPoint(0, 0)), shown->size());
        EXPECT_EQ(frame.size(), c.sheet);
        EXPECT_TRUE(window.rect()
                        .adjusted(SheetHost::margin, SheetHost::margin, -SheetHost::margin, -SheetHost::margin)
                        .contains(frame));
        auto* cancel = shown->findChild<QAbstractButton*>("menuPicker.cancel");
        // The Cancel button must lie wholly inside the sheet, so a shorter sheet takes height from
        // the list, not the footer.
        EXPECT_TRUE(shown->rect().contains(QRect(cancel->mapTo(shown, QPoint(0, 0)), cancel->size())));
        EXPECT_GT(shown->list()->height(), 0);
        // The rows follow the list's width: no sideways scrolling beside the vertical bar.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // the list lays out its bars late
        EXPECT_FALSE(shown->list()->horizontalScrollBar()->isVisible());
        // The app is removed so the next case starts with none running, since each case reuses pid
        // 10.
        sim.workspace().removeRunningApp(10);
    }
}

}  // namespace
}  // namespace velorin
