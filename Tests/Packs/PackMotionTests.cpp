// How the packs' views move, on a manual frame clock: the look of a view at a
// few instants of its way in or out, and that everything is at rest, drawn
// without effects, once it has settled.

#include <gtest/gtest.h>

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Config/PackCatalog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "AppModelFixture.h"
#include "FakeApps.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Packs/Card/PackCard.h"
#include "Velorin/Packs/Card/ShortcutRow.h"
#include "Velorin/Packs/CardGrid.h"
#include "Velorin/Packs/PackEditor.h"
#include "Velorin/Packs/PacksTab.h"

namespace velorin {
namespace {

using testing::FakeApps;

// The look a view is drawn with; at rest, as it is.
PresenceLook lookOf(const QWidget* view) {
    // The dynamic_cast yields null for a missing effect and for any other effect type, so only a
    // PresenceEffect contributes a look.
    const auto* effect = dynamic_cast<const PresenceEffect*>(view->graphicsEffect());
    return effect ? effect->look() : PresenceLook{};
}

// A grid 700 by 800 with three cells 100 points high, not yet laid out.
std::vector<QWidget*> threeCells(CardGrid& grid) {
    // A fixed cell height and grid width make the target geometry predictable; the cells are Qt
    // children of the grid, which deletes them with itself.
    grid.resize(700, 800);
    std::vector<QWidget*> cells;
    for (int i = 0; i < 3; ++i) {
        auto* cell = new QLabel(QString::number(i), &grid);
        cell->setFixedHeight(100);
        cells.push_back(cell);
    }
    return cells;
}

// A play/pause tap for every app; enabled decides whether it counts among the on or the off
// bindings in pack().
Binding shortcut(bool enabled) {
    return Binding{Uuid::generate(), Gesture::tap(3, 1), Action::media(MediaKey::playPause), enabled, {}, std::nullopt};
}

// PresenceStyle maps progress to a look. Opacity follows progress, capped at 1. Scale runs from
// the style's start toward 1, and dy runs from its offset toward 0, both in proportion to
// progress. reduceMotion keeps only the fade. Example: for row at 0.5, dy is -6 + 6·0.5 = -3. For
// card at 1.05, scale is 0.96 + 0.04·1.05, past 1, while opacity stays 1.
TEST(PresenceStyle, looksAlongTheWay) {
    struct Case {
        double progress;
        bool reduceMotion;
        PresenceLook look;
    };
    // The first field is the starting scale and the second the starting vertical offset, as the
    // cases at progress 0 show.
    const PresenceStyle row{1, -6};
    const PresenceStyle card{0.96, 0};
    for (const auto& [style, c] : std::vector<std::pair<PresenceStyle, Case>>{
             {row, {0, false, {0, 1, -6}}},
             {row, {0.5, false, {0.5, 1, -3}}},
             {row, {1, false, {1, 1, 0}}},
             {row, {0.5, true, {0.5, 1, 0}}},
             {card, {0, false, {0, 0.96, 0}}},
             {card, {1.05, false, {1, 0.96 + 0.04 * 1.05, 0}}},  // a spring's overshoot grows past full size
             {card, {0.25, true, {0.25, 1, 0}}},
         }) {
        const PresenceLook look = style.lookAt(c.progress, c.reduceMotion);
        EXPECT_DOUBLE_EQ(look.opacity, c.look.opacity) << c.progress;
        EXPECT_DOUBLE_EQ(look.scale, c.look.scale) << c.progress;
        EXPECT_DOUBLE_EQ(look.dy, c.look.dy) << c.progress;
    }
}

// Fixture for single views. It turns real motion on, routes every animation through a
// ManualFrameClock so each test advances time explicitly and reads looks at exact instants, and
// fakes one installed app.
class PackMotionTest : public ::testing::Test {
protected:
    PackMotionTest() {
        testing::qtApp();
        Motion::setInstant(false);
        FrameClock::install(&clock);
        apps.installed = {"com.a"};
        apps.names = {{"com.a", "Alpha"}};
    }
    // Members are destroyed only after this body runs, so clearing views here destroys the widgets
    // while the manual clock is still installed.
    ~PackMotionTest() override {
        views.clear();
        FrameClock::install(nullptr);
    }

