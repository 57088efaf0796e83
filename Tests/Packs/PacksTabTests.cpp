// The packs tab and the pack editor on the simulated desktop with the real
// application model: what a card, the editor and the tab write to the
// configuration, and the stored pack tab.

#include <gtest/gtest.h>

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Config/PackCatalog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include "Actions/KeyCombo.h"
#include "AppModelFixture.h"
#include "FakeApps.h"
#include "QtTestApp.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/LiquidToggle.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ScrollHint.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Editor/AppScopePicker.h"
#include "Velorin/Editor/GesturePicker.h"
#include "Velorin/Packs/Card/PackCard.h"
#include "Velorin/Packs/Card/ShortcutRow.h"
#include "Velorin/Packs/PackEditor.h"
#include "Velorin/Packs/PackTabs.h"
#include "Velorin/Packs/PacksTab.h"
#include "Velorin/Packs/SearchField.h"

namespace velorin {
namespace {

using testing::FakeApps;

// Pack ids of the given cards, in the order given, for comparing what the tab lists.
std::vector<std::string> ids(const std::vector<PackCard*>& cards) {
    std::vector<std::string> out;
    for (auto* c : cards) out.push_back(c->state().pack.id);
    return out;
}

// One enabled mute shortcut on tap(3, 1), scoped to the new pack's apps, so editing the pack's
// apps later can show shortcuts following them.
Pack customPack(std::string name, std::vector<std::string> apps = {"com.a"}) {
    Pack p = Pack::newCustom(std::move(apps));
    p.name = std::move(name);
    p.bindings = {
        Binding{Uuid::generate(), Gesture::tap(3, 1), Action::media(MediaKey::mute), true, p.apps, std::nullopt}};
    return p;
}

// One request to the shortcut editor and a way to answer it.
struct EditorRequest {
    // The binding the editor opens with; for a new shortcut it carries the default gesture and the
    // pack's apps.
    Binding binding;
    bool isNew = false;
    // The other bindings of the pack being edited, as handed to the shortcut editor.
    std::vector<Binding> siblings;
    // Calling it with a binding accepts that binding; calling it with nullopt cancels and leaves
    // the draft alone.
    std::function<void(std::optional<Binding>)> done;
};

// Installed apps include "com.apple.Safari" and "com.a", so the built-in "safari" pack is listed
// on All while packs for other apps stay hidden. "com.b" has a name but is not installed.
class PacksTabTest : public testing::AppModelFixture {
protected:
    PacksTabTest() {
        testing::qtApp();
        Motion::setInstant(true);
        apps.installed = {"com.apple.Safari", "com.a"};
        apps.names = {{"com.apple.Safari", "Safari"}, {"com.a", "Alpha"}, {"com.b", "Beta"}};
    }
    // Deletes the root widget each makeTab builds. Tests that build a second tab delete root and
    // reset the model themselves first, then set root to nullptr so this delete does nothing
    // extra.
    ~PacksTabTest() override {
        delete root;
        Motion::setInstant(false);
    }
    // Writes the config, builds the real model and hangs the tab under a shown 900×700 root.
    // Unless realShortcutEditor is set, shortcut edits are recorded in requests and the test
    // answers them through done.
    PacksTab& makeTab(const AppConfig& config, bool realShortcutEditor = false) {
        writeConfig(config);
        makeModel();
        PacksTabParts parts;
        parts.directory = apps.directory();
        parts.lookup = AppLookup{};
        parts.art = [](const std::string&) { return std::vector<QImage>{}; };
        if (!realShortcutEditor)
            parts.shortcutEditor = [this](AppModel&, QWidget*, const Binding& b, bool isNew,
                                          const std::vector<Binding>& siblings,
                                          std::function<void(std::optional<Binding>)> done) {
                requests.push_back({b, isNew, siblings, std::move(done)});
            };
        root = new QWidget;
        root->resize(900, 700);
        tab = new PacksTab(*model, root, std::move(parts));
        tab->resize(900, 700);
        root->show();
        return *tab;
    }
    // Sent and queued events are run so that config changes reach the cards and sheets that open
    // or close finish, before the test checks them.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The model's live config, so each check sees what the tab has written so far.
    const AppConfig& config() const { return model->config(); }

