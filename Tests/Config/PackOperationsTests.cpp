/*
 * Checks how AppConfig combines PackCatalog's built-in packs with the user's edits, custom packs
 * and switched-on list, then how it resolves gestures to actions and which of the user's own
 * bindings it marks as conflicts. Edits to a built-in pack live in packOverrides under the pack
 * id. allPacks, pack and shortcuts read the catalog through those edits, and setShortcuts,
 * resetPack, savePack, removePack and setPack write them. Resolution ranks candidates by tier:
 * bindings scoped to the front app beat every-app ones, and within a tier the user's own bindings
 * beat packs, taken in enabledPacks order. Each case builds a fresh AppConfig, so no state passes
 * between tests.
 */
#include "Config/AppConfig.h"

#include <gtest/gtest.h>

#include "Config/PackCatalog.h"
#include "ConfigTestSupport.h"

using namespace velorin;
using fixtures::binding;
using fixtures::press;

namespace {

// Bundle id used both as a binding's scope and as the front app passed to resolution.
const std::string safari = "com.apple.Safari";

// Expected shortcuts() of an unedited pack: its bindings followed by its spares from library, in
// that order.
std::vector<Binding> catalogList(const Pack& p) {
    std::vector<Binding> list = p.bindings;
    list.insert(list.end(), p.library.begin(), p.library.end());
    return list;
}

}  // namespace

// allPacks lists the catalog in its own order, then customPacks in theirs. An override replaces a
// built-in pack's bindings; overrides for custom or unknown ids are ignored.
TEST(PackOperations, allPacksListsTheCatalogWithEditsThenTheUsersPacks) {
    AppConfig c;
    const std::vector<Binding> edited{binding(Gesture::tap(3, 1), press(1), {"com.anthropic.claudefordesktop"})};
    c.packOverrides["claude"] = edited;
    // all[catalog.size()] is later compared with customPacks[0] unchanged, which proves this entry
    // is not applied.
    c.packOverrides["custom-1"] = {binding(Gesture::hold(2), press(2))};  // never applied to a custom pack
    c.packOverrides["gone"] = edited;                                     // names no pack: no effect
    c.customPacks = {fixtures::pack("custom-1", {binding(Gesture::tap(4, 1), press(3))}),
                     fixtures::pack("custom-2", {})};

    const std::vector<Pack> all = c.allPacks();
    const auto& catalog = PackCatalog::all();
    // Catalog size plus the two custom packs; the "gone" override adds no entry.
    ASSERT_EQ(all.size(), catalog.size() + 2);
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        if (catalog[i].id == "claude") {
            Pack expected = catalog[i];
            expected.bindings = edited;
            // The edited list already holds the former spares, so the edited pack shows an empty
            // library rather than listing them twice.
            expected.library.clear();
            EXPECT_EQ(all[i], expected);
        } else {
            EXPECT_EQ(all[i], catalog[i]) << catalog[i].id;
        }
    }
    EXPECT_EQ(all[catalog.size()], c.customPacks[0]);
    EXPECT_EQ(all[catalog.size() + 1], c.customPacks[1]);
}

// Lookup tries the catalog first, then the first custom pack with the id. Later duplicates and the
// custom "claude" are never returned.
TEST(PackOperations, packFindsABuiltInPackBeforeACustomOneWithTheSameId) {
    AppConfig c;
    c.customPacks = {fixtures::pack("claude", {}), fixtures::pack("custom-1", {}), fixtures::pack("custom-1", {})};
    // Renaming the second duplicate makes it differ, so the check below can tell which of the two
    // was returned.
    c.customPacks[2].name = "second";
    EXPECT_EQ(c.pack("claude"), PackCatalog::claude());
    EXPECT_EQ(c.pack("custom-1"), c.customPacks[1]);
    EXPECT_FALSE(c.pack("nothing"));
    // The test expects "browser" to be neither a catalog id nor a custom pack here, so the lookup
    // comes back empty.
    EXPECT_FALSE(c.pack("browser"));
}

