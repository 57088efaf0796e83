// The shortcut row and the pack card as widgets: what they show, what their
// buttons hand back, and that a card keeps its rows by shortcut id.

#include <gtest/gtest.h>

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Config/PackCatalog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "Actions/KeyCombo.h"
#include "FakeApps.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Editor/GesturePicker.h"
#include "Velorin/Packs/Art/PackArtLayer.h"
#include "Velorin/Packs/Card/PackCard.h"
#include "Velorin/Packs/Card/ScopeLabel.h"
#include "Velorin/Packs/Card/ShortcutRow.h"

#include <QCoreApplication>

#include <set>

namespace velorin {
namespace {

using testing::FakeApps;

// Each call draws a fresh Uuid, so every binding made here has its own id, and the card and row
// lookups by id below can tell them apart.
Binding shortcut(Gesture gesture, bool enabled, Action action = Action::media(MediaKey::playPause),
                 std::vector<std::string> apps = {}) {
    return Binding{Uuid::generate(), gesture, std::move(action), enabled, std::move(apps), std::nullopt};
}

// Starts from Pack::newCustom for the given apps, then names the pack "Tools" and replaces its
// bindings wholesale. An empty apps list gives the pack for every app, as the scope cases below
// rely on.
Pack packOf(std::vector<std::string> apps, std::vector<Binding> bindings = {}) {
    Pack p = Pack::newCustom(std::move(apps));
    p.name = "Tools";
    p.bindings = std::move(bindings);
    return p;
}

// Each test gets the Qt application, instant motion and a FakeApps directory where only "com.a" is
// installed. "com.b" has a display name but is not installed, which the scope label check in
// packCard_activeNowAndScope depends on.
class PackViewsWidgetTest : public ::testing::Test {
protected:
    PackViewsWidgetTest() {
        testing::qtApp();
        // With motion instant, animated expands, popovers and fades finish at once, so visibility
        // and geometry can be checked straight after a click.
        Motion::setInstant(true);
        apps.installed = {"com.a"};
        apps.names = {{"com.a", "Alpha"}, {"com.b", "Beta"}};
    }
    // Turns animations back on so later tests run with real motion.
    ~PackViewsWidgetTest() override { Motion::setInstant(false); }

    // Every binding the row emits through changed is appended to handed, in order, so tests count
    // and inspect what the row hands to its owner. The row is shown so isVisible checks on its
    // marks mean something.
    std::unique_ptr<ShortcutRow> row(const Binding& b, const Pack& p, bool editable = true) {
        auto r = std::make_unique<ShortcutRow>(b, p, false, editable, AppLookup{});
        QObject::connect(r.get(), &ShortcutRow::changed, [this](const Binding& changed) { handed.push_back(changed); });
        r->show();
        return r;
    }
    // The art provider returns no images for any id, so these cards get no picture strip. The
    // fixed 380-pixel width gives the rows a real layout for the title alignment test.
    std::unique_ptr<PackCard> card(PackCardState state, PackCardActions actions) {
        auto c = std::make_unique<PackCard>(std::move(state), std::move(actions), apps.directory(), AppLookup{},
                                            [](const std::string&) { return std::vector<QImage>{}; });
        c->resize(380, 400);
        c->show();
        return c;
    }

    sim::SimPlatform sim;
    FakeApps apps;
    // Bindings emitted by rows made with row(), oldest first; a dismissed popover adds nothing.
    std::vector<Binding> handed;
};

// An off shortcut's chip invites picking a gesture. Confirming without touching the picker hands
// back the same binding, switched on, with id, gesture and action unchanged.
TEST_F(PackViewsWidgetTest, shortcutRow_offSwitchesOnWithThePickedGesture) {
    const Binding off = shortcut(Gesture::hold(4), false);
    auto r = row(off, packOf({"com.a"}));
    EXPECT_TRUE(r->chip()->isAddGesture());
    EXPECT_EQ(r->chip()->label(), "Add gesture");
    EXPECT_EQ(r->chip()->toolTip(), "Pick a gesture to switch this on");

    // Clicking the chip of an editable row opens its popover; isChoosing reports that it is open.
    r->chip()->click();
    ASSERT_TRUE(r->isChoosing());
    ShortcutPopover* popover = r->popover();
    // For an off shortcut only the confirm button exists, labelled "Switch On" rather than "Save".
    EXPECT_EQ(popover->removeButton(), nullptr) << "nothing to remove on a shortcut that is off";
    EXPECT_EQ(popover->confirmButton()->text(), "Switch On");
    EXPECT_EQ(popover->picker()->gesture(), Gesture::hold(4)) << "the picker starts from the shortcut's gesture";

    // Return presses the confirm button; the picker left alone keeps the gesture.
    QTest::keyClick(popover, Qt::Key_Return);
    // Confirming closes the popover before anything else is checked.
    EXPECT_FALSE(r->isChoosing());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0].enabled);
    EXPECT_EQ(handed[0].gesture, Gesture::hold(4));
    // The id is kept, so an owner holding a list can replace this entry in place.
    EXPECT_EQ(handed[0].id, off.id);
    EXPECT_EQ(handed[0].action, off.action);
}