    // Creates a shown 380 by 500 card with empty artwork and keeps ownership in views; the raw
    // pointer returned stays valid until the fixture is destroyed.
    PackCard* card(PackCardState state, PackCardActions actions = {}) {
        auto c = std::make_unique<PackCard>(std::move(state), std::move(actions), apps.directory(), AppLookup{},
                                            [](const std::string&) { return std::vector<QImage>{}; });
        c->resize(380, 500);
        c->show();
        PackCard* made = c.get();
        views.push_back(std::move(c));
        return made;
    }
    // A custom pack for com.a named Tools, with the enabled bindings first and the disabled ones
    // after; for example, pack(2, 1) gives enabled, enabled, disabled.
    Pack pack(int on, int off) {
        Pack p = Pack::newCustom({"com.a"});
        p.name = "Tools";
        for (int i = 0; i < on + off; ++i) p.bindings.push_back(shortcut(i < on));
        return p;
    }

    // The views read their Reduce Motion setting through this simulated platform's display
    // settings.
    sim::SimPlatform sim;
    ManualFrameClock clock{100};
    FakeApps apps;
    std::vector<std::unique_ptr<QWidget>> views;
};

// Row entries are staggered by about 0.025 s. Trace at 0.04 s: row 0 has run 0.04 s and row 1 only
// 0.015 s, while row 2 has not started, hence the falling opacities checked below.
TEST_F(PackMotionTest, rowsCascadeInAndTheListFadesOutAsItCloses) {
    PackCard* c = card(PackCardState{pack(2, 1), true, std::nullopt, std::nullopt, false});
    c->setExpanded(true);
    const std::vector<ShortcutRow*> rows = c->rows();
    ASSERT_EQ(rows.size(), 3u);
    for (ShortcutRow* row : rows) {
        EXPECT_DOUBLE_EQ(lookOf(row).opacity, 0);
        EXPECT_DOUBLE_EQ(lookOf(row).dy, -6) << "rows drop from 6 points above";
    }
    clock.advance(0.04);
    EXPECT_GT(lookOf(rows[0]).opacity, 0.05) << "the first row starts at once";
    EXPECT_GT(lookOf(rows[1]).opacity, 0) << "the second after 0.025 s";
    EXPECT_DOUBLE_EQ(lookOf(rows[2]).opacity, 0) << "the third, a spare one, only after 0.05 s";
    EXPECT_LT(lookOf(rows[1]).opacity, lookOf(rows[0]).opacity);
    // 1.5 s is long enough for every animation here to settle; at rest the effect is removed
    // rather than left at full opacity.
    clock.advance(1.5);
    for (ShortcutRow* row : rows) EXPECT_EQ(row->graphicsEffect(), nullptr) << "at rest, drawn as it is";

    c->setExpanded(false);
    // Taken from a row captured earlier, because rows() is empty once the list has gone.
    QWidget* list = rows[0]->parentWidget();
    EXPECT_TRUE(list->isVisible()) << "the rows fade before the list goes";
    clock.advance(0.05);
    EXPECT_GT(lookOf(list).opacity, 0);
    EXPECT_LT(lookOf(list).opacity, 1);
    clock.advance(0.1);
    EXPECT_FALSE(list->isVisible()) << "gone after 0.1 s";
    EXPECT_TRUE(c->rows().empty());
}

// Removing a binding drops its row from rows() at once, but the widget stays visible at the
// geometry it had and fades out in place, hidden by 0.15 s.
TEST_F(PackMotionTest, aRowThatGoesFadesOutWhereItStood) {
    Pack p = pack(2, 0);
    PackCard* c = card(PackCardState{p, true, std::nullopt, std::nullopt, false});
    c->setExpanded(true);
    // Settled first, so the fade-out measured below starts from a row at full opacity with no
    // entry motion left.
    clock.advance(1.5);
    ShortcutRow* second = c->rows()[1];
    const QRect where = second->geometry();
    Pack shorter = p;
    shorter.bindings.pop_back();
    c->setState(PackCardState{shorter, true, std::nullopt, std::nullopt, false});
    EXPECT_EQ(c->rows().size(), 1u);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), where);
    clock.advance(0.05);
    EXPECT_GT(lookOf(second).opacity, 0);
    EXPECT_LT(lookOf(second).opacity, 1);
    clock.advance(0.1);
    EXPECT_FALSE(second->isVisible());
}

