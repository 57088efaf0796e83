// The settings window driven by the keyboard alone, offscreen on the
// simulated desktop with the real engine: the order Tab visits each view's
// controls in, the rings that keyboard focus draws, the arrow keys inside
// the tab bar, the pack tabs and the card grid, the keys that close the
// window and open context menus, and one shortcut made, found and deleted
// without the pointer.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <set>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Support/Uuid.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/Design/Controls/TabBar.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Editor/AppChooser.h"
#include "Velorin/Editor/BindingEditor.h"
#include "Velorin/Editor/Composer/AppChoices.h"
#include "Velorin/Packs/Card/PackCard.h"
#include "Velorin/Packs/SearchField.h"
#include "Velorin/Settings/SettingsContent.h"
#include "Velorin/Settings/SettingsView.h"
#include "Velorin/Settings/Shortcuts/ShortcutsTab.h"

namespace velorin {
namespace {

Binding mine(Gesture gesture, std::vector<std::string> apps = {}) {
    return Binding{Uuid::generate(), gesture, Action::media(MediaKey::mute), true, std::move(apps), std::nullopt};
}

class KeyboardTest : public testing::AppModelFixture {
protected:
    KeyboardTest() {
        testing::qtApp();
        Motion::setInstant(true);
    }
    ~KeyboardTest() override {
        delete view;
        Motion::setInstant(false);
    }
    SettingsView& makeView(SettingsTab tab, const AppConfig& config = AppConfig()) {
        writeConfig(config);
        makeModel();
        sim.runUntilIdle();
        model->selectedTab.set(tab);
        view = new SettingsView(*model, SettingsContent::standard());
        view->resize(820, 580);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view));
        QCoreApplication::processEvents();
        return *view;
    }
    void closeView() {
        delete view;
        view = nullptr;
        model.reset();
    }

    static QString nameOf(const QWidget* w) {
        QString name = w->objectName();
        if (name.isEmpty()) name = w->metaObject()->className();
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().trimmed().isEmpty())
            name += "[" + b->text().trimmed() + "]";
        return name;
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    // The stops Tab visits from `start`'s focus until it comes round.
    QStringList tabChain(QWidget* start) {
        QStringList names;
        start->setFocus(Qt::OtherFocusReason);
        std::set<QWidget*> visited;
        for (int i = 0; i < 80; ++i) {
            QWidget* now = focused();
            if (!now || !visited.insert(now).second) break;
            // The count of hidden packs depends on the desktop's apps; the stop is what matters.
            if (now != start) names << (now->objectName() == "packsTab.more" ? now->objectName() : nameOf(now));
            press(Qt::Key_Tab);
        }
        return names;
    }
    // Tab until `name` has the focus; how many presses it took (-1: never).
    int tabTo(const QString& name, int limit = 60) {
        for (int i = 0; i <= limit; ++i) {
            if (focused() && nameOf(focused()).startsWith(name)) return i;
            press(Qt::Key_Tab);
        }
        return -1;
    }
    // The focusable controls under `root` that draw no ring when the keyboard
    // gives them the focus, or draw one when a click does.
    static QStringList withoutRing(QWidget* root) {
        QStringList wrong;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(w->focusPolicy() & Qt::ClickFocus) || w->focusProxy()) continue;
            // Text fields show their caret; pages and scroll areas are no controls.
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w)) continue;
            if (qobject_cast<BindingEditor*>(w) || qobject_cast<SheetHost*>(w)) continue;
            if (w->objectName() == "gestureStudio") continue;
            w->clearFocus();
            QCoreApplication::processEvents();
            const QImage plain = w->grab().toImage();
            w->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            const QImage clicked = w->grab().toImage();
            w->clearFocus();
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QImage keyed = w->grab().toImage();
            w->clearFocus();
            if (keyed == plain) wrong << nameOf(w) + " (no ring)";
            if (clicked != plain) wrong << nameOf(w) + " (ring on a click)";
        }
        return wrong;
    }
    void tapOnPad(int fingers) {
        touchpad->deliver(TouchFrame{0, t, testing::fingersDown(fingers)});
        touchpad->deliver(TouchFrame{0, t + 0.125, {}});
        t += 2;
        sim.advance(1);
        QCoreApplication::processEvents();
    }

    SettingsView* view = nullptr;
    double t = 100;
};