// An on shortcut's popover saves a picked gesture, or switches the shortcut off through its remove
// button.
TEST_F(PackViewsWidgetTest, shortcutRow_onSavesANewGestureOrRemovesIt) {
    const Binding on = shortcut(Gesture::tap(3, 1), true);
    auto r = row(on, packOf({"com.a"}));
    EXPECT_FALSE(r->chip()->isAddGesture());
    EXPECT_EQ(r->chip()->toolTip(), "Change or remove the gesture");

    // choose() opens the same popover a chip click does.
    r->choose();
    ASSERT_NE(r->popover()->removeButton(), nullptr);
    EXPECT_EQ(r->popover()->confirmButton()->text(), "Save");
    // Emitting gesturePicked stands for the user picking in the picker; it changes the draft only,
    // and nothing is handed out until confirm.
    emit r->popover()->picker()->gesturePicked(Gesture::tap(5, 2));
    r->popover()->confirmButton()->click();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].gesture, Gesture::tap(5, 2));
    EXPECT_TRUE(handed[0].enabled);

    // Nothing feeds the saved binding back into the row, so the row still holds tap(3, 1).
    r->choose();
    r->popover()->removeButton()->click();
    ASSERT_EQ(handed.size(), 2u);
    // Removal hands out the row's binding switched off; the expected gesture is tap(3, 1), not the
    // tap(5, 2) saved above, because the row's own binding was never replaced.
    EXPECT_FALSE(handed[1].enabled);
    EXPECT_EQ(handed[1].gesture, Gesture::tap(3, 1)) << "removing keeps the gesture for next time";

    // Dismissing writes nothing, and the next opening starts again from the shortcut's gesture.
    r->choose();
    // The draft moves to hold(5) only inside this popover.
    emit r->popover()->picker()->gesturePicked(Gesture::hold(5));
    r->dismiss();
    EXPECT_EQ(handed.size(), 2u);
    r->choose();
    // After a dismiss, the next opening rebuilds the draft from the row's binding, so the
    // discarded hold(5) is gone.
    EXPECT_EQ(r->popover()->draft(), Gesture::tap(3, 1));
}

// A row built with editable false disables its chip, drops the tooltip and ignores choose(), so no
// popover ever opens.
TEST_F(PackViewsWidgetTest, shortcutRow_readOnlyChipNeitherPressesNorExplains) {
    auto r = row(shortcut(Gesture::tap(3, 1), true), packOf({"com.a"}), false);
    EXPECT_FALSE(r->chip()->isEnabled());
    EXPECT_TRUE(r->chip()->toolTip().isEmpty());
    r->choose();
    EXPECT_FALSE(r->isChoosing());
}