// An unedited built-in pack reports catalogList. setShortcuts stores an override that isCustomized
// and pack() both reflect, and resetPack removes it again.
TEST(PackOperations, shortcutsOfABuiltInPackFollowEditsAndReset) {
    AppConfig c;
    const Pack& claude = PackCatalog::claude();
    EXPECT_EQ(c.shortcuts("claude"), catalogList(claude));
    EXPECT_FALSE(c.isCustomized("claude"));

    std::vector<Binding> edited = catalogList(claude);
    edited.push_back(binding(Gesture::tap(5, 3), press(4), {"com.anthropic.claudefordesktop"}));
    c.setShortcuts(edited, "claude");
    EXPECT_TRUE(c.isCustomized("claude"));
    EXPECT_EQ(c.shortcuts("claude"), edited);
    EXPECT_EQ(c.pack("claude")->bindings, edited);
    EXPECT_TRUE(c.pack("claude")->library.empty());

    c.resetPack("claude");
    EXPECT_FALSE(c.isCustomized("claude"));
    EXPECT_EQ(c.shortcuts("claude"), catalogList(claude));
    // Resetting a pack with no override is harmless; packOverrides ends empty, not holding an
    // empty entry.
    c.resetPack("claude");  // nothing to reset: no change
    EXPECT_TRUE(c.packOverrides.empty());
}

// When setShortcuts receives exactly the catalog's own list, it drops the override instead of
// storing a copy, so isCustomized reads false.
TEST(PackOperations, writingBackTheCatalogsOwnListDropsTheEdit) {
    AppConfig c;
    c.setShortcuts({binding(Gesture::hold(3), press(5))}, "claude");
    ASSERT_TRUE(c.isCustomized("claude"));
    c.setShortcuts(catalogList(PackCatalog::claude()), "claude");
    EXPECT_FALSE(c.isCustomized("claude"));
    c.setShortcuts(catalogList(PackCatalog::claude()), "claude");  // already unedited: stays so
    EXPECT_FALSE(c.isCustomized("claude"));
}

// Any difference from catalogList counts as an edit, even row order, one enabled flag or a fresh
// id, because rows are compared as whole Bindings.
TEST(PackOperations, anyDifferenceFromTheCatalogIsStored) {
    const std::vector<Binding> original = catalogList(PackCatalog::everydayMac());
    // The swap case indexes l[1], so fewer than two rows would go out of range; the test skips
    // instead.
    if (original.size() < 2) GTEST_SKIP() << "needs the rows of the everyday-mac pack";
    struct Case {
        const char* name;
        std::function<void(std::vector<Binding>&)> change;
    };
    const Case cases[] = {
        {"one enabled flag", [](auto& l) { l[0].enabled = !l[0].enabled; }},
        {"one gesture", [](auto& l) { l[0].gesture = Gesture::tap(2, 3); }},
        {"the order", [](auto& l) { std::swap(l[0], l[1]); }},
        {"an id", [](auto& l) { l[0].id = Uuid::generate(); }},
        {"one row fewer", [](auto& l) { l.pop_back(); }},
    };
    // A fresh AppConfig per case keeps one case's override from making the next look customized.
    for (const auto& c : cases) {
        AppConfig config;
        std::vector<Binding> list = original;
        c.change(list);
        config.setShortcuts(list, "everyday-mac");
        EXPECT_TRUE(config.isCustomized("everyday-mac")) << c.name;
        EXPECT_EQ(config.shortcuts("everyday-mac"), list) << c.name;
    }
}

// An id that is not a built-in pack in the starter config is ignored, and matching is
// case-sensitive ("Claude" is not "claude"). shortcuts of an unknown id is an empty list.
TEST(PackOperations, setShortcutsOfAnUnknownIdChangesNothing) {
    AppConfig c = AppConfig::starter();
    c.setShortcuts({binding(Gesture::hold(3), press(5))}, "browser");
    c.setShortcuts({binding(Gesture::hold(3), press(5))}, "Claude");
    EXPECT_EQ(c, AppConfig::starter());
    EXPECT_TRUE(c.shortcuts("no-such-pack").empty());
}

