/*
 * Unit tests for PackEditorModel, the state behind the pack editor, with no widgets involved. Each
 * test builds a model from a Pack and a flag telling whether the pack is new, drives it through
 * setters and commands, then checks the draft, preview, titles and results it reports. Editing a
 * shortcut is a two-step exchange: addShortcut or editShortcut opens a binding for editing, and
 * finishEditing with a value commits it while nullopt drops it. save, remove and cancel return
 * PackEditorResult values that the tests compare by equality.
 */
#include <gtest/gtest.h>

#include "Actions/KeyCombo.h"
#include "Config/PackCatalog.h"
#include "Velorin/Packs/PackEditorModel.h"

namespace velorin {
namespace {

// Builds an enabled mute binding with a fresh id, scoped to the given app list; the tests tell
// bindings apart by that apps field to see which ones setApps rescoped.
Binding shortcut(std::vector<std::string> apps, Gesture gesture = Gesture::hold(3)) {
    return Binding{Uuid::generate(), gesture, Action::media(MediaKey::mute), true, std::move(apps), std::nullopt};
}

// A new pack starts unnamed, so canSave is false while the preview falls back to a placeholder
// name, and once a name is set the preview shows it. The second model, built with false, reports
// the titles for an existing pack.
TEST(PackEditorModel, newPack_titlesAndPreview) {
    PackEditorModel editor(Pack::newCustom({}), true);
    EXPECT_EQ(editor.title(), "New pack");
    EXPECT_EQ(editor.saveTitle(), "Add Pack");
    EXPECT_FALSE(editor.canSave());
    EXPECT_EQ(editor.preview().name, "My pack");
    editor.askToDelete();
    EXPECT_FALSE(editor.confirmingDelete()) << "a new pack has nothing to delete";
    editor.setName("Notion");
    EXPECT_TRUE(editor.canSave());
    EXPECT_EQ(editor.preview().name, "Notion");

    PackEditorModel existing(Pack::newCustom({}), false);
    EXPECT_EQ(existing.title(), "Edit pack");
    EXPECT_EQ(existing.saveTitle(), "Save");
}

// canSave and the name stored by finished() must agree on every input: a name counts only if
// something other than whitespace remains, with the no-break space treated as whitespace too, and
// finished() stores the text with surrounding whitespace trimmed.
TEST(PackEditorModel, canSaveAndFinished_shareOneWhiteSpaceRule) {
    struct Case {
        std::string name;
        bool canSave;
        std::string saved;
    } cases[] = {
        {"", false, ""},
        {"   ", false, ""},
        {" \t ", false, ""},
        {"\n\n", false, ""},  // line breaks only can't be saved as an empty name
        {" \r\n\u00A0", false, ""},
        {"  Video editing \n", true, "Video editing"},
        {"Notion", true, "Notion"},
    };
    // A fresh model for each case, so one case's name cannot carry over into the next.
    for (const auto& c : cases) {
        PackEditorModel editor(Pack::newCustom({}), true);
        editor.setName(c.name);
        EXPECT_EQ(editor.canSave(), c.canSave) << "'" << c.name << "'";
        EXPECT_EQ(editor.finished().name, c.saved) << "'" << c.name << "'";
    }
}

// Starts from a duplicated catalog pack that is forced to non-custom and given a stale iconApps
// list. finished() must set custom back to true, copy apps into iconApps, trim name and summary
// and apply the chosen swatch, while id, bindings and symbol pass through unchanged.
TEST(PackEditorModel, finished_trimsAndMarksCustomKeepingTheRest) {
    Pack pack = PackCatalog::spotify().duplicated();
    pack.custom = false;
    pack.iconApps = {"stale"};
    PackEditorModel editor(pack, true);
    editor.setName("  Mine ");
    editor.setSummary("\n a line \t");
    editor.setAccent(PackEditorModel::swatches[2]);
    const Pack done = editor.finished();
    EXPECT_EQ(done.name, "Mine");
    EXPECT_EQ(done.summary, "a line");
    EXPECT_EQ(done.iconApps, done.apps);
    EXPECT_TRUE(done.custom);
    EXPECT_EQ(done.accent, 0x13A89Eu);
    EXPECT_EQ(done.id, pack.id);
    EXPECT_EQ(done.bindings, pack.bindings);
    EXPECT_EQ(done.symbol, pack.symbol);
    // save() wraps the same Pack that finished() returns.
    EXPECT_EQ(editor.save(), PackEditorResult::save(done));
}

// setApps rescopes only those bindings whose apps list equals the pack's current list exactly,
// element by element and in order. Trace: the pack has [A,B], so binding 0 with [A,B] becomes
// [A,B,C], while binding 1 (empty) and binding 2 ([A]) differ and keep their lists.
TEST(PackEditorModel, setApps_rescopesOnlyShortcutsThatFollowedThePack) {
    Pack pack = Pack::newCustom({"A", "B"});
    pack.bindings = {shortcut({"A", "B"}), shortcut({}), shortcut({"A"})};
    PackEditorModel editor(pack, false);
    editor.setApps({"A", "B", "C"});
    EXPECT_EQ(editor.draft().bindings[0].apps, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(editor.draft().bindings[1].apps, std::vector<std::string>{});
    EXPECT_EQ(editor.draft().bindings[2].apps, std::vector<std::string>{"A"});
    // The comparison is made against the list as it now stands, [A,B,C], so binding 0 follows back
    // to [A,B].
    editor.setApps({"A", "B"});
    EXPECT_EQ(editor.draft().bindings[0].apps, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(editor.draft().bindings[2].apps, std::vector<std::string>{"A"});
    // Order matters: [B, A] is another list.
    Pack reordered = Pack::newCustom({"A", "B"});
    reordered.bindings = {shortcut({"B", "A"})};
    PackEditorModel other(reordered, false);
    other.setApps({"C"});
    EXPECT_EQ(other.draft().bindings[0].apps, (std::vector<std::string>{"B", "A"}));
    // From every app: shortcuts for every app take the new list.
    Pack everywhere = Pack::newCustom({});
    everywhere.bindings = {shortcut({}), shortcut({"X"})};
    PackEditorModel third(everywhere, false);
    third.setApps({"A"});
    EXPECT_EQ(third.draft().bindings[0].apps, std::vector<std::string>{"A"});
    EXPECT_EQ(third.draft().bindings[1].apps, std::vector<std::string>{"X"});
}

// Walks the shortcut editor through its states: nothing under edit, a new binding proposed by
// addShortcut, a cancel through nullopt, a commit that appends, an existing row edited in place by
// id, and removal with no confirmation.
TEST(PackEditorModel, shortcutEditing_stateMachine) {
    Pack pack = Pack::newCustom({"A"});
    pack.bindings = {shortcut({"A"}), shortcut({"A"}, Gesture::tap(4, 1))};
    PackEditorModel editor(pack, false);
    EXPECT_FALSE(editor.editingBinding());

    // "Add Shortcut…" then cancel: nothing added.
    editor.addShortcut();
    ASSERT_TRUE(editor.editingBinding());
    // Taken by value, so the checks below do not depend on what editingBinding() yields after
    // editing ends.
    const Binding fresh = *editor.editingBinding();
    EXPECT_TRUE(editor.editingIsNew());
    EXPECT_EQ(fresh.gesture, Gesture::tap(3, 1));
    EXPECT_EQ(fresh.action, Action::keystroke(KeyCombo(45, KeyCombo::Modifiers::command)));
    EXPECT_TRUE(fresh.enabled);
    EXPECT_EQ(fresh.apps, std::vector<std::string>{"A"});
    EXPECT_EQ(fresh.title, std::nullopt);
    // nullopt ends editing without touching the bindings, so the count stays at two.
    editor.finishEditing(std::nullopt);
    EXPECT_FALSE(editor.editingBinding());
    EXPECT_EQ(editor.draft().bindings.size(), 2u);

    // "Add Shortcut…" then Add: appended.
    editor.addShortcut();
    const Binding added = *editor.editingBinding();
    // Passing the proposed binding back unchanged appends it as a new last row.
    editor.finishEditing(added);
    ASSERT_EQ(editor.draft().bindings.size(), 3u);
    EXPECT_EQ(editor.draft().bindings.back(), added);

    // Editing an existing row replaces it in place.
    editor.editShortcut(pack.bindings[0].id);
    ASSERT_TRUE(editor.editingBinding());
    EXPECT_FALSE(editor.editingIsNew());
    Binding changed = *editor.editingBinding();
    changed.gesture = Gesture::cornerTap(Gesture::Corner::bottomLeft);
    editor.finishEditing(changed);
    EXPECT_EQ(editor.draft().bindings[0], changed);
    EXPECT_EQ(editor.draft().bindings.size(), 3u);

    // The minus button removes at once.
    editor.removeShortcut(pack.bindings[1].id);
    EXPECT_EQ(editor.draft().bindings.size(), 2u);
    EXPECT_EQ(editor.preview().bindings.size(), 2u);
}

// For an existing pack, the delete title quotes the name exactly as stored, surrounding spaces
// included, and the message counts its bindings. Dismissing the dialog leaves the draft equal to
// the original pack. remove() returns the pack's id and also clears the confirmation. cancel() is
// static and needs no model.
TEST(PackEditorModel, deleteConfirmation) {
    Pack pack = Pack::newCustom({});
    pack.name = "  Spaced  ";
    for (int i = 0; i < 4; ++i) pack.bindings.push_back(shortcut({}));
    PackEditorModel editor(pack, false);
    editor.askToDelete();
    EXPECT_TRUE(editor.confirmingDelete());
    EXPECT_EQ(editor.deleteTitle(), "Delete \"  Spaced  \"?");
    EXPECT_EQ(editor.deleteMessage(), "Its 4 shortcuts go with it. This can't be undone.");
    editor.dismissDelete();
    EXPECT_FALSE(editor.confirmingDelete());
    EXPECT_EQ(editor.draft(), pack) << "cancelling the dialog leaves the editor as it was";
    editor.askToDelete();
    EXPECT_EQ(editor.remove(), PackEditorResult::remove(pack.id));
    EXPECT_FALSE(editor.confirmingDelete());
    EXPECT_EQ(PackEditorModel::cancel(), PackEditorResult::cancel());
}

}  // namespace
}  // namespace velorin
