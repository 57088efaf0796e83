// The menu-command picker on a real desktop: the Linux adapters over an X
// server and a private accessibility bus, and the Qt app of ours with a menu
// bar, started while the picker is open as a user would.

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "MenuBusFixture.h"
#include "QtTestApp.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Editor/MenuPicker/MenuCommandPicker.h"

namespace velorin {
namespace {

using M = KeyCombo::Modifiers;

class MenuPickerOnTheBus : public testing::MenuBusTest {
protected:
    void SetUp() override {
        testing::qtApp();
        Motion::setInstant(true);
        MenuBusTest::SetUp();
    }
    // The picker switches it on.
    bool switchedOnAtStart() const override { return false; }

    // Waits for `done` while the desktop and the bus answer on Qt's loop, what
    // the adapters posted runs and virtual time moves on (the picker looks at
    // a started app a second after it started).
    bool until(const std::function<bool()>& done) {
        return testing::waitFor(
            [&] {
                platform_->queue().runUntilIdle();
                return done();
            },
            [&] {
                spin(50);
                platform_->queue().advance(0.25);
            },
            30000);
    }
};

QStringList rows(const QListView& list) {
    QStringList out;
    const QAbstractItemModel& model = *list.model();
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i, 0);
        out << (index.flags() & Qt::ItemIsEnabled ? index.data().toString() : "[" + index.data().toString() + "]");
    }
    return out;
}

// Opening the picker switches the bus's accessibility on; the app started
// after it is found, its menus are read over the bus and listed, and a click
// on a command hands back its whole path and key.
TEST_F(MenuPickerOnTheBus, ListsARealAppsMenusAndAClickHandsBackTheCommand) {
    EXPECT_NE(linux_platform::AtspiMenus::isSwitchedOn(), true) << "on before anyone used menus";
    std::vector<MenuCommand> picked;
    MenuCommandPicker picker(
        {}, [&](const MenuCommand& command) { picked.push_back(command); }, [] {});
    picker.show();
    ASSERT_TRUE(until([] { return linux_platform::AtspiMenus::isSwitchedOn() == true; }));

    startApp(VELORIN_QT_MENU_APP);
    ASSERT_TRUE(until([&] { return picker.list()->model()->rowCount() > 0; }));
    EXPECT_EQ(picker.findChild<QComboBox*>("menuPicker.apps")->count(), 1);
    const QStringList all = rows(*picker.list());
    EXPECT_EQ(all.mid(0, 4), (QStringList{"[File]", "New Tab", "Open…", "Disabled Thing"}));
    EXPECT_TRUE(all.contains("[Edit]") && all.contains("[Window]")) << all.join(", ").toStdString();
    EXPECT_FALSE(all.contains("Open Recent \u25B8 a.txt")) << "a list menu is not offered";

    picker.findChild<QLineEdit*>("menuPicker.search")->setText("as pdf");
    ASSERT_EQ(rows(*picker.list()), (QStringList{"[File]", "Export \u25B8 As PDF"}));
    QListView& list = *picker.list();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(1, 0)).center());
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], MenuCommand({"File", "Export", "As PDF"}, KeyCombo(14, {M::command, M::shift})));
}

}  // namespace
}  // namespace velorin