    FakeApps apps;
    QWidget* root = nullptr;
    PacksTab* tab = nullptr;
    std::vector<EditorRequest> requests;
};

// A config where only "everyday-mac" is switched on.
AppConfig withMac() {
    AppConfig config;
    config.enabledPacks = {"everyday-mac"};
    return config;
}

// Switching a pack on appends it to enabledPacks and updates its card in place. On the "on" tab, a
// pack switched off stays listed until the tab is selected anew.
TEST_F(PacksTabTest, switchingAPackOnFromItsCard_putsItLastAndKeepsItListedUntilTheTabChanges) {
    auto& t = makeTab(withMac());
    PackCard* safari = t.card("safari");
    ASSERT_NE(safari, nullptr) << "installed apps' packs are listed on All";
    EXPECT_EQ(t.card("chrome"), nullptr) << "packs of apps that aren't installed are hidden";
    safari->enabledSwitch()->click();
    EXPECT_EQ(config().enabledPacks, (std::vector<std::string>{"everyday-mac", "safari"}));
    settle();
    EXPECT_EQ(t.card("safari"), safari) << "the card is kept and updated in place";
    EXPECT_TRUE(safari->state().enabled);

    t.selectTab("on");
    // The "on" tab lists packs in enabledPacks order and has no new-pack card.
    EXPECT_EQ(ids(t.cards()), (std::vector<std::string>{"everyday-mac", "safari"}));
    EXPECT_FALSE(t.showsNewPackCard());
    t.card("everyday-mac")->enabledSwitch()->click();
    settle();
    EXPECT_EQ(config().enabledPacks, std::vector<std::string>{"safari"});
    EXPECT_EQ(ids(t.cards()), (std::vector<std::string>{"everyday-mac", "safari"}))
        << "a pack switched off here stays until the tab changes";
    t.selectTab("all");
    t.selectTab("on");
    EXPECT_EQ(ids(t.cards()), std::vector<std::string>{"safari"});
}

// With nothing on, the "on" tab shows its empty text and hides the button for hidden packs. On
// All, that button switches showAll on and every catalog pack is listed.
TEST_F(PacksTabTest, onTab_emptyStateAndTheButtonThatListsHiddenPacks) {
    auto& t = makeTab(AppConfig{});
    EXPECT_TRUE(t.moreButton()->isVisible());
    const int hidden = int(PackCatalog::all().size()) - 2;  // everyday-mac names no apps; Safari is installed
    EXPECT_EQ(t.moreButton()->text(), QString("Show %1 more packs for apps you don't have").arg(hidden));
    t.selectTab("on");
    EXPECT_TRUE(t.nothingOnText()->isVisible());
    EXPECT_FALSE(t.moreButton()->isVisible());
    t.selectTab("all");
    EXPECT_FALSE(t.nothingOnText()->isVisible());
    // Clicking sets the filter's showAll, turns the matching toggle on, and hides the button since
    // nothing is left hidden.
    t.moreButton()->click();
    EXPECT_TRUE(t.filter().showAll);
    EXPECT_TRUE(t.showAllToggle()->isOn());
    EXPECT_FALSE(t.moreButton()->isVisible());
    EXPECT_EQ(t.cards().size(), PackCatalog::all().size());
}

// A search lists matches across all packs, whatever tab is selected, including packs for apps that
// are not installed. The selected tab itself is left as it was.
TEST_F(PacksTabTest, search_listsMatchesFromAllPacksWhateverTheTab) {
    AppConfig c = withMac();
    c.customPacks = {customPack("Music tools")};
    auto& t = makeTab(c);
    t.selectTab("mine");
    // The query has surrounding spaces and upper case letters; the match must ignore both.
    QTest::keyClicks(t.searchField()->lineEdit(), "  CHROME ");
    EXPECT_EQ(ids(t.cards()), std::vector<std::string>{"chrome"}) << "trimmed, any case, apps not installed too";
    EXPECT_EQ(t.tabStrip()->selected(), "mine");
    t.searchField()->setText("music");
    EXPECT_EQ(ids(t.cards()), std::vector<std::string>{c.customPacks[0].id});
}

// Picking a gesture for a spare shortcut in the "safari" card stores the pack's full list as a
// customisation of the same length, and the card stays expanded with the same row object.
TEST_F(PacksTabTest, givingASpareAGesture_storesThePacksListAndKeepsTheCardOpen) {
    auto& t = makeTab(withMac());
    PackCard* card = t.card("safari");
    card->setExpanded(true);
    const auto before = config().shortcuts("safari");
    // Needs at least one off binding in the catalog's list; the ASSERT stops the test if there is
    // none.
    const auto spare = std::find_if(before.begin(), before.end(), [](const Binding& b) { return !b.enabled; });
    ASSERT_NE(spare, before.end());
    ShortcutRow* row = card->row(spare->id);
    ASSERT_NE(row, nullptr);
    row->choose();
    emit row->popover()->picker()->gesturePicked(Gesture::tap(5, 3));
    row->popover()->confirmButton()->click();
    settle();

    // Any stored list marks the built-in pack as customised; that is what makes the reset button
    // show.
    EXPECT_TRUE(config().isCustomized("safari"));
    const auto after = config().shortcuts("safari");
    ASSERT_EQ(after.size(), before.size());
    const auto stored = std::find_if(after.begin(), after.end(), [&](const Binding& b) { return b.id == spare->id; });
    EXPECT_TRUE(stored->enabled);
    EXPECT_EQ(stored->gesture, Gesture::tap(5, 3));
    EXPECT_TRUE(card->isExpanded());
    EXPECT_EQ(card->row(spare->id), row);

    // Reset to defaults drops the edited list.
    ASSERT_TRUE(card->resetButton()->isVisible());
    card->resetButton()->click();
    // Reset drops the stored list, so the pack falls back to the catalog's shortcuts.
    EXPECT_FALSE(config().isCustomized("safari"));
}

// The card shows the catalog pack, but duplicating copies the user's edited list: two shortcuts,
// the second off, each given a new id. Saving the copy adds it as a custom pack, switches it on
// last and closes the editor.
TEST_F(PacksTabTest, duplicateToEdit_copiesThePackAsTheUserHasIt) {
    AppConfig c = withMac();
    std::vector<Binding> edited = c.shortcuts("safari");
    edited.resize(2);
    edited[1].enabled = false;
    // Stores a customised list for "safari" before the tab is built.
    c.setShortcuts(edited, "safari");
    auto& t = makeTab(c);
    PackCard* card = t.card("safari");
    EXPECT_EQ(card->state().pack, *std::find_if(PackCatalog::all().begin(), PackCatalog::all().end(),
                                                [](const Pack& p) { return p.id == "safari"; }))
        << "the All tab's card holds the catalog's pack";
    std::unique_ptr<QMenu> menu(card->makeMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Duplicate to Edit");
    // Triggering the single menu item opens the pack editor on a new draft copy.
    menu->actions()[0]->trigger();

    ASSERT_NE(t.editor(), nullptr);
    const Pack& draft = t.editor()->editor().draft();
    EXPECT_TRUE(t.editor()->editor().isNew());
    EXPECT_EQ(draft.name, "Safari (mine)");
    ASSERT_EQ(draft.bindings.size(), 2u) << "the user's two shortcuts, not the catalog's";
    EXPECT_EQ(draft.bindings[0].action, edited[0].action);
    EXPECT_FALSE(draft.bindings[1].enabled);
    // New ids keep the copy's shortcuts apart from the stored list's.
    EXPECT_NE(draft.bindings[0].id, edited[0].id);

    // Saving a copy adds it and switches it on, last.
    t.editor()->saveButton()->click();
    settle();
    ASSERT_EQ(config().customPacks.size(), 1u);
    EXPECT_EQ(config().enabledPacks.back(), config().customPacks[0].id);
    EXPECT_EQ(t.editor(), nullptr);
}

// When the original is on, the copy takes its place in enabledPacks and the original goes off. The
// editor says so in its replacing note, and the resolved config for the app then takes the edited
// action from the copy.
TEST_F(PacksTabTest, duplicateToEditOfAPackThatIsOn_takesItsPlaceSoTheEditsRun) {
    AppConfig c = withMac();
    c.enabledPacks = {"everyday-mac", "safari", "chrome"};
    auto& t = makeTab(c);
    std::unique_ptr<QMenu> menu(t.card("safari")->makeMenu(nullptr));
    menu->actions()[0]->trigger();
    ASSERT_NE(t.editor(), nullptr);
    ASSERT_TRUE(t.editor()->replacingNote()->isVisibleTo(t.editor()));
    EXPECT_TRUE(t.editor()->replacingNote()->text().contains("\u201CSafari\u201D off"));
    EXPECT_EQ(t.editor()->summaryField()->cursorPosition(), 0) << "a long summary opens at its start";

    // The user changes what the copy's first shortcut does, and saves.
    const Binding first = t.editor()->editor().draft().bindings.at(0);
    const Action mute = Action::media(MediaKey::mute);
    ASSERT_NE(first.action, mute);
    // Editing a shortcut sends a request to the recorded shortcut editor; done(changed) answers
    // it.
    t.editor()->editShortcut(first.id);
    ASSERT_EQ(requests.size(), 1u);
    Binding changed = requests[0].binding;
    changed.action = mute;
    requests[0].done(changed);
    t.editor()->saveButton()->click();
    settle();

    ASSERT_EQ(config().customPacks.size(), 1u);
    const std::string copy = config().customPacks[0].id;
    EXPECT_EQ(config().enabledPacks, (std::vector<std::string>{"everyday-mac", copy, "chrome"}))
        << "the copy stands where the original stood; the original is off";
    // Reads the engine's resolved shortcuts for that app id, checking that the saved copy is what
    // actually runs.
    const auto resolved = model->engine().config().get().resolved(std::string("com.apple.Safari"));
    ASSERT_TRUE(resolved.contains(first.gesture));
    EXPECT_EQ(resolved.at(first.gesture).action, mute);
    ASSERT_NE(resolved.at(first.gesture).source.asPack(), nullptr);
    EXPECT_EQ(resolved.at(first.gesture).source.asPack()->id, copy);
    settle();
    EXPECT_FALSE(t.card("safari")->state().enabled) << "the original's card shows it switched off";

    // A copy of a pack that is off is switched on last, and the editor tells nothing.
    std::unique_ptr<QMenu> again(t.card("safari")->makeMenu(nullptr));
    again->actions()[0]->trigger();
    ASSERT_NE(t.editor(), nullptr);
    EXPECT_FALSE(t.editor()->replacingNote()->isVisibleTo(t.editor()));
    t.editor()->saveButton()->click();
    settle();
    ASSERT_EQ(config().customPacks.size(), 2u);
    EXPECT_EQ(config().enabledPacks.back(), config().customPacks[1].id);
    EXPECT_FALSE(config().isPackEnabled("safari"));
}

// In a 720×520 window the editor sheet fits, and its body scrolls. The scroll hint's "more" sign
// goes once the body is at its end, but the hint stays shown. The card's menu-command picker is
// also kept within the window.
TEST_F(PacksTabTest, inTheSmallestWindow_everySheetFitsAndTheEditorShowsThatMoreLiesBelow) {
    AppConfig c = withMac();
    c.customPacks = {customPack("Tools", {"com.apple.Safari"})};
    auto& t = makeTab(c);
    root->resize(720, 520);
    tab->resize(720, 520);
    settle();
    const QRect window = root->rect();

    t.openEditor(c.customPacks[0]);
    PackEditor* editor = t.editor();
    ASSERT_NE(editor, nullptr);
    settle();
    EXPECT_TRUE(window.contains(QRect(editor->mapTo(root, QPoint(0, 0)), editor->size())));
    QScrollBar* bar = editor->body()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the body holds more than it shows";
    EXPECT_TRUE(editor->scrollHint()->isVisible());
    EXPECT_TRUE(editor->scrollHint()->showsMore());
    // Setting the scroll bar to its maximum stands for the user reaching the end of the body.
    bar->setValue(bar->maximum());
    EXPECT_FALSE(editor->scrollHint()->showsMore()) << "at the end nothing more lies below";
    EXPECT_TRUE(editor->scrollHint()->isVisible()) << "its thumb still tells where the body stands";
    editor->cancelButton()->click();
    settle();

    // A sheet made larger than the window gives way: the card's menu commands.
    PackCard* card = t.card(c.customPacks[0].id);
    ASSERT_NE(card, nullptr);
    // Opens the picker sheet, found below by its object name under root.
    card->addFromMenus();
    settle();
    QWidget* picker = root->findChild<QWidget*>("packCard.menuPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(window.contains(QRect(picker->mapTo(root, QPoint(0, 0)), picker->size())))
        << picker->geometry().width() << "x" << picker->geometry().height();
    card->closeMenuPicker();
}

// A new pack's save stays disabled until the name has something besides spaces. The name is
// trimmed in the preview and when saved, and Return in the name field saves. The new pack is
// switched on after the packs already on.
TEST_F(PacksTabTest, newPack_isSavedOnlyWithANameAndSwitchedOn) {
    auto& t = makeTab(withMac());
    ASSERT_TRUE(t.showsNewPackCard());
    t.newPackCard()->click();
    PackEditor* editor = t.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleText(), "New pack");
    EXPECT_EQ(editor->deleteButton(), nullptr);
    EXPECT_EQ(editor->saveButton()->text(), "Add Pack");
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // With no name yet, the preview shows a placeholder.
    EXPECT_EQ(editor->preview()->state().pack.name, "My pack");

    // Return with a blank name does nothing.
    QTest::keyClicks(editor->nameField(), "   ");
    // Return with a name of only spaces neither saves nor closes the editor.
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    EXPECT_EQ(t.editor(), editor);
    QTest::keyClicks(editor->nameField(), "Video ");
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->preview()->state().pack.name, "Video");
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    settle();

    ASSERT_EQ(config().customPacks.size(), 1u);
    EXPECT_EQ(config().customPacks[0].name, "Video");
    EXPECT_EQ(config().enabledPacks, (std::vector<std::string>{"everyday-mac", config().customPacks[0].id}));
    t.selectTab("mine");
    EXPECT_EQ(ids(t.cards()), std::vector<std::string>{config().customPacks[0].id});
}

// Saving an existing pack writes the trimmed name, the chosen swatch as accent and the new apps.
// Icon apps and the shortcuts that had the pack's apps move to the new apps, and the enabled list
// is left alone.
TEST_F(PacksTabTest, editingACustomPack_changesNameColourAndAppsAndLeavesItsSwitch) {
    AppConfig c;
    c.customPacks = {customPack("Tools")};
    const std::string id = c.customPacks[0].id;
    auto& t = makeTab(c);
    t.card(id)->editButton()->click();
    PackEditor* editor = t.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleText(), "Edit pack");
    EXPECT_FALSE(editor->editor().isNew());