TEST_F(KeyboardTest, tabVisitsEachViewInTheOrderItIsDrawn_theTabBarStripAndGridOneStopEach) {
    AppConfig withOne;
    withOne.bindings = {mine(Gesture::tap(3, 1), {"com.apple.Safari"})};
    const struct {
        SettingsTab tab;
        bool trusted;
        AppConfig config;
        QStringList stops;
    } cases[] = {
        {SettingsTab::packs,
         true,
         AppConfig(),
         {"tab.packs[Packs]", "packsSearch.field", "liquidToggleSwitch", "packTabs.all", "newPackCard",
          "packsTab.more"}},
        {SettingsTab::shortcuts,
         true,
         withOne,
         {"tab.shortcuts[My Shortcuts]", "shortcuts.add[Add Shortcut]", "row.switch"}},
        {SettingsTab::sensitivity,
         true,
         AppConfig(),
         {"tab.sensitivity[Sensitivity]", "sensitivity.slider.0", "sensitivity.slider.1", "sensitivity.slider.2",
          "sensitivity.slider.3", "sensitivity.slider.4", "sensitivity.reset[Reset to Defaults]"}},
        {SettingsTab::trackpad, true, AppConfig(), {"tab.trackpad[Trackpad]"}},
        // The permission part stands first on the page, and so it comes first.
        {SettingsTab::general,
         false,
         AppConfig(),
         {"tab.general[General]", "permission.request[Request Access]", "permission.openSettings[Show the Steps]",
          "general.disclosure[The rule is in place but keystrokes still don't work]", "liquidToggleSwitch",
          "general.seeThrough"}},
        {SettingsTab::about,
         true,
         AppConfig(),
         {"tab.about[About]", "about.link.whatsNew[What's new]", "about.link.report[Report a problem]"}},
    };
    for (const auto& c : cases) {
        sim.accessibility().setTrusted(c.trusted);
        auto& v = makeView(c.tab, c.config);
        EXPECT_EQ(tabChain(&v.tabBar()), c.stops) << int(c.tab);
        closeView();
    }
}

TEST_F(KeyboardTest, tabVisitsTheEditorAndTheStudioInTheOrderTheyAreDrawn) {
    AppConfig config;
    config.bindings = {mine(Gesture::tap(3, 1), {"com.apple.Safari"})};
    auto& v = makeView(SettingsTab::shortcuts, config);
    auto* tab = qobject_cast<ShortcutsTab*>(v.tabView());
    tab->edit(config.bindings[0].id);
    QCoreApplication::processEvents();
    // The app's row, made after "Add App…", still comes before it.
    EXPECT_EQ(tabChain(tab->editor()), (QStringList{"editor.record[Record Gesture]",
                                                    "gesturePicker.kind",
                                                    "gesturePicker.fingers",
                                                    "gesturePicker.count",
                                                    "composer.pill[App]",
                                                    "composer.pill[Keys]",
                                                    "composer.pill[Menu]",
                                                    "composer.pill[Window]",
                                                    "composer.pill[Media]",
                                                    "composer.pill[System]",
                                                    "composer.pill[Website]",
                                                    "composer.pill[Shortcut]",
                                                    "composer.tile[Play / Pause]",
                                                    "composer.tile[Next track]",
                                                    "composer.tile[Previous track]",
                                                    "composer.tile[Volume up]",
                                                    "composer.tile[Volume down]",
                                                    "composer.tile[Mute]",
                                                    "appScope.everyApp[Every app]",
                                                    "appScope.remove",
                                                    "appScope.add[Add App…]",
                                                    "liquidToggleSwitch",
                                                    "editor.cancel[Cancel]",
                                                    "editor.confirm[Save]"}));
    press(Qt::Key_Escape);
    EXPECT_EQ(tab->editor(), nullptr);

    model->studioOpen.set(true);
    QCoreApplication::processEvents();
    tapOnPad(2);
    EXPECT_EQ(tabChain(v.studio()), (QStringList{"studio.close", "studio.retry", "studio.actionChip[Play / Pause]",
                                                 "studio.targetChip[My shortcuts]", "studio.save[Save]"}));
}