// When the second state field turns true for the same app, the active-now badge starts at
// near-zero scale, fully transparent, grows, and loses its effect once at rest. Turning the field
// back makes showsActiveNow false immediately, while the widget stays visible until its exit
// finishes.
TEST_F(PackMotionTest, activeNowGrowsFromAPointAndShrinksAway) {
    const Pack p = pack(1, 0);
    PackCard* c = card(PackCardState{p, false, std::string("com.a"), std::nullopt, false});
    // Found by object name, so renaming the widget breaks this lookup.
    QWidget* active = c->findChild<QWidget*>("packCard.activeNow");
    ASSERT_NE(active, nullptr);
    c->setState(PackCardState{p, true, std::string("com.a"), std::nullopt, false});
    EXPECT_TRUE(c->showsActiveNow());
    EXPECT_LT(lookOf(active).scale, 0.001);
    EXPECT_DOUBLE_EQ(lookOf(active).opacity, 0);
    clock.advance(0.1);
    EXPECT_GT(lookOf(active).scale, 0.3);
    clock.advance(1.5);
    EXPECT_EQ(active->graphicsEffect(), nullptr);

    c->setState(PackCardState{p, false, std::string("com.a"), std::nullopt, false});
    EXPECT_FALSE(c->showsActiveNow()) << "on its way out it no longer counts as shown";
    EXPECT_TRUE(active->isVisible());
    clock.advance(1.5);
    EXPECT_FALSE(active->isVisible());
}

// Under Reduce Motion all three rows start together and only fade: their opacities are equal at
// 0.04 s and none has a vertical offset.
TEST_F(PackMotionTest, underReduceMotionRowsOnlyFadeAndAllAtOnce) {
    sim.displaySettings().setReduceMotion(true);
    PackCard* c = card(PackCardState{pack(3, 0), true, std::nullopt, std::nullopt, false});
    c->setExpanded(true);
    const std::vector<ShortcutRow*> rows = c->rows();
    clock.advance(0.04);
    for (ShortcutRow* row : rows) {
        EXPECT_GT(lookOf(row).opacity, 0) << "no cascade";
        EXPECT_DOUBLE_EQ(lookOf(row).dy, 0) << "no drop";
    }
    EXPECT_DOUBLE_EQ(lookOf(rows[0]).opacity, lookOf(rows[2]).opacity);
    clock.advance(1.5);
    for (ShortcutRow* row : rows) EXPECT_EQ(row->graphicsEffect(), nullptr);
}

// A card in the packs grid, whose height the grid takes from the card.
class CardHeightTest : public PackMotionTest {
protected:
    // Builds a card inside a CardGrid that owns it as a Qt child, keeps the grid in views, and
    // settles so the first layout is done before any height is read.
    PackCard* gridCard(int on, int off) {
        auto g = std::make_unique<CardGrid>();
        g->resize(380, 900);
        auto* c = new PackCard(
            PackCardState{pack(on, off), true, std::nullopt, std::nullopt, false}, {}, apps.directory(), AppLookup{},
            [](const std::string&) { return std::vector<QImage>{}; }, g.get());
        g->setCells({c});
        g->show();
        settle();
        views.push_back(std::move(g));
        return c;
    }
    // Lets the layouts follow the last frame.
    static void settle() {
        // Repeated because handling posted events can post more, such as nested layout requests.
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents();
    }
    // Advances by a delta, not to an absolute time, so callers pass the gap since their previous
    // call.
    int heightAt(PackCard* c, double seconds) {
        clock.advance(seconds);
        settle();
        return c->height();
    }
};