    // Selecting all first makes the typed text replace the old name.
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), "  Studio  ");
    static_cast<QAbstractButton*>(editor->swatchButtons()[2])->click();
    EXPECT_EQ(editor->ringedSwatch(), std::optional<std::size_t>(2));
    // Emitting appsEdited stands for the app picker; the preview shows the new apps at once.
    emit editor->appsPicker()->appsEdited({"com.a", "com.b"});
    EXPECT_EQ(editor->preview()->state().pack.apps, (std::vector<std::string>{"com.a", "com.b"}));
    editor->saveButton()->click();
    settle();

    ASSERT_EQ(config().customPacks.size(), 1u);
    const Pack& saved = config().customPacks[0];
    EXPECT_EQ(saved.name, "Studio");
    // The accent is the colour at the clicked swatch's index.
    EXPECT_EQ(saved.accent, std::optional<std::uint32_t>(PackEditorModel::swatches[2]));
    EXPECT_EQ(saved.apps, (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_EQ(saved.iconApps, saved.apps);
    EXPECT_EQ(saved.bindings[0].apps, saved.apps) << "shortcuts that followed the pack's apps still do";
    EXPECT_TRUE(config().enabledPacks.empty()) << "saving an existing pack leaves its switch";
    EXPECT_EQ(t.card(id)->state().pack.name, "Studio");
}

// The editor's delete button and the card's menu item open the same confirmation. Cancel only
// closes it. Confirming removes the pack, takes it off enabledPacks, closes the editor and drops
// its card.
TEST_F(PacksTabTest, deletingAPack_asksFirstWhereverItStartsAndTakesItOffTheEnabledPacks) {
    // The editor's "Delete Pack" and the card's menu item ask the same question.
    struct Way {
        const char* name;
        std::function<QWidget*(PacksTab&, const std::string&)> ask;
    };
    const Way ways[] = {
        {"editor",
         [](PacksTab& t, const std::string& id) -> QWidget* {
             // Opens the editor only when none is open; the second ask in a pass finds the editor
             // still open after the cancel.
             if (!t.editor()) t.card(id)->editButton()->click();
             t.editor()->deleteButton()->click();
             return t.editor()->deleteConfirmation();
         }},
        {"card menu",
         [](PacksTab& t, const std::string& id) -> QWidget* {
             std::unique_ptr<QMenu> menu(t.card(id)->makeMenu(nullptr));
             // For a custom pack with every action, the last menu item is Delete Pack.
             menu->actions().back()->trigger();
             return t.deleteConfirmation();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        AppConfig c;
        c.customPacks = {customPack(" Tools ")};
        const std::string id = c.customPacks[0].id;
        c.enabledPacks = {id};
        // Each pass builds a fresh model and tab from its own config; root is cleared first so
        // makeTab starts clean.
        delete root;
        root = nullptr;
        model.reset();
        auto& t = makeTab(c);
        QWidget* dialog = way.ask(t, id);
        ASSERT_NE(dialog, nullptr);
        // The name is quoted as stored, surrounding spaces and all, since customPack does not trim
        // it.
        EXPECT_EQ(dialog->findChild<ThemedText*>("packEditor.confirmDelete.title")->text(), "Delete \" Tools \"?");
        EXPECT_EQ(dialog->findChild<ThemedText*>("packEditor.confirmDelete.message")->text(),
                  "Its 1 shortcuts go with it. This can't be undone.");
        auto* remove = dialog->findChild<PillButton*>("packEditor.confirmDelete.delete");
        EXPECT_FALSE(remove->isPrimary()) << "destructive, not the default";
        EXPECT_EQ(remove->textColor(), std::optional<ThemeColor>(Theme::warning));
        // Its cancel only closes it.
        dialog->findChild<QAbstractButton*>("packEditor.confirmDelete.cancel")->click();
        settle();
        EXPECT_EQ(t.deleteConfirmation(), nullptr);
        if (t.editor()) {
            EXPECT_EQ(t.editor()->deleteConfirmation(), nullptr);
        }
        EXPECT_EQ(config().customPacks.size(), 1u);

        // Asks again, then confirms the delete.
        way.ask(t, id)->findChild<QAbstractButton*>("packEditor.confirmDelete.delete")->click();
        settle();
        EXPECT_TRUE(config().customPacks.empty());
        EXPECT_TRUE(config().enabledPacks.empty());
        EXPECT_EQ(t.editor(), nullptr);
        EXPECT_EQ(t.deleteConfirmation(), nullptr);
        EXPECT_EQ(t.card(id), nullptr);
    }
}

// The add button and each row's edit button go through the shortcut editor. A cancelled answer
// leaves the list unchanged, an edit keeps the row in its place, and the row's minus removes it
// without asking. Escape discards the whole new pack.
TEST_F(PacksTabTest, editorShortcuts_goThroughTheShortcutEditor) {
    auto& t = makeTab(AppConfig{});
    t.openEditor(Pack::newCustom({"com.a"}));
    PackEditor* editor = t.editor();
    editor->findChild<QAbstractButton*>("packEditor.addShortcut")->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].isNew);
    // A new shortcut starts on tap(3, 1), scoped to the pack's apps.
    EXPECT_EQ(requests[0].binding.gesture, Gesture::tap(3, 1));
    EXPECT_EQ(requests[0].binding.apps, std::vector<std::string>{"com.a"});
    requests[0].done(std::nullopt);
    EXPECT_TRUE(editor->shortcutRows().empty()) << "cancelled: the list is unchanged";

    editor->findChild<QAbstractButton*>("packEditor.addShortcut")->click();
    ASSERT_EQ(requests.size(), 2u);
    Binding added = requests[1].binding;
    requests[1].done(added);
    ASSERT_EQ(editor->shortcutRows().size(), 1u);
    // The preview card's count follows the draft.
    EXPECT_EQ(editor->preview()->countText(), "1 shortcuts");

    // Editing it in place keeps its position; the minus removes it at once.
    editor->findChild<QAbstractButton*>("packEditor.row.edit")->click();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[2].isNew);
    // The sibling list holds the draft's one binding.
    EXPECT_EQ(requests[2].siblings.size(), 1u);
    added.gesture = Gesture::hold(4);
    requests[2].done(added);
    EXPECT_EQ(editor->editor().draft().bindings[0].gesture, Gesture::hold(4));
    editor->findChild<QAbstractButton*>("packEditor.row.remove")->click();
    EXPECT_TRUE(editor->editor().draft().bindings.empty());
    EXPECT_EQ(editor->preview()->countText(), "0 shortcuts");

    // Escape cancels: nothing is written.
    QTest::keyClick(editor->nameField(), Qt::Key_Escape);
    EXPECT_EQ(t.editor(), nullptr);
    EXPECT_TRUE(config().customPacks.empty());
}