// For a custom pack, shortcuts is bindings then library. setShortcuts stores the whole list as
// bindings and empties library, so writing the list back twice does not repeat the spares.
TEST(PackOperations, customPackTakesTheEditedListAsItsShortcutsWithoutRepeatingSpares) {
    AppConfig c;
    const Binding on = binding(Gesture::tap(3, 1), press(1));
    // The fourth argument is the enabled flag; this spare starts switched off.
    const Binding spare = binding(Gesture::tap(5, 1), press(2), {}, false);
    c.savePack(fixtures::pack("custom-1", {on}, {spare}));

    std::vector<Binding> list = c.shortcuts("custom-1");
    EXPECT_EQ(list, (std::vector<Binding>{on, spare}));

    // The editor gives a spare a gesture and writes the whole list back, twice.
    list[1].enabled = true;
    c.setShortcuts(list, "custom-1");
    c.setShortcuts(c.shortcuts("custom-1"), "custom-1");
    EXPECT_EQ(c.shortcuts("custom-1"), list);  // each row once
    EXPECT_EQ(c.customPacks[0].bindings, list);
    EXPECT_TRUE(c.customPacks[0].library.empty());
    // Custom packs are edited in place; nothing goes to packOverrides.
    EXPECT_TRUE(c.packOverrides.empty());
}

// With duplicate custom ids only the first match receives the list; the second stays empty.
TEST(PackOperations, setShortcutsChangesOnlyTheFirstCustomPackWithTheId) {
    AppConfig c;
    c.customPacks = {fixtures::pack("custom-1", {}), fixtures::pack("custom-1", {})};
    const std::vector<Binding> list{binding(Gesture::hold(3), press(1))};
    c.setShortcuts(list, "custom-1");
    EXPECT_EQ(c.customPacks[0].bindings, list);
    EXPECT_TRUE(c.customPacks[1].bindings.empty());
}

// savePack replaces a pack with the same id at its position or appends a new one. It stores the
// pack exactly as given and leaves enabledPacks alone.
TEST(PackOperations, savePackReplacesInPlaceOrAppends) {
    AppConfig c;
    c.enabledPacks = {"custom-2"};
    c.savePack(fixtures::pack("custom-1", {}));
    c.savePack(fixtures::pack("custom-2", {}));
    Pack renamed = fixtures::pack("custom-1", {binding(Gesture::hold(3), press(1))});
    renamed.name = "Renamed";
    renamed.custom = false;  // saved as given
    c.savePack(renamed);
    ASSERT_EQ(c.customPacks.size(), 2u);
    EXPECT_EQ(c.customPacks[0], renamed);
    EXPECT_EQ(c.customPacks[1].id, "custom-2");
    EXPECT_EQ(c.enabledPacks, std::vector<std::string>{"custom-2"});
}

// removePack deletes every custom pack with the id and every enabledPacks occurrence, but leaves
// packOverrides alone. For a built-in id it only switches the pack off, because catalog packs
// cannot be deleted.
TEST(PackOperations, removePackTakesEveryOccurrenceOffBothLists) {
    AppConfig c;
    c.customPacks = {fixtures::pack("custom-1", {}), fixtures::pack("custom-2", {}), fixtures::pack("custom-1", {})};
    c.enabledPacks = {"custom-1", "claude", "custom-1", "custom-2"};
    c.packOverrides["custom-1"] = {};
    c.removePack("custom-1");
    ASSERT_EQ(c.customPacks.size(), 1u);
    EXPECT_EQ(c.customPacks[0].id, "custom-2");
    EXPECT_EQ(c.enabledPacks, (std::vector<std::string>{"claude", "custom-2"}));
    EXPECT_EQ(c.packOverrides.size(), 1u);  // untouched

    c.removePack("claude");  // a built-in pack is only switched off
    EXPECT_EQ(c.enabledPacks, std::vector<std::string>{"custom-2"});
    EXPECT_NE(PackCatalog::pack("claude"), nullptr);
}

// setPack(id, true) removes all occurrences and appends the id once, so enabledPacks keeps
// switch-on order. setPack(id, false) removes them all. Ids are not checked against any pack.
TEST(PackOperations, switchingAPackOnPutsItLastAndOffRemovesEveryOccurrence) {
    struct Case {
        std::vector<std::string> before;
        const char* id;
        bool on;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{}, "claude", true, {"claude"}},
        {{"claude", "safari"}, "claude", true, {"safari", "claude"}},
        {{"claude", "safari", "claude"}, "claude", true, {"safari", "claude"}},
        {{"claude", "safari", "claude"}, "claude", false, {"safari"}},
        {{"safari"}, "claude", false, {"safari"}},
        {{"safari"}, "anything-at-all", true, {"safari", "anything-at-all"}},
    };
    for (const auto& c : cases) {
        AppConfig config;
        config.enabledPacks = c.before;
        config.setPack(c.id, c.on);
        EXPECT_EQ(config.enabledPacks, c.after) << c.id;
        EXPECT_EQ(config.isPackEnabled(c.id), c.on) << c.id;
    }
}

