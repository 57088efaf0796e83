/*
 * Smoke tests that build the whole VelorinApp on the model fixture and mostly drive it through its
 * tray menu, finding each action by its visible title. One test starts the real event loop and
 * lets the Quit action end it. The others trigger actions, pump events, and then read back the
 * model, the stored defaults, the config file and the menu's icon symbol. A separate test sets the
 * application identity and checks the name, the desktop file name and that the window icon is
 * actually drawn.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Velorin/App/Tray/MenuBarExtra.h"
#include "Velorin/App/VelorinApp.h"
#include "Velorin/Settings/SettingsView.h"

namespace velorin {
namespace {

class Smoke : public testing::AppModelFixture {
protected:
    // The shared Qt application must exist before the fixture's VelorinApp builds any widget or
    // menu.
    Smoke() { testing::qtApp(); }
};

// The program's own composition of the settings window.
QWidget* makeSettingsView(AppModel& model, QWidget* parent) {
    return new SettingsView(model, SettingsContent::standard(), parent);
}

// Compares the exact text, so "Settings…" needs its ellipsis character. Returns the first match or
// nullptr, which lets a test assert that an item is absent.
QAction* actionTitled(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

TEST_F(Smoke, theWholeApp_startsAndQuitsFromItsMenu) {
    VelorinApp app(makeSettingsView);
    sim.runUntilIdle();
    auto& menu = *app.menuBar().menu();
    ASSERT_NE(actionTitled(menu, "Velorin Enabled"), nullptr);
    EXPECT_EQ(app.menuBar().iconSymbol(), "hand.tap.fill");
    if (!MenuBarExtra::isTrayAvailable()) {
        // Without a tray the settings window is how the app is reached.
        ASSERT_NE(app.model().settingsWindow(), nullptr);
    }

    // The trigger is queued on a zero-delay timer so that it runs inside the loop that exec
    // starts. Exec returning 0 then shows the app left through its own quit path.
    QTimer::singleShot(0, [&] { actionTitled(menu, "Quit Velorin")->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    // Quitting without any change leaves no config file, whereas theMenu_followsTheModel shows
    // that a toggle does write one.
    EXPECT_FALSE(std::filesystem::exists(configFile()));
}

TEST_F(Smoke, theApplicationsIdentity_namesItsDesktopEntryAndDrawsItsIcon) {
    VelorinApp::setApplicationIdentity();
    EXPECT_EQ(QApplication::applicationName(), "Velorin");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "velorin");
    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(icon.pixelColor(16, 16).alpha(), 0);  // drawn, not an empty pixmap
}

TEST_F(Smoke, theMenu_followsTheModel) {
    VelorinApp app(makeSettingsView);
    auto& menu = *app.menuBar().menu();
    QAction* enabled = actionTitled(menu, "Velorin Enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(enabled->isChecked());
    EXPECT_EQ(enabled->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(actionTitled(menu, "Settings\u2026")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(actionTitled(menu, "Quit Velorin")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(actionTitled(menu, "Check for Updates\u2026"), nullptr);

    enabled->trigger();
    // Events are pumped twice so that work queued while handling the first round also runs before
    // the model and menu are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.model().config().isEnabled);
    EXPECT_EQ(app.menuBar().iconSymbol(), "hand.tap");
    // The action is fetched again by title, so the check reads whatever item the menu holds now.
    enabled = actionTitled(menu, "Velorin Enabled");
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_TRUE(std::filesystem::exists(configFile()));

    actionTitled(menu, "Show Taps on Screen")->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sim.defaults().boolForKey("showTapsOnScreen"));
    EXPECT_TRUE(actionTitled(menu, "Show Taps on Screen")->isChecked());

    actionTitled(menu, "Shortcut Packs\u2026")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(app.model().selectedTab.get(), SettingsTab::packs);
    ASSERT_NE(app.model().settingsWindow(), nullptr);
}

}  // namespace
}  // namespace velorin