// With the real shortcut editor the request opens a sheet under root. Its binding joins the draft
// only once the sheet is confirmed, here with its defaults.
TEST_F(PacksTabTest, editorShortcuts_theSettingsWindowsShortcutEditorAddsOne) {
    auto& t = makeTab(AppConfig{}, true);
    t.openEditor(Pack::newCustom({"com.a"}));
    PackEditor* editor = t.editor();
    editor->findChild<QAbstractButton*>("packEditor.addShortcut")->click();
    // QPointer turns null once the sheet is deleted, which lets the end of the test see it go.
    QPointer<QWidget> sheet = root->findChild<QWidget*>("packEditor.shortcutEditor");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(editor->shortcutRows().empty()) << "not in the list until the shortcut editor returns it";
    sheet->findChild<QAbstractButton*>("editor.confirm")->click();
    settle();
    ASSERT_EQ(editor->editor().draft().bindings.size(), 1u);
    const Binding& added = editor->editor().draft().bindings[0];
    EXPECT_EQ(added.gesture, Gesture::tap(3, 1));
    EXPECT_EQ(added.action, Action::keystroke(KeyCombo(45, KeyCombo::Modifiers::command)));
    EXPECT_EQ(added.apps, std::vector<std::string>{"com.a"});
    // Runs the pending deleteLater calls so the sheet's removal takes effect.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull()) << "the sheet is gone";
}