// Duplicating the edited pack copies its edited list, with new binding ids and " (mine)" appended
// to the name. Saving the copy does not switch it on.
TEST(PackOperations, duplicatingAnEditedBuiltInPackStartsFromTheEditedList) {
    AppConfig c;
    const std::vector<Binding> edited{binding(Gesture::tap(3, 1), press(1), {"com.anthropic.claudefordesktop"})};
    c.setShortcuts(edited, "claude");
    const Pack copy = c.pack("claude")->duplicated();
    c.savePack(copy);
    ASSERT_EQ(copy.bindings.size(), 1u);
    EXPECT_NE(copy.bindings[0].id, edited[0].id);
    EXPECT_EQ(copy.name, "Claude (mine)");
    EXPECT_EQ(c.pack(copy.id), copy);
    EXPECT_FALSE(c.isPackEnabled(copy.id));
}

// ---- Resolution

namespace {

// Small catalog: p1 is enabled before p2. u1 (every app) and u2 (Safari) share tap(3,1) with p2c.
// p1b and p2a share tap(4,1) in Safari, and p1a and p2b share hold(3) everywhere.
struct WorkedExample {
    Action a = press(0), b = press(11), d = press(2), e = press(14), f = press(3), g = press(5), h = press(4);
    Binding u1 = binding(Gesture::tap(3, 1), a);
    Binding u2 = binding(Gesture::tap(3, 1), b, {safari});
    Binding p1a = binding(Gesture::hold(3), h);
    Binding p1b = binding(Gesture::tap(4, 1), d, {safari});
    Binding p2a = binding(Gesture::tap(4, 1), e, {safari});
    Binding p2b = binding(Gesture::hold(3), f);
    Binding p2c = binding(Gesture::tap(3, 1), g, {safari});
    std::vector<Pack> catalog{fixtures::pack("p1", {p1a, p1b}), fixtures::pack("p2", {p2a, p2b, p2c})};
    AppConfig config;

    WorkedExample() {
        config.bindings = {u1, u2};
        config.enabledPacks = {"p1", "p2"};
    }
    // Resolves against the fixture's own catalog instead of the real one.
    AppConfig::Resolution resolve(std::optional<std::string_view> front) const {
        return config.resolved(front, &catalog);
    }
};

// Expected results: a user binding, or a pack binding whose source carries the id and the label
// "Pack " plus id, which resolution should report for these fixture packs.
ResolvedBinding mine(const Action& a) { return {a, BindingSource::mine()}; }
ResolvedBinding fromPack(const Action& a, const char* id) {
    return {a, BindingSource::pack(id, std::string("Pack ") + id)};
}

}  // namespace

// Trace for Safari: tap(3,1) has u2 and p2c in the front-app tier, and the user wins, giving b.
// tap(4,1) has p1b and p2a, and the earlier p1 wins, giving d. hold(3) has p1a and p2b in the
// every-app tier, giving h. Elsewhere only every-app bindings apply: tap(3,1) gives a, hold(3)
// gives h, and tap(4,1) has none.
TEST(Resolution, frontAppBeatsEveryAppAndUserBeatsPacksWithinATier) {
    WorkedExample w;
    EXPECT_EQ(w.resolve(safari), (AppConfig::Resolution{{Gesture::tap(3, 1), mine(w.b)},
                                                        {Gesture::tap(4, 1), fromPack(w.d, "p1")},
                                                        {Gesture::hold(3), fromPack(w.h, "p1")}}));
    const AppConfig::Resolution elsewhere{{Gesture::tap(3, 1), mine(w.a)}, {Gesture::hold(3), fromPack(w.h, "p1")}};
    EXPECT_EQ(w.resolve("com.google.Chrome"), elsewhere);
    // No front app resolves like an unlisted app, with every-app bindings only.
    EXPECT_EQ(w.resolve(std::nullopt), elsewhere);
}

// Switching p1 off and on moves it behind p2, so p2 now wins: hold(3) gives f, and tap(4,1) in
// Safari gives e.
TEST(Resolution, thePackSwitchedOnEarlierWins) {
    WorkedExample w;
    w.config.setPack("p1", false);
    w.config.setPack("p1", true);
    EXPECT_EQ(w.resolve("com.google.Chrome"),
              (AppConfig::Resolution{{Gesture::tap(3, 1), mine(w.a)}, {Gesture::hold(3), fromPack(w.f, "p2")}}));
    EXPECT_EQ(w.resolve(safari).at(Gesture::tap(4, 1)), fromPack(w.e, "p2"));
}