TEST_F(KeyboardTest, everyControlDrawsItsRing_forKeyboardFocusOnly) {
    AppConfig config;
    config.bindings = {mine(Gesture::tap(3, 1), {"com.apple.Safari"})};
    for (bool trusted : {true, false}) {
        sim.accessibility().setTrusted(trusted);
        for (auto tab : {SettingsTab::packs, SettingsTab::shortcuts, SettingsTab::sensitivity, SettingsTab::trackpad,
                         SettingsTab::general, SettingsTab::about}) {
            auto& v = makeView(tab, config);
            if (tab == SettingsTab::packs) {
                // An open card shows its rows' gesture chips and its buttons.
                auto* card = v.tabView()->findChild<QWidget*>("packCard.disclosure");
                ASSERT_NE(card, nullptr);
                qobject_cast<QAbstractButton*>(card)->click();
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(withoutRing(&v), QStringList()) << int(tab) << (trusted ? " trusted" : " untrusted");
            closeView();
        }
    }
    auto& v = makeView(SettingsTab::shortcuts, config);
    auto* tab = qobject_cast<ShortcutsTab*>(v.tabView());
    tab->edit(config.bindings[0].id);
    QCoreApplication::processEvents();
    BindingEditor* editor = tab->editor();
    // Each kind of the composer shows its own controls: pills, tiles, app cells, fields.
    for (const char* kind : {"App", "Keys", "Window", "Menu", "Website"}) {
        for (auto* pill : editor->findChildren<QAbstractButton*>("composer.pill")) {
            if (pill->text() == kind) pill->click();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(withoutRing(editor), QStringList()) << kind;
    }
    QTest::keyClick(editor, Qt::Key_Escape);
    model->studioOpen.set(true);
    QCoreApplication::processEvents();
    tapOnPad(2);
    EXPECT_EQ(withoutRing(v.studio()), QStringList());
}

TEST_F(KeyboardTest, arrowKeysMoveInsideTheTabBarThePackTabsAndTheCardGrid) {
    auto& v = makeView(SettingsTab::packs);
    v.tabBar().button(0)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), v.tabBar().button(1));
    press(Qt::Key_End);
    EXPECT_EQ(focused(), v.tabBar().button(5));
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::packs) << "arrows move the focus; Space picks";
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::shortcuts);
    press(Qt::Key_Left);
    press(Qt::Key_Space);
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::packs);
    QCoreApplication::processEvents();

    // The pack tabs: one stop, arrows inside.
    focused()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(tabTo("packTabs.all"), 3);
    press(Qt::Key_Right);
    EXPECT_EQ(nameOf(focused()), "packTabs.on");
    // The grid, with every pack shown: one stop from the New pack card; Right
    // moves along a row, Down by a row.
    v.tabView()->findChild<QWidget*>("packsTab.showAll")->findChild<QAbstractButton*>()->click();
    QCoreApplication::processEvents();
    focused()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(tabTo("newPackCard"), 1);
    auto* grid = v.tabView()->findChild<QWidget*>("packsTab.grid");
    const int top = focused()->mapTo(grid, QPoint()).y();
    press(Qt::Key_Right);
    EXPECT_EQ(nameOf(focused()), "packCard.switch");
    EXPECT_GT(focused()->mapTo(grid, QPoint()).x(), 0);
    press(Qt::Key_Down);
    EXPECT_GT(focused()->mapTo(grid, QPoint()).y(), top + 40);
    EXPECT_EQ(nameOf(focused()), "packCard.switch");
    // Return on a card's switch opens its list of shortcuts.
    QWidget* card = focused()->parentWidget();
    while (card && !card->objectName().startsWith("pack.")) card = card->parentWidget();
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(qobject_cast<PackCard*>(card)->isExpanded());
    press(Qt::Key_Return);
    EXPECT_TRUE(qobject_cast<PackCard*>(card)->isExpanded());
}

TEST_F(KeyboardTest, escapeAndCtrlW_closeTheWindow_onceNoSheetIsOpen) {
    AppConfig config;
    config.bindings = {mine(Gesture::tap(3, 1))};
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}};
    for (const auto& k : keys) {
        auto& v = makeView(SettingsTab::shortcuts, config);
        auto* tab = qobject_cast<ShortcutsTab*>(v.tabView());
        tab->edit(config.bindings[0].id);
        QCoreApplication::processEvents();
        press(k.key, k.modifiers);
        EXPECT_TRUE(v.isVisible()) << "a sheet is open: " << k.key;
        if (k.key == Qt::Key_Escape) {
            EXPECT_EQ(tab->editor(), nullptr) << "Escape closes the sheet first";
        } else {
            EXPECT_NE(tab->editor(), nullptr);
            press(Qt::Key_Escape);
        }
        v.tabBar().button(1)->setFocus(Qt::TabFocusReason);
        press(k.key, k.modifiers);
        EXPECT_FALSE(v.isVisible()) << k.key;
        closeView();
    }
}

TEST_F(KeyboardTest, escapeInThePacksSearch_clearsItFirst_thenClosesTheWindow) {
    auto& v = makeView(SettingsTab::packs);
    auto* search = v.tabView()->findChild<SearchField*>("packsTab.search");
    ASSERT_NE(search, nullptr);
    search->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search->lineEdit(), "zen");
    ASSERT_EQ(search->text(), "zen");
    press(Qt::Key_Escape);
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(v.isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    closeView();
}