// Measures the closed and fully open heights, then samples each direction at 0.05, 0.15, 0.3 and
// 0.45 s against the wobble spring's progress p from 0 to 1. The expected height is from + (to -
// from)·p, within about a pixel of rounding. At 0.3 s p exceeds 1, so an opening card overshoots
// its rest height and a closing one dips below its closed height.
TEST_F(CardHeightTest, theCardsHeightSpringsWithTheDisclosureBothWays) {
    PackCard* c = gridCard(3, 2);
    const int closed = c->height();
    // Where the open card comes to rest.
    c->setExpanded(true);
    settle();
    EXPECT_EQ(c->height(), closed) << "it sets off from where it stood";
    clock.advance(3);
    settle();
    const int rest = c->height();
    // The bound allows more than 30 points per row for all five rows, enabled or not.
    EXPECT_GT(rest, closed + 5 * 30) << "five rows make the card taller";
    c->setExpanded(false);
    clock.advance(3);
    settle();
    EXPECT_EQ(c->height(), closed) << "closed again, back to its head";

    // Opening and closing follow the wobble spring, overshoot included.
    for (bool opening : {true, false}) {
        c->setExpanded(opening);
        double elapsed = 0;
        for (double t : {0.05, 0.15, 0.3, 0.45}) {
            // t - elapsed turns the absolute sample times into the deltas heightAt expects; for
            // example, the second sample advances 0.1 s.
            const int h = heightAt(c, t - elapsed);
            elapsed = t;
            const double p = evaluateSpring(Theme::wobble, 0, 1, 0, t).value;
            const double from = opening ? closed : rest;
            const double to = opening ? rest : closed;
            EXPECT_NEAR(h, from + (to - from) * p, 1.01) << (opening ? "opening" : "closing") << " at " << t;
            if (t == 0.3) {
                EXPECT_TRUE(opening ? h > rest : h < closed) << "past its rest, as a wobble swings";
            }
        }
        clock.advance(3);
        settle();
        EXPECT_EQ(c->height(), opening ? rest : closed);
    }
}

// A list that grows while the card is opening must retarget the height: once settled, the card has
// to match a fresh three-row card opened with instant motion.
TEST_F(CardHeightTest, aListChangedWhileTheCardOpens_endsAtTheNewListsHeight) {
    PackCard* c = gridCard(2, 0);
    const int closed = c->height();
    c->setExpanded(true);
    clock.advance(0.1);
    settle();
    const int midway = c->height();
    EXPECT_GT(midway, closed);
    // A third shortcut arrives while the card is still growing.
    Pack longer = c->state().pack;
    longer.bindings.push_back(shortcut(true));
    c->setState(PackCardState{longer, true, std::nullopt, std::nullopt, false});
    clock.advance(3);
    settle();
    const int grown = c->height();
    // A fresh card with three shortcuts, opened without motion, stands at that height.
    Motion::setInstant(true);
    PackCard* fresh = gridCard(3, 0);
    fresh->setExpanded(true);
    settle();
    EXPECT_EQ(fresh->height(), grown);
    Motion::setInstant(false);
}

// With Reduce Motion the height jumps on setExpanded, so settle() alone reaches it and advancing
// the clock changes nothing.
TEST_F(CardHeightTest, underReduceMotionTheCardOpensAndClosesAtOnce) {
    sim.displaySettings().setReduceMotion(true);
    PackCard* c = gridCard(3, 0);
    const int closed = c->height();
    c->setExpanded(true);
    settle();
    const int open = c->height();
    EXPECT_GT(open, closed);
    clock.advance(2);
    settle();
    EXPECT_EQ(c->height(), open) << "no motion after the jump";
    c->setExpanded(false);
    settle();
    EXPECT_EQ(c->height(), closed);
}

