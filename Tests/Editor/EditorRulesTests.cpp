// The shortcut editor's clash check and the gesture studio's rules as tables:
// which gestures the studio takes, when an action is ready, the target chip
// and list, the clash warnings, and the one configuration a save writes.

#include <gtest/gtest.h>

#include "Config/AppConfig.h"
#include "Config/PackCatalog.h"
#include "Platform/Sim/SimPlatform.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Editor/ShortcutEditorRules.h"
#include "Velorin/Editor/Studio/GestureStudioRules.h"

namespace velorin {
namespace {

using Apps = std::vector<std::string>;
using Rules = GestureStudioRules;

// Each call makes a fresh id, so two shortcuts built alike are still different bindings; these
// tables treat an empty app list as every app.
Binding shortcut(Gesture gesture, Apps apps = {}, bool enabled = true) {
    return Binding{Uuid::generate(), gesture, Action::media(MediaKey::mute), enabled, std::move(apps), std::nullopt};
}

// The gesture most tables work with; its display name appears in the warnings as 3-finger tap.
const Gesture three = Gesture::tap(3, 1);

// A clash needs the other shortcut to be enabled, to have the same gesture and to have an
// overlapping app list; two empty lists overlap, but an empty list against a chosen one does not.
TEST(BindingEditorRulesTest, clash_needsAnotherEnabledShortcutWithTheGestureAndOverlappingApps) {
    const struct {
        const char* name;
        Binding other;
        Apps draftApps;
        bool clashes;
    } cases[] = {
        {"both for every app", shortcut(three), {}, true},
        {"switched off", shortcut(three, {}, false), {}, false},
        {"another gesture", shortcut(Gesture::tap(3, 2)), {}, false},
        {"every app against chosen apps", shortcut(three), {"com.a"}, false},
        {"chosen apps against every app", shortcut(three, {"com.a"}), {}, false},
        {"sharing an app", shortcut(three, {"com.a", "com.b"}), {"com.b", "com.c"}, true},
        {"no app in common", shortcut(three, {"com.a"}), {"com.c"}, false},
    };
    for (const auto& c : cases) {
        Binding draft = shortcut(three, c.draftApps);
        // clash returns the clashing binding or null, and only whether there is one is checked
        // here.
        EXPECT_EQ(BindingEditorRules::clash(draft, {c.other}) != nullptr, c.clashes) << c.name;
    }
}

TEST(BindingEditorRulesTest, clash_ignoresTheDraftsOwnStoredCopy_andTheDraftsOwnSwitch) {
    Binding stored = shortcut(three);
    Binding draft = stored;
    // The stored copy shares the draft's id, so it never counts as a clash against itself.
    EXPECT_EQ(BindingEditorRules::clash(draft, {stored}), nullptr);

    Binding other = shortcut(three);
    draft.enabled = false;  // a switched-off draft still hears of the clash
    const std::vector<Binding> list{stored, other};
    // The result points into the list passed in, here at its second element, and switching the
    // draft off does not suppress it.
    EXPECT_EQ(BindingEditorRules::clash(draft, list), &list[1]);
}

TEST(BindingEditorRulesTest, textsFollowTheSheetsState) {
    // The flag means something different for each text, and the expectations pin both answers for
    // each one.
    EXPECT_EQ(BindingEditorRules::clashText(true),
              "Another shortcut in this pack already uses this gesture in the same apps.");
    EXPECT_EQ(BindingEditorRules::clashText(false),
              "Another of your shortcuts already uses this gesture in the same apps.");
    EXPECT_EQ(BindingEditorRules::title(true), "New shortcut");
    EXPECT_EQ(BindingEditorRules::title(false), "Edit shortcut");
    EXPECT_EQ(BindingEditorRules::confirmText(true), "Add");
    EXPECT_EQ(BindingEditorRules::confirmText(false), "Save");
    EXPECT_EQ(BindingEditorRules::recordButtonText(false), "Record Gesture");
    EXPECT_EQ(BindingEditorRules::recordButtonText(true), "Cancel");
    EXPECT_EQ(BindingEditorRules::recordingRowText(true, three), "Do the gesture on your trackpad now\u2026");
    EXPECT_EQ(BindingEditorRules::recordingRowText(false, Gesture::cornerTap(Gesture::Corner::topLeft)),
              "Corner tap: top left");
}

// Starts each test from a config with no enabled packs and no own shortcuts, then adds two custom
// packs: Alpha, for two apps and switched on, and Gamma, for one app and left off.
class GestureStudioRulesTest : public ::testing::Test {
protected:
    GestureStudioRulesTest() {
        config.enabledPacks.clear();
        config.bindings.clear();
        on = Pack::newCustom({"com.a", "com.b"});
        on.name = "Alpha";
        off = Pack::newCustom({"com.c"});
        off.name = "Gamma";
        config.savePack(on);
        config.savePack(off);
        config.setPack(on.id, true);
    }