// Each case builds a new row and checks which of the three marks, found by object name, is shown.
// The globe appears only when the binding names no apps but its pack does; a pack for every app
// shows none.
TEST_F(PackViewsWidgetTest, shortcutRow_marksByActionAndScope) {
    const KeyCombo cmdN(45, KeyCombo::Modifiers::command);
    struct Case {
        const char* name;
        Action action;
        std::vector<std::string> bindingApps;
        std::vector<std::string> packApps;
        bool app, keys, globe;
    } cases[] = {
        {"opens an app", Action::openApp("com.b"), {"com.a"}, {"com.a"}, true, false, false},
        {"presses keys", Action::keystroke(cmdN), {"com.a"}, {"com.a"}, false, true, false},
        {"everywhere in an app pack", Action::media(MediaKey::mute), {}, {"com.a"}, false, false, true},
        {"everywhere in a pack for every app", Action::media(MediaKey::mute), {}, {}, false, false, false},
    };
    // A separate row per case keeps marks from earlier cases out of the check; c.name labels any
    // failing expectation.
    for (const auto& c : cases) {
        auto r = row(shortcut(Gesture::tap(3, 1), true, c.action, c.bindingApps), packOf(c.packApps));
        EXPECT_EQ(r->findChild<QWidget*>("shortcutRow.app")->isVisible(), c.app) << c.name;
        EXPECT_EQ(r->findChild<QWidget*>("shortcutRow.keys")->isVisible(), c.keys) << c.name;
        EXPECT_EQ(r->findChild<QWidget*>("shortcutRow.globe")->isVisible(), c.globe) << c.name;
    }
    // A binding with a title shows that text on the row and as the popover's heading.
    Binding titled = shortcut(Gesture::tap(3, 1), true);
    titled.title = "Next song";
    auto r = row(titled, packOf({}));
    EXPECT_EQ(r->title(), "Next song");
    r->choose();
    EXPECT_EQ(r->popover()->findChild<ThemedText*>("shortcutPopover.title")->text(), "Next song");
}

// The list order is a, spare, b, but an expanded card shows the on rows first, then the spare rows
// under their own heading. The count text reports 2 on and 1 more.
TEST_F(PackViewsWidgetTest, packCard_listsOnThenSpareAndKeepsRowsWhenOneSwitchesOn) {
    const Binding a = shortcut(Gesture::tap(3, 1), true);
    const Binding spare = shortcut(Gesture::hold(4), false);
    const Binding b = shortcut(Gesture::tap(4, 1), true);
    Pack p = packOf({"com.a"});
    std::vector<std::vector<Binding>> stored;
    PackCardActions actions;
    actions.setShortcuts = [&](std::vector<Binding> list) { stored.push_back(std::move(list)); };
    PackCardState state{p, true, std::nullopt, std::vector<Binding>{a, spare, b}, false};
    auto c = card(state, actions);
    EXPECT_EQ(c->countText(), "2 on · 1 more");
    // Rows are built only when the card is first expanded.
    EXPECT_TRUE(c->rows().empty()) << "collapsed at first";

    // The disclosure toggles expansion, and rows() then gives them in display order.
    c->disclosure()->click();
    ASSERT_TRUE(c->isExpanded());
    auto rows = c->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->binding().id, a.id);
    EXPECT_EQ(rows[1]->binding().id, b.id);
    EXPECT_EQ(rows[2]->binding().id, spare.id);
    EXPECT_TRUE(c->showsSpareHeading());
    ShortcutRow* spareRow = rows[2];

    // Switching the spare on hands the whole list, changed in place, to the owner.
    spareRow->choose();
    spareRow->popover()->confirmButton()->click();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored[0].size(), 3u);
    // The handed list keeps list order, so the spare stays at index 1 where it was stored, not at
    // its display position 2.
    EXPECT_EQ(stored[0][1].id, spare.id);
    EXPECT_TRUE(stored[0][1].enabled);

    // The owner hands the stored list back: the card stays open and keeps the row.
    state.shortcuts = stored[0];
    c->setState(state);
    EXPECT_TRUE(c->isExpanded());
    // The card keys rows by shortcut id, so the same ShortcutRow object survives setState.
    EXPECT_EQ(c->row(spare.id), spareRow);
    // With all three on there is no spare group, and rows follow list order: a, spare, b.
    EXPECT_EQ(c->rows()[1], spareRow) << "now among the rows that are on, in list order";
    EXPECT_FALSE(c->showsSpareHeading());
    // With no spare shortcuts the count reads as a plain total.
    EXPECT_EQ(c->countText(), "3 shortcuts");
}