// With isEnabled false every path returns empty, including the default catalog and activeBindings.
TEST(Resolution, masterSwitchOffResolvesNothing) {
    WorkedExample w;
    w.config.isEnabled = false;
    EXPECT_TRUE(w.resolve(safari).empty());
    EXPECT_TRUE(w.config.resolved().empty());
    EXPECT_TRUE(w.config.activeBindings(safari, &w.catalog).empty());
}

// u2 is off, so in Safari the front-app tier holds only p2c (g), which outranks the every-app u1.
// p1a is off, so hold(3) falls to p2b (f). The spare is never used, "ghost" is skipped and the
// repeated p1 changes nothing.
TEST(Resolution, switchedOffBindingsSparesAndUnknownPacksTakeNoPart) {
    WorkedExample w;
    w.config.bindings[1].enabled = false;                            // u2
    w.catalog[0].bindings[0].enabled = false;                        // p1a
    w.catalog[0].library = {binding(Gesture::tap(5, 1), press(9))};  // a spare, even switched on
    w.config.enabledPacks = {"ghost", "p1", "p2", "p1"};
    const auto r = w.resolve(safari);
    EXPECT_EQ(r.at(Gesture::tap(3, 1)), fromPack(w.g, "p2"));
    EXPECT_EQ(r.at(Gesture::hold(3)), fromPack(w.f, "p2"));
    EXPECT_FALSE(r.contains(Gesture::tap(5, 1)));
}

// Between two user bindings for one gesture in the same tier, the earlier in config.bindings wins.
TEST(Resolution, firstOfTheUsersOwnForAGestureWins) {
    AppConfig c;
    const Binding first = binding(Gesture::hold(2), press(1));
    const Binding second = binding(Gesture::hold(2), press(2));
    c.bindings = {first, second};
    EXPECT_EQ(c.resolved().at(Gesture::hold(2)), mine(first.action));
}

// The tier comes from the binding's own apps, so this pack binding is every-app, and the user's
// binding wins there.
TEST(Resolution, scopeIsTheBindingsOwnNotItsPacks) {
    // A pack for Safari whose binding works everywhere counts as "every app".
    AppConfig c;
    Pack p = fixtures::pack("p", {binding(Gesture::hold(3), press(1))});
    p.apps = {safari};
    c.bindings = {binding(Gesture::hold(3), press(2))};
    c.enabledPacks = {"p"};
    const std::vector<Pack> catalog{p};
    EXPECT_EQ(c.resolved(safari, &catalog).at(Gesture::hold(3)), mine(press(2)));
}

// Without a catalog argument resolution uses allPacks, including edits and custom packs, and the
// source name is the pack's name. A size of 2 shows the catalog's original claude shortcuts took
// no part.
TEST(Resolution, usesEditedBuiltInPacksAndTheUsersOwnPacks) {
    AppConfig c;
    const std::string claudeApp = "com.anthropic.claudefordesktop";
    const Binding edited = binding(Gesture::tap(2, 3), press(1), {claudeApp});
    c.setShortcuts({edited}, "claude");
    Pack mine = fixtures::pack("custom-1", {binding(Gesture::hold(5), press(2))});
    mine.name = "Mine";
    c.savePack(mine);
    c.enabledPacks = {"claude", "custom-1"};
    const auto r = c.resolved(claudeApp);
    EXPECT_EQ(r.at(Gesture::tap(2, 3)), (ResolvedBinding{press(1), BindingSource::pack("claude", "Claude")}));
    EXPECT_EQ(r.at(Gesture::hold(5)), (ResolvedBinding{press(2), BindingSource::pack("custom-1", "Mine")}));
    EXPECT_EQ(r.size(), 2u);  // the edited list replaces the catalog's shortcuts
}