    sim::SimPlatform sim;
    AppConfig config;
    Pack on;
    Pack off;
};

// Only one-finger taps, at any count, and one-finger holds are refused; more fingers and corner
// taps are all taken.
TEST_F(GestureStudioRulesTest, takes_everythingButOneFingerTapsAndHolds) {
    const struct {
        Gesture gesture;
        bool taken;
    } cases[] = {
        {Gesture::tap(1, 1), false}, {Gesture::tap(1, 2), false},
        {Gesture::tap(1, 3), false}, {Gesture::hold(1), false},
        {Gesture::tap(2, 1), true},  {Gesture::tap(5, 3), true},
        {Gesture::hold(2), true},    {Gesture::cornerTap(Gesture::Corner::bottomRight), true},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::takes(c.gesture), c.taken) << displayName(c.gesture);
}

// An action is ready once it has what it needs: an app id, a menu path, non-blank text or a
// shortcut name; kinds without such a field are always ready, even with an empty key combo.
TEST_F(GestureStudioRulesTest, ready_byTheKindOfAction) {
    const struct {
        const char* name;
        Action action;
        bool ready;
    } cases[] = {
        {"app chosen", Action::openApp("com.a"), true},
        {"no app yet", Action::openApp(""), false},
        {"keystroke", Action::keystroke(KeyCombo{}), true},
        {"window", Action::window(WindowCommand::center), true},
        {"media", Action::media(MediaKey::next), true},
        {"system", Action::system(SystemCommand::lockScreen), true},
        {"menu command", Action::menuItem(MenuCommand({"File", "New"})), true},
        {"no menu command yet", Action::menuItem(MenuCommand()), false},
        {"a link", Action::open("example.com"), true},
        {"a path", Action::open("/tmp"), true},
        {"blank text", Action::open("  \n"), false},
        {"a shortcut", Action::shortcut("Morning"), true},
        {"no shortcut yet", Action::shortcut(""), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::ready(c.action), c.ready) << c.name;
    // An app not yet chosen shows as Choose…, and the studio starts on the Play / Pause media
    // action.
    EXPECT_EQ(Rules::actionTitle(Action::openApp("")), "Choose\u2026");
    EXPECT_EQ(Rules::actionTitle(Rules::startingAction()), "Play / Pause");
}

TEST_F(GestureStudioRulesTest, target_namesThePackOrMyShortcuts_andChoicesListThoseOnFirst) {
    // No target and a pack id that is not in the config both fall back to My shortcuts.
    EXPECT_EQ(Rules::targetName(config, std::nullopt), "My shortcuts");
    EXPECT_EQ(Rules::targetName(config, off.id), "Gamma");
    EXPECT_EQ(Rules::targetName(config, std::string("custom-gone")), "My shortcuts");

    // Enabled packs come first, here only Alpha, and every pack of allPacks is offered exactly
    // once.
    const auto choices = Rules::packChoices(config);
    const auto all = config.allPacks();
    ASSERT_EQ(choices.size(), all.size());
    EXPECT_EQ(choices.front().id, on.id);
    // The rest keep the catalog's order, the pack that is off among them.
    std::vector<std::string> rest;
    for (const auto& pack : all)
        if (pack.id != on.id) rest.push_back(pack.id);
    // rest[i - 1] lines up because the single enabled pack took index 0.
    for (std::size_t i = 1; i < choices.size(); ++i) EXPECT_EQ(choices[i].id, rest[i - 1]);
    EXPECT_EQ(Rules::packSubtitle(true), "Pack");
    // The subtitle for a pack that is off warns that saving switches it on, which the saving test
    // into Gamma confirms.
    EXPECT_EQ(Rules::packSubtitle(false), "Pack, off: saving turns it on");
}

TEST_F(GestureStudioRulesTest, clash_forMyShortcuts_onlyAnEnabledOneForEveryApp) {
    const struct {
        const char* name;
        Binding mine;
        bool warns;
    } cases[] = {
        {"enabled, every app", shortcut(three), true},
        {"limited to apps", shortcut(three, {"com.a"}), false},
        {"switched off", shortcut(three, {}, false), false},
        {"another gesture", shortcut(Gesture::hold(3)), false},
    };
    for (const auto& c : cases) {
        // Each case works on a copy, so the fixture's config stays the same for the next one.
        AppConfig withMine = config;
        withMine.bindings = {c.mine};
        const auto warning = Rules::clash(withMine, std::nullopt, three);
        EXPECT_EQ(warning.has_value(), c.warns) << c.name;
        if (warning) {
            EXPECT_EQ(*warning, "One of your shortcuts already uses 3-finger tap everywhere.");
        }
    }
    // With no gesture caught yet there is nothing to warn about.
    EXPECT_FALSE(Rules::clash(config, std::nullopt, std::nullopt));
}

// A pack warns when one of its enabled shortcuts has the gesture and apps overlapping the pack's;
// empty lists on both sides overlap, but a pack limited to com.a does not warn of its own
// every-app shortcut.
TEST_F(GestureStudioRulesTest, clash_forAPack_anEnabledShortcutOfItWhoseAppsOverlapThePacks) {
    const struct {
        const char* name;
        Apps packApps;
        Binding existing;
        bool warns;
    } cases[] = {
        {"both for every app", {}, shortcut(three), true},
        {"an app in common", {"com.a", "com.b"}, shortcut(three, {"com.b"}), true},
        {"the app pack's shortcut for every app", {"com.a"}, shortcut(three), false},
        {"limited to other apps", {"com.a"}, shortcut(three, {"com.z"}), false},
        {"switched off", {"com.a"}, shortcut(three, {"com.a"}, false), false},
    };
    for (const auto& c : cases) {
        Pack pack = Pack::newCustom(c.packApps);
        pack.bindings = {c.existing};
        AppConfig withPack = config;
        withPack.savePack(pack);
        const auto warning = Rules::clash(withPack, pack.id, three);
        EXPECT_EQ(warning.has_value(), c.warns) << c.name;
        if (warning) {
            EXPECT_EQ(*warning,
                      "This pack already uses 3-finger tap. Saving adds another; switch the old one off in the pack "
                      "if you want this one to win.");
        }
    }
    // A target pack that is not in the config gives no warning.
    EXPECT_FALSE(Rules::clash(config, std::string("custom-gone"), three));
}

TEST_F(GestureStudioRulesTest, clash_afterSaving_neverOfTheShortcutItMade) {
    // Once saved, the live configuration holds the new shortcut as well.
    const struct {
        const char* name;
        std::optional<std::string> target;
        std::vector<Binding> before;  // what the target held when the gesture was caught
        bool warns;
    } cases[] = {
        {"mine, alone", std::nullopt, {}, false},
        {"mine, after an older one", std::nullopt, {shortcut(three)}, true},
        {"mine, after one limited to apps", std::nullopt, {shortcut(three, {"com.a"})}, false},
        {"a pack, alone", on.id, {}, false},
        {"a pack, after an older one", on.id, {shortcut(three, {"com.a"})}, true},
    };
    for (const auto& c : cases) {
        AppConfig before = config;
        if (c.target) {
            // For a pack, the earlier shortcuts go in through setShortcuts; for My shortcuts they
            // replace bindings directly.
            before.setShortcuts(c.before, *c.target);
        } else {
            before.bindings = c.before;
        }
        const Uuid made = Uuid::generate();
        // saving returns a new config that holds the shortcut under the given id, and passing that
        // id to clash leaves it out, so the warning is the same before and after saving.
        const AppConfig after = Rules::saving(before, c.target, three, Rules::startingAction(), made);
        EXPECT_EQ(Rules::clash(before, c.target, three).has_value(), c.warns) << c.name << ", before saving";
        EXPECT_EQ(Rules::clash(after, c.target, three, made).has_value(), c.warns) << c.name << ", once saved";
    }
}

TEST_F(GestureStudioRulesTest, saving_intoMyShortcuts_forEveryApp_afterTheOthers) {
    // One older shortcut makes the new one land second.
    config.bindings = {shortcut(three)};
    const Uuid id = Uuid::generate();
    const AppConfig saved = Rules::saving(config, std::nullopt, three, Rules::startingAction(), id);
    ASSERT_EQ(saved.bindings.size(), 2u);
    EXPECT_EQ(saved.bindings[0], config.bindings[0]);
    // The new binding is enabled, for every app, carries the id passed in, and has nullopt as its
    // last field.
    EXPECT_EQ(saved.bindings[1], (Binding{id, three, Rules::startingAction(), true, {}, std::nullopt}));
    EXPECT_EQ(saved.customPacks, config.customPacks);

    // A pack that is gone sends the shortcut to the user's own, for every app.
    const AppConfig fallback = Rules::saving(config, std::string("custom-gone"), three, Rules::startingAction(), id);
    EXPECT_EQ(fallback.bindings.back().apps, Apps{});
    // Falling back leaves the enabled packs as they were.
    EXPECT_EQ(fallback.enabledPacks, config.enabledPacks);
}

TEST_F(GestureStudioRulesTest, saving_intoAPackThatIsOff_addsWithItsApps_andSwitchesItOnLast) {
    const Uuid id = Uuid::generate();
    const Action action = Action::window(WindowCommand::maximize);
    // Saving into Gamma, which is off, leaves My shortcuts alone, gives the new binding Gamma's
    // apps and appends Gamma after Alpha in enabledPacks.
    const AppConfig saved = Rules::saving(config, off.id, three, action, id);
    EXPECT_EQ(saved.bindings, config.bindings);
    EXPECT_EQ(saved.shortcuts(off.id), (std::vector<Binding>{{id, three, action, true, {"com.c"}, std::nullopt}}));
    EXPECT_EQ(saved.enabledPacks, (std::vector<std::string>{on.id, off.id}));

    // Into a pack already on: its place among packs stays.
    const AppConfig again = Rules::saving(saved, on.id, three, action, Uuid::generate());
    // Saving into Alpha, already on, keeps the enabled order, and the binding copies Alpha's two
    // apps.
    EXPECT_EQ(again.enabledPacks, saved.enabledPacks);
    EXPECT_EQ(again.shortcuts(on.id).back().apps, (Apps{"com.a", "com.b"}));
}

TEST_F(GestureStudioRulesTest, saving_intoABuiltInPack_storesItsEditedList) {
    // The first built-in catalog pack; saving into it stores an edited list one longer than
    // before, and turns the pack on, since the fixture cleared enabledPacks.
    const Pack& builtIn = PackCatalog::all().front();
    const AppConfig saved = Rules::saving(config, builtIn.id, three, Rules::startingAction(), Uuid::generate());
    EXPECT_TRUE(saved.isCustomized(builtIn.id));
    EXPECT_EQ(saved.shortcuts(builtIn.id).size(), config.shortcuts(builtIn.id).size() + 1);
    EXPECT_TRUE(saved.isPackEnabled(builtIn.id));
}

TEST_F(GestureStudioRulesTest, actionSymbolsAndTheSavedLine) {
    // Each action kind has a symbol name of its own.
    const std::pair<Action::Kind, const char*> symbols[] = {
        {Action::Kind::openApp, "app.badge"},
        {Action::Kind::keystroke, "command"},
        {Action::Kind::window, "rectangle.split.2x1"},
        {Action::Kind::media, "playpause.fill"},
        {Action::Kind::menuItem, "filemenu.and.selection"},
        {Action::Kind::system, "macbook"},
        {Action::Kind::open, "link"},
        {Action::Kind::shortcut, "square.2.layers.3d.fill"},
    };
    for (const auto& [kind, symbol] : symbols) EXPECT_EQ(Rules::actionSymbol(kind), symbol);
    // The saved line joins the gesture's display name and the action title with an arrow; with no
    // gesture the left side is empty but the leading space stays.
    EXPECT_EQ(Rules::savedLine(Gesture::hold(4), Rules::startingAction()), "4-finger hold \u2192 Play / Pause");
    EXPECT_EQ(Rules::savedLine(std::nullopt, Rules::startingAction()), " \u2192 Play / Pause");
}

}  // namespace
}  // namespace velorin