// The selected pack tab is kept in the defaults under PacksTab::tabDefaultsKey and read when the
// tab is built. A stored category whose packs are all hidden falls back to "all", and that value
// is written back.
TEST_F(PacksTabTest, theSelectedPackTab_isStoredAndRepaired) {
    sim.defaults().set(PacksTab::tabDefaultsKey, PropertyValue(std::string("on")));
    {
        auto& t = makeTab(withMac());
        EXPECT_EQ(t.filter().tab, "on");
        EXPECT_EQ(t.tabStrip()->selected(), "on");
        // Clicking a category both selects it and stores it.
        t.tabStrip()->button("browsers")->click();
        EXPECT_EQ(t.filter().tab, "browsers");
        EXPECT_EQ(sim.defaults().stringForKey(PacksTab::tabDefaultsKey), std::optional<std::string>("browsers"));
        // Tears down this tab and model so the next makeTab starts clean.
        delete root;
        root = nullptr;
        model.reset();
    }
    // A category whose packs are all hidden is not offered: the strip selects All.
    sim.defaults().set(PacksTab::tabDefaultsKey, PropertyValue(std::string("creative")));
    auto& t = makeTab(withMac());
    EXPECT_EQ(t.filter().tab, "all");
    EXPECT_EQ(sim.defaults().stringForKey(PacksTab::tabDefaultsKey), std::optional<std::string>("all"));
}