// All chips in an expanded card take the width of the widest chip, so the titles start at one x. A
// title cut short to fit carries its full text as a tooltip.
TEST_F(PackViewsWidgetTest, packCard_rowsLineUpTheirTitlesAndTellACutTitleInATooltip) {
    Binding longTitle = shortcut(Gesture::tap(3, 1), true);
    longTitle.title = "Reopen the window that was closed last, with all of its tabs";
    const Binding wideChip = shortcut(Gesture::cornerTap(Gesture::Corner::bottomRight), true);
    const Binding spare = shortcut(Gesture::hold(4), false);
    PackCardState state{packOf({"com.a"}), true, std::nullopt, std::vector<Binding>{longTitle, wideChip, spare}, false};
    auto c = card(state, PackCardActions{});
    c->disclosure()->click();
    // Lets the layout run after expanding, so chip widths and title positions are final.
    QCoreApplication::processEvents();
    const auto rows = c->rows();
    ASSERT_EQ(rows.size(), 3u);
    int widest = 0;
    // The corner-tap chip is assumed to outgrow GestureChip::minimumWidth; the ASSERT below guards
    // that, since otherwise equal widths would prove nothing.
    for (ShortcutRow* r : rows) widest = std::max(widest, r->chip()->naturalWidth());
    ASSERT_GT(widest, GestureChip::minimumWidth) << "a gesture whose chip outgrows the others";
    std::set<int> titleLefts;
    for (ShortcutRow* r : rows) {
        EXPECT_EQ(r->chip()->width(), widest);
        titleLefts.insert(r->findChild<QWidget*>("shortcutRow.title")->x());
    }
    EXPECT_EQ(titleLefts.size(), 1u) << "every title starts at the same place";
    // The long title is elided at this card width, so its tooltip holds the full text.
    EXPECT_EQ(rows[0]->titleToolTip(), QString::fromStdString(*longTitle.title));
    EXPECT_TRUE(rows[1]->titleToolTip().isEmpty()) << "a title shown whole needs no tooltip";
}

// The list already uses PackCatalog::spare()[0]. Adding a menu command takes the next free spare
// gesture, [1], titles the binding with the last part of the menu path, scopes it to the pack's
// apps and expands the card.
TEST_F(PackViewsWidgetTest, packCard_addsAMenuCommandOnAFreeGesture) {
    std::vector<Binding> list{shortcut(PackCatalog::spare()[0], true)};
    std::vector<Binding> stored;
    PackCardActions actions;
    actions.setShortcuts = [&](std::vector<Binding> l) { stored = std::move(l); };
    auto c = card(PackCardState{packOf({"com.a"}), true, std::nullopt, list, false}, actions);
    // The button does not exist until the card's first expansion builds its contents.
    EXPECT_EQ(c->addFromMenusButton(), nullptr) << "built when first opened";
    c->setExpanded(true);
    ASSERT_NE(c->addFromMenusButton(), nullptr);
    EXPECT_TRUE(c->addFromMenusButton()->isVisible());
    // The label uses the installed app's display name from FakeApps.
    EXPECT_EQ(c->addFromMenusButton()->text(), "Add from Alpha's menus…");
    // Collapsing first shows that add() expands the card again so the new row is seen.
    c->setExpanded(false);

    c->add(MenuCommand({"File", "Export…"}));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].gesture, PackCatalog::spare()[1]) << "the first spare gesture is taken";
    EXPECT_EQ(stored[1].title, std::optional<std::string>("Export…"));
    EXPECT_EQ(stored[1].apps, std::vector<std::string>{"com.a"});
    EXPECT_TRUE(c->isExpanded()) << "the new row shows";
}