// Hovering the new-pack card drives scale from 1 to 1.01 and fill from 0.45 to 0.70 along the
// snappy spring. Each sample checks start + delta·p to within 1e-9, so both values are linear in
// the spring's progress. Leaving runs the same spring back from 1.01.
TEST_F(PackMotionTest, theNewPackCardGrowsAndBrightensUnderThePointerWithTheSnappySpring) {
    auto owner = std::make_unique<QWidget>();
    owner->resize(400, 200);
    auto* card = new NewPackCard(owner.get());
    card->setGeometry(20, 20, 340, card->heightForWidth(340));
    owner->show();
    EXPECT_DOUBLE_EQ(card->scale(), 1);
    EXPECT_DOUBLE_EQ(card->fillOpacity(), NewPackCard::restingFill);
    EXPECT_FALSE(card->drawsAbove());

    // Local point (5, 5) inside the card; the window and global points add the card's 20-point
    // origin within its owner.
    QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_TRUE(card->isHovering());
    double elapsed = 0;
    for (double t : {0.05, 0.1, 0.3}) {
        clock.advance(t - elapsed);
        elapsed = t;
        const double p = evaluateSpring(Theme::snappy, 0, 1, 0, t).value;
        EXPECT_NEAR(card->scale(), 1 + 0.01 * p, 1e-9) << t;
        EXPECT_NEAR(card->fillOpacity(), 0.45 + 0.25 * p, 1e-9) << t;
    }
    EXPECT_TRUE(card->drawsAbove()) << "grown, it is drawn where it may reach past its bounds";
    clock.advance(2);
    EXPECT_DOUBLE_EQ(card->scale(), NewPackCard::hoverScale);
    EXPECT_DOUBLE_EQ(card->fillOpacity(), NewPackCard::hoveringFill);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    clock.advance(0.1);
    const double p = evaluateSpring(Theme::snappy, 0, 1, 0, 0.1).value;
    EXPECT_NEAR(card->scale(), 1.01 - 0.01 * p, 1e-9);
    clock.advance(2);
    EXPECT_DOUBLE_EQ(card->scale(), 1);
    EXPECT_FALSE(card->drawsAbove()) << "at rest it draws itself";

    // Reduce Motion is switched on mid-test; the same events then set the end values with no clock
    // advance.
    sim.displaySettings().setReduceMotion(true);
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_DOUBLE_EQ(card->scale(), NewPackCard::hoverScale) << "at once under Reduce Motion";
    EXPECT_DOUBLE_EQ(card->fillOpacity(), NewPackCard::hoveringFill);
    QCoreApplication::sendEvent(card, &leave);
    EXPECT_DOUBLE_EQ(card->scale(), 1);
}