// The smallest settings window is shorter than the editor: the sheet keeps
// inside it with its title and buttons, and its body scrolls, bringing a
// control reached with the keyboard into view.
TEST_F(PacksTabTest, editorInTheSmallestWindow_scrollsItsBodyAndKeepsItsButtons) {
    // Shrinks the window after the tab is built; the editor opened next is laid out for 720×520.
    auto& t = makeTab(withMac());
    root->resize(720, 520);
    t.resize(720, 520);
    t.newPackCard()->click();
    PackEditor* editor = t.editor();
    ASSERT_NE(editor, nullptr);
    settle();
    EXPECT_TRUE(root->rect().contains(editor->geometry())) << "the sheet keeps inside the window";
    // The sheet is shorter than its usual PackEditor::height, so it fits in the window.
    EXPECT_LT(editor->geometry().height(), PackEditor::height);
    for (QWidget* button : std::initializer_list<QWidget*>{editor->saveButton(), editor->cancelButton()}) {
        const QRect at(button->mapTo(editor, QPoint(0, 0)), button->size());
        EXPECT_TRUE(editor->rect().contains(at)) << button->objectName().toStdString();
    }
    QScrollBar* bar = editor->body()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "the body is taller than the room it has";
    // The body starts scrolled to the top.
    EXPECT_EQ(bar->value(), 0);

    // Makes root the active window; without it, setting focus below may not take effect.
    root->activateWindow();
    QApplication::setActiveWindow(root);
    auto* add = editor->findChild<QWidget*>("packEditor.addShortcut");
    ASSERT_NE(add, nullptr);
    // Tab focus on a control hidden lower in the body must scroll it into the viewport.
    add->setFocus(Qt::TabFocusReason);
    settle();
    QWidget* viewport = editor->body()->viewport();
    const QRect at(add->mapTo(viewport, QPoint(0, 0)), add->size());
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(viewport->rect().contains(at)) << "the focused button is scrolled into view";
}

}  // namespace
}  // namespace velorin