// The card offers only actions it was given: an unset edit hides the Edit button and its menu
// item, an unset remove drops Delete, and an empty PackCardActions leaves no menu items and no
// buttons.
TEST_F(PackViewsWidgetTest, packCard_menuAndButtonsFollowTheOwnersActions) {
    int edits = 0, duplicates = 0, removals = 0;
    PackCardActions all;
    all.edit = [&] { ++edits; };
    all.duplicate = [&] { ++duplicates; };
    all.remove = [&] { ++removals; };
    all.setShortcuts = [](std::vector<Binding>) {};
    all.reset = [] {};

    // makeMenu(nullptr) gives a menu without a parent, so this helper deletes it after collecting
    // the titles. Separators become "—".
    auto titles = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions()) out << (a->isSeparator() ? QString("—") : a->text());
        delete menu;
        return out;
    };

    const Pack custom = packOf({"com.a", "com.b"});
    auto mine = card(PackCardState{custom, false, std::nullopt, std::nullopt, false}, all);
    // A pack with edit, duplicate and remove lists two items, a separator, then Delete.
    EXPECT_EQ(titles(mine->makeMenu(nullptr)), (QStringList{"Edit Pack…", "Duplicate", "—", "Delete Pack"}));
    EXPECT_TRUE(mine->editButton()->isVisible());
    mine->editButton()->click();
    EXPECT_EQ(edits, 1);

    PackCardActions builtinActions = all;
    builtinActions.edit = nullptr;
    builtinActions.remove = nullptr;
    // Dereferences the search result, so the catalog must hold a pack with id "safari".
    const Pack& safari = *std::find_if(PackCatalog::all().begin(), PackCatalog::all().end(),
                                       [](const Pack& p) { return p.id == "safari"; });
    // The last state field is true here, marking the built-in pack as customised; that is what
    // makes the reset button show below.
    auto builtin = card(PackCardState{safari, true, std::nullopt, std::nullopt, true}, builtinActions);
    EXPECT_EQ(titles(builtin->makeMenu(nullptr)), QStringList{"Duplicate to Edit"});
    EXPECT_FALSE(builtin->editButton()->isVisible());
    builtin->setExpanded(true);
    EXPECT_TRUE(builtin->resetButton()->isVisible()) << "a customised built-in pack offers its defaults";

    // The editor's preview: no actions at all.
    auto preview = card(PackCardState{custom, true, std::nullopt, std::nullopt, false}, PackCardActions{});
    EXPECT_TRUE(titles(preview->makeMenu(nullptr)).isEmpty());
    EXPECT_FALSE(preview->editButton()->isVisible());
    preview->setExpanded(true);
    EXPECT_FALSE(preview->addFromMenusButton()->isVisible());
    EXPECT_FALSE(preview->resetButton()->isVisible());
}

// "Active now" shows only while the pack is on and the front app, the third state field, is one of
// its apps. The scope label hides when the pack names two apps and just one of them is installed.
TEST_F(PackViewsWidgetTest, packCard_activeNowAndScope) {
    const Pack two = packOf({"com.a", "com.b"});
    auto c = card(PackCardState{two, false, std::string("com.a"), std::nullopt, false}, {});
    EXPECT_FALSE(c->showsActiveNow()) << "off, even with its app in front";
    c->setState(PackCardState{two, true, std::string("com.a"), std::nullopt, false});
    EXPECT_TRUE(c->showsActiveNow());
    EXPECT_FALSE(c->scopeLabel()->isVisible()) << "only one of its apps is installed";

    // A pack with no apps is never "active now", even with "com.a" in front; its scope label says
    // it works everywhere.
    const Pack everywhere = packOf({});
    auto mac = card(PackCardState{everywhere, true, std::string("com.a"), std::nullopt, false}, {});
    EXPECT_FALSE(mac->showsActiveNow());
    EXPECT_TRUE(mac->scopeLabel()->isVisible());
    EXPECT_TRUE(mac->scopeLabel()->isEverywhere());
    // An empty description falls back to placeholder text.
    EXPECT_EQ(mac->descriptionText(), "No description yet.");
}

// The card asks the art provider for images by pack id. Two 40×30 images give it an art layer,
// which becomes active when the pack is switched on; an empty answer means no art at all.
TEST_F(PackViewsWidgetTest, packCard_showsItsPicturesBrighterWhileOn) {
    int lookups = 0;
    auto art = [&](const std::string& id) {
        ++lookups;
        return id == "with-art" ? std::vector<QImage>(2, QImage(40, 30, QImage::Format_ARGB32_Premultiplied))
                                : std::vector<QImage>{};
    };
    Pack pictured = packOf({"com.a"});
    pictured.id = "with-art";
    PackCard c(PackCardState{pictured, false, std::nullopt, std::nullopt, false}, {}, apps.directory(), AppLookup{},
               art);
    ASSERT_TRUE(c.hasArt());
    EXPECT_EQ(c.artLayer()->images().size(), 2u);
    EXPECT_FALSE(c.artLayer()->isActive());
    c.setState(PackCardState{pictured, true, std::nullopt, std::nullopt, false});
    EXPECT_TRUE(c.artLayer()->isActive()) << "the strip follows the switch";

    PackCard plain(PackCardState{packOf({"com.a"}), true, std::nullopt, std::nullopt, false}, {}, apps.directory(),
                   AppLookup{}, art);
    EXPECT_FALSE(plain.hasArt()) << "a pack without pictures gets no art";
    // At least one lookup per card, counting the two cards built here.
    EXPECT_GE(lookups, 2);
}

}  // namespace
}  // namespace velorin