// With the second argument true, a removed cell stays visible and reported as leaving while it
// fades, a new cell grows from enteringScale and fades in, and a kept cell glides from its old
// geometry. At 0.08 s the kept cell is between its old and target places; by 2 s it sits at the
// origin, the leaving cell is hidden and the new one has no effect left.
TEST_F(PackMotionTest, gridCellsGrowInGlideAndShrinkOut) {
    auto grid = std::make_unique<CardGrid>();
    const std::vector<QWidget*> cells = threeCells(*grid);
    // Without the second argument the first filling places cells directly, so no effect is
    // attached.
    grid->setCells({cells[0], cells[1]});
    grid->show();
    EXPECT_EQ(cells[0]->graphicsEffect(), nullptr) << "a first filling without motion";
    const QRect secondAt = cells[1]->geometry();

    // The first goes, the third comes, the second glides to the first's place.
    grid->setCells({cells[1], cells[2]}, true);
    EXPECT_DOUBLE_EQ(lookOf(cells[2]).scale, CardGrid::enteringScale);
    EXPECT_DOUBLE_EQ(lookOf(cells[2]).opacity, 0);
    EXPECT_TRUE(grid->isLeaving(cells[0]));
    EXPECT_EQ(cells[1]->geometry(), secondAt) << "it sets off from where it stood";
    clock.advance(0.08);
    EXPECT_NE(cells[1]->geometry(), secondAt);
    EXPECT_NE(cells[1]->geometry(), grid->targetGeometry(cells[1]));
    EXPECT_TRUE(cells[0]->isVisible());
    EXPECT_LT(lookOf(cells[0]).opacity, 1);
    EXPECT_GT(lookOf(cells[2]).opacity, 0);
    clock.advance(2);
    EXPECT_EQ(cells[1]->geometry(), grid->targetGeometry(cells[1]));
    EXPECT_EQ(cells[1]->geometry().topLeft(), QPoint(0, 0));
    EXPECT_FALSE(cells[0]->isVisible());
    EXPECT_FALSE(grid->isLeaving(cells[0]));
    EXPECT_EQ(cells[2]->graphicsEffect(), nullptr);

    // One discarded on its way out is deleted once out of sight.
    QPointer<QWidget> gone = cells[1];
    // Discarding a cell that is on its way out defers its deletion until its exit ends, so the
    // QPointer stays set until then.
    grid->setCells({cells[2]}, true);
    grid->discard(cells[1]);
    EXPECT_FALSE(gone.isNull());
    clock.advance(2);
    // A plain sendPostedEvents call does not deliver DeferredDelete events, so the type is named
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// Under Reduce Motion, kept cells move straight to their targets and new cells enter at full
// scale, only fading.
TEST_F(PackMotionTest, underReduceMotionGridCellsJumpToTheirPlacesAndOnlyFade) {
    sim.displaySettings().setReduceMotion(true);
    auto grid = std::make_unique<CardGrid>();
    const std::vector<QWidget*> cells = threeCells(*grid);
    grid->setCells({cells[0], cells[1]});
    grid->show();
    grid->setCells({cells[1], cells[2]}, true);
    EXPECT_EQ(cells[1]->geometry().topLeft(), QPoint(0, 0)) << "no glide";
    EXPECT_DOUBLE_EQ(lookOf(cells[2]).scale, 1) << "no growing";
    EXPECT_DOUBLE_EQ(lookOf(cells[2]).opacity, 0) << "but a fade";
    clock.advance(2);
    EXPECT_EQ(cells[2]->graphicsEffect(), nullptr);
    EXPECT_FALSE(cells[0]->isVisible());
}

// Fixture for the whole packs tab, over an app model whose config enables one pack. The tab is
// built and shown before real motion and the manual clock are installed. Every widget is parented
// to root, so deleting root in the destructor removes the tab too.
class PacksTabMotionTest : public testing::AppModelFixture {
protected:
    PacksTabMotionTest() {
        testing::qtApp();
        apps.installed = {"com.apple.Safari"};
        apps.names = {{"com.apple.Safari", "Safari"}};
        AppConfig config;
        config.enabledPacks = {"everyday-mac"};
        writeConfig(config);
        makeModel();
        PacksTabParts parts;
        parts.directory = apps.directory();
        parts.lookup = AppLookup{};
        parts.art = [](const std::string&) { return std::vector<QImage>{}; };
        root = new QWidget;
        root->resize(900, 700);
        tab = new PacksTab(*model, root, std::move(parts));
        tab->resize(900, 700);
        root->show();
        Motion::setInstant(false);
        FrameClock::install(&clock);
    }
    ~PacksTabMotionTest() override {
        delete root;
        FrameClock::install(nullptr);
    }

    FakeApps apps;
    ManualFrameClock clock{50};
    QWidget* root = nullptr;
    PacksTab* tab = nullptr;
};

// Clicking the more button adds the hidden packs' cards at enteringScale. The button fades rather
// than hiding at once, and it is hidden only after its fade ends.
TEST_F(PacksTabMotionTest, theButtonThatListsHiddenPacksFadesAsTheirCardsGrowIn) {
    PillButton* more = tab->moreButton();
    ASSERT_TRUE(more->isVisible());
    const std::size_t before = tab->cards().size();
    more->click();
    ASSERT_GT(tab->cards().size(), before);
    // With only one pack enabled in the config, chrome is expected among the packs the button
    // reveals.
    PackCard* chrome = tab->card("chrome");
    ASSERT_NE(chrome, nullptr);
    EXPECT_DOUBLE_EQ(lookOf(chrome).scale, CardGrid::enteringScale);
    EXPECT_TRUE(more->isVisible()) << "the button fades rather than vanishing";
    clock.advance(0.08);
    EXPECT_GT(lookOf(chrome).scale, CardGrid::enteringScale);
    EXPECT_LT(lookOf(more).opacity, 1);
    clock.advance(2);
    EXPECT_FALSE(more->isVisible());
    EXPECT_EQ(chrome->graphicsEffect(), nullptr);
}

// Typing updates the preview at once. A label named packEditor.previewBefore, laid exactly over
// the preview, shows the previous look and fades out, and it is hidden again once settled.
TEST_F(PacksTabMotionTest, theEditorsPreviewSpringsToEachDraft) {
    tab->newPackCard()->click();
    PackEditor* editor = tab->editor();
    ASSERT_NE(editor, nullptr);
    auto* before = editor->findChild<QLabel*>("packEditor.previewBefore");
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->isVisible());
    QTest::keyClicks(editor->nameField(), "V");
    EXPECT_EQ(editor->preview()->state().pack.name, "V") << "the preview shows the draft at once";
    EXPECT_TRUE(before->isVisible()) << "what it showed fades out over it";
    EXPECT_EQ(before->geometry(), editor->preview()->geometry());
    clock.advance(0.08);
    EXPECT_GT(lookOf(before).opacity, 0);
    EXPECT_LT(lookOf(before).opacity, 1);
    clock.advance(2);
    EXPECT_FALSE(before->isVisible());
}

}  // namespace
}  // namespace velorin