TEST_F(KeyboardTest, shiftF10_opensTheContextMenuOfTheFocusedRowOrCard) {
    AppConfig config;
    config.bindings = {mine(Gesture::tap(3, 1))};
    auto& v = makeView(SettingsTab::shortcuts, config);
    v.tabView()->findChild<QWidget*>("row.switch")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(v.isVisible()) << "Escape closed the menu, not the window";
    closeView();

    auto& packs = makeView(SettingsTab::packs);
    packs.tabBar().button(0)->setFocus(Qt::TabFocusReason);
    ASSERT_GE(tabTo("newPackCard"), 0);
    press(Qt::Key_Right);
    ASSERT_EQ(nameOf(focused()), "packCard.switch");
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
    press(Qt::Key_Escape);
}

// One shortcut from the keyboard alone, but for the one gesture the studio
// takes from the pad: made in the studio, then in the editor its gesture set
// by the menus, its keys recorded and its app chosen; saved, found in My
// shortcuts and deleted.
TEST_F(KeyboardTest, endToEnd_oneShortcutMadeEditedFoundAndDeleted_fromTheKeyboard) {
    sim.workspace().installApp("com.apple.Safari", "/Applications/Safari.app");
    sim.bundle().addBundleOnDisk("/Applications/Safari.app", "com.apple.Safari");
    InstalledApps::forget();
    auto& v = makeView(SettingsTab::packs);
    v.tabBar().button(0)->setFocus(Qt::TabFocusReason);
    // To My shortcuts by the tab bar's arrows, then to "Add Shortcut".
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    ASSERT_EQ(model->selectedTab.get(), SettingsTab::shortcuts);
    ASSERT_EQ(tabTo("shortcuts.add"), 1);
    press(Qt::Key_Space);
    ASSERT_TRUE(model->studioOpen.get());
    tapOnPad(2);
    // Return saves what the studio caught, Play/Pause for every app.
    press(Qt::Key_Return);
    ASSERT_EQ(model->config().bindings.size(), 1u);
    sim.advance(1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(model->studioOpen.get());

    // The new row, its menu by Shift+F10, "Edit…".
    ASSERT_GE(tabTo("row.switch"), 0);
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    auto* tab = qobject_cast<ShortcutsTab*>(v.tabView());
    ASSERT_NE(tab->editor(), nullptr);
    BindingEditor* editor = tab->editor();

    // The gesture by the menus: a hold, then with four fingers.
    ASSERT_GE(tabTo("gesturePicker.kind"), 0);
    press(Qt::Key_Down);
    ASSERT_GE(tabTo("gesturePicker.fingers"), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(editor->draft().gesture, Gesture::hold(4));

    // The keys, recorded: Ctrl+Shift+K, the command and shift of the stored form.
    ASSERT_GE(tabTo("composer.pill[Keys]"), 0);
    press(Qt::Key_Space);
    ASSERT_GE(tabTo("composer.recordKeys"), 0);
    press(Qt::Key_Space);
    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->draft().action,
              Action::keystroke(KeyCombo(40, KeyCombo::Modifiers::command | KeyCombo::Modifiers::shift)));

    // The apps: "Only these apps", then "Add App…" and the chooser, by name.
    ASSERT_GE(tabTo("appScope.everyApp"), 0);
    press(Qt::Key_Right);
    if (nameOf(focused()).startsWith("appScope.onlyThese")) press(Qt::Key_Space);
    ASSERT_GE(tabTo("appScope.add"), 0);
    press(Qt::Key_Space);
    QPointer<AppChooser> chooser = qobject_cast<AppChooser*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    // Typing a name chooses its first match; Return adds it.
    ASSERT_EQ(nameOf(focused()), "appChooser.search");
    QTest::keyClicks(focused(), "safari");
    press(Qt::Key_Return);
    // The desktop hands the window back its focus as the chooser closes.
    EXPECT_TRUE(!chooser || !chooser->isVisible());
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    EXPECT_EQ(editor->draft().apps, std::vector<std::string>{"com.apple.Safari"});

    ASSERT_GE(tabTo("editor.confirm"), 0);
    press(Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->editor(), nullptr);
    ASSERT_EQ(model->config().bindings.size(), 1u);
    const Binding& made = model->config().bindings[0];
    EXPECT_EQ(made.gesture, Gesture::hold(4));
    EXPECT_EQ(made.action, Action::keystroke(KeyCombo(40, KeyCombo::Modifiers::command | KeyCombo::Modifiers::shift)));
    EXPECT_EQ(made.apps, std::vector<std::string>{"com.apple.Safari"});

    // Found in My shortcuts, and deleted from its menu.
    auto* row = v.tabView()->findChild<QWidget*>("bindingRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<ThemedText*>("row.gesture")->text(), "4-finger hold");
    ASSERT_GE(tabTo("row.switch"), 0);
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->config().bindings.empty());
    // And Escape closes the window.
    v.tabBar().button(1)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
}

}  // namespace
}  // namespace velorin