// Omitting the catalog gives the same result as passing allPacks, checked with no front app, the
// Claude app and Safari. The custom "claude" is hidden because the built-in one is found first.
TEST(Resolution, withoutACatalogEqualsResolvingAgainstAllPacks) {
    AppConfig c = AppConfig::starter();
    const std::string claudeApp = "com.anthropic.claudefordesktop";
    c.bindings = {binding(Gesture::tap(3, 1), press(1), {claudeApp}), binding(Gesture::hold(4), press(2))};
    c.setShortcuts({binding(Gesture::tap(3, 2), press(3), {claudeApp}), binding(Gesture::tap(3, 1), press(4))},
                   "claude");
    c.customPacks = {fixtures::pack("claude", {binding(Gesture::tap(5, 2), press(5))}),  // hidden by the built-in
                     fixtures::pack("custom-1", {binding(Gesture::tap(5, 2), press(6), {safari})})};
    c.enabledPacks = {"custom-1", "claude", "everyday-mac", "safari", "unknown"};
    const std::vector<Pack> all = c.allPacks();
    for (std::optional<std::string_view> front :
         {std::optional<std::string_view>{}, std::optional<std::string_view>{claudeApp},
          std::optional<std::string_view>{safari}}) {
        EXPECT_EQ(c.resolved(front), c.resolved(front, &all)) << front.value_or("(none)");
    }
}

// activeBindings keeps only each winning action per gesture and drops the source; compare the
// Safari trace above.
TEST(Resolution, activeBindingsAreTheWinnersActions) {
    WorkedExample w;
    EXPECT_EQ(w.config.activeBindings(safari, &w.catalog),
              (std::unordered_map<Gesture, Action>{
                  {Gesture::tap(3, 1), w.b}, {Gesture::tap(4, 1), w.d}, {Gesture::hold(3), w.h}}));
}

// ---- Conflicts

TEST(Conflicts, laterOfAClashingPairIsMarked) {
    // conflicts() returns the ids of the user's enabled bindings that share a gesture and
    // overlapping scope with any earlier enabled binding; the first of a clashing group is never
    // marked. An every-app scope does not overlap an app scope, and switched-off rows take no
    // part.
    const Gesture g = Gesture::tap(3, 1);
    struct Case {
        const char* name;
        std::vector<Binding> bindings;
        std::vector<std::size_t> marked;  // indexes into bindings
    };
    std::vector<Case> cases{
        {"three everywhere", {binding(g, press(1)), binding(g, press(2)), binding(g, press(3))}, {1, 2}},
        {"everywhere and one app", {binding(g, press(1)), binding(g, press(2), {safari})}, {}},
        {"shared app", {binding(g, press(1), {safari, "a"}), binding(g, press(2), {"b", safari})}, {1}},
        {"different apps", {binding(g, press(1), {safari}), binding(g, press(2), {"b"})}, {}},
        {"different gestures", {binding(g, press(1)), binding(Gesture::tap(3, 2), press(2))}, {}},
        {"switched off takes no part",
         {binding(g, press(1), {}, false), binding(g, press(2)), binding(g, press(3), {}, false)},
         {}},
        {"the clash is with any earlier one",
         {binding(g, press(1), {"a"}), binding(g, press(2)), binding(g, press(3), {"a"})},
         {2}},
    };
    for (const auto& c : cases) {
        AppConfig config;
        config.bindings = c.bindings;
        std::unordered_set<Uuid> expected;
        // The expected value is a set of binding ids, so order does not matter.
        for (std::size_t i : c.marked) expected.insert(c.bindings[i].id);
        EXPECT_EQ(config.conflicts(), expected) << c.name;
    }
}

// Only config.bindings are checked: pack rows that clash with the user's binding or with each
// other are never reported.
TEST(Conflicts, packBindingsNeverConflict) {
    AppConfig c;
    c.bindings = {binding(Gesture::hold(3), press(1))};
    c.setShortcuts({binding(Gesture::hold(3), press(2)), binding(Gesture::hold(3), press(3))}, "claude");
    c.enabledPacks = {"claude"};
    EXPECT_TRUE(c.conflicts().empty());
}

// An empty scope (every app) overlaps only another empty scope. Two app lists overlap when they
// share any bundle id, compared case-sensitively.
TEST(Conflicts, scopesOverlap) {
    struct Case {
        std::vector<std::string> a, b;
        bool overlap;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{}, {safari}, false},
        {{safari}, {}, false},
        {{safari}, {safari}, true},
        {{safari, "x"}, {"y", "x"}, true},
        {{safari}, {"com.apple.safari"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AppConfig::scopesOverlap(c.a, c.b), c.overlap);
}
