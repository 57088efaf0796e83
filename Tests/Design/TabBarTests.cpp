/*
 * Tests the settings window's tab bar and the paged stack it drives. TabBar makes one checkable
 * button per item, titled and tipped from the item and its 1-based number. A click, Ctrl plus a
 * digit or Space changes the selection and brings one alignment haptic, a splash, a blob gliding
 * under the new tab and a bounce of both tabs' symbols. setSelection from the window moves the
 * blob at once with none of these. BlurTransition gives the look of a page along its way, and
 * LiquidTabStack swaps pages with an outgoing and an incoming animation, or at once when nothing
 * is on screen.
 */
#include "ControlFixture.h"
#include "Velorin/Design/Controls/TabBar.h"
#include "Velorin/Design/Motion/LiquidTab.h"
#include "Velorin/Design/Motion/SymbolBounce.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace velorin {
namespace {

using test::ControlTest;

TEST(TabBarItemsTest, aTabsTipAndKeyFollowItsNumber) {
    // Tab numbers are 1-based, so index 1 gets Ctrl+2.
    EXPECT_EQ(TabBar::toolTip(test::sixTabs[1], 2), QStringLiteral("My Shortcuts (Ctrl+2)"));
    EXPECT_EQ(TabBar::toolTip(test::sixTabs[0], 1), QStringLiteral("Packs (Ctrl+1)"));
    EXPECT_EQ(TabBar::keyEquivalent(4), QKeySequence(QStringLiteral("Ctrl+4")));
}

class TabBarTest : public ControlTest {
protected:
    // The bar sits at 10,10 at its preferred size, in a window wide enough for all six tabs; the
    // window is not shown here, so each test decides whether it is visible.
    TabBarTest() {
        bar = new TabBar(test::sixTabs, &window);
        bar->move(10, 10);
        bar->resize(bar->sizeHint());
        window.resize(900, 200);
    }
    // Keyboard shortcuts are delivered only to the active window, so tests that press Ctrl plus a
    // digit wait for activation first.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    TabBar* bar = nullptr;
};

TEST_F(TabBarTest, everyTabHasANamedButtonWithItsTitleAndTip) {
    ASSERT_EQ(bar->items().size(), std::size(test::sixTabs));
    for (int tab = 0; tab < int(std::size(test::sixTabs)); ++tab) {
        const TabBarItem& item = test::sixTabs[tab];
        QAbstractButton* b = bar->button(tab);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), TabBar::title(item));
        EXPECT_EQ(b->accessibleName(), TabBar::title(item));
        EXPECT_EQ(b->toolTip(), TabBar::toolTip(item, tab + 1));
    }
    EXPECT_EQ(bar->objectName(), QStringLiteral("tabBar"));
    // Buttons are named "tab." followed by the tab's key, so they can be found from the window by
    // object name.
    EXPECT_EQ(bar->button(test::tabs::general)->objectName(), QStringLiteral("tab.general"));
    EXPECT_NE(window.findChild<QAbstractButton*>(QStringLiteral("tab.about")), nullptr);
    // Packs, the first tab, is selected on construction.
    EXPECT_EQ(bar->selection(), test::tabs::packs);
    EXPECT_TRUE(bar->button(test::tabs::packs)->isChecked());
}

TEST_F(TabBarTest, clickingATabSelectsItWithOneHapticAGlideAndASplash) {
    window.show();
    // The blob's starting rect is taken before the click, so the glide can be checked against it.
    QSignalSpy changed(bar, &TabBar::selectionChanged);
    const QRectF from = bar->blobRect();
    QTest::mouseClick(bar->button(test::tabs::sensitivity), Qt::LeftButton);
    EXPECT_EQ(bar->selection(), test::tabs::sensitivity);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), test::tabs::sensitivity);
    // One click gives exactly one alignment haptic and one splash.
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
    EXPECT_EQ(bar->splashes(), 1);
    EXPECT_TRUE(bar->button(test::tabs::sensitivity)->isChecked());
    EXPECT_FALSE(bar->button(test::tabs::packs)->isChecked());
    // The blob glides from the old tab to the new one with the wobble spring.
    EXPECT_TRUE(bar->isGliding());
    clock.advance(0.05);
    const QRectF between = bar->blobRect();
    // 0.05 s into the spring, the blob's centre lies strictly between its start and the new
    // button's centre.
    EXPECT_GT(between.center().x(), from.center().x());
    EXPECT_LT(between.center().x(), QRectF(bar->button(test::tabs::sensitivity)->geometry()).center().x());
    settle();
    EXPECT_FALSE(bar->isGliding());
    // At rest, the blob covers the selected button's geometry exactly.
    EXPECT_EQ(bar->blobRect(), QRectF(bar->button(test::tabs::sensitivity)->geometry()));
}

TEST_F(TabBarTest, theSelectedTabDoesNothingWhenChosenAgain) {
    window.show();
    QSignalSpy changed(bar, &TabBar::selectionChanged);
    QTest::mouseClick(bar->button(test::tabs::packs), Qt::LeftButton);
    // Both a click and a programmatic select() of the current tab are no-ops: no signal, haptic,
    // splash or glide.
    bar->select(test::tabs::packs);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(haptics().empty());
    EXPECT_EQ(bar->splashes(), 0);
    EXPECT_FALSE(bar->isGliding());
    EXPECT_TRUE(bar->button(test::tabs::packs)->isChecked());
}

TEST_F(TabBarTest, ctrlAndANumberSelectThatTabAsAClickDoes) {
    showActive();
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
    // Ctrl+4 selects the fourth tab, trackpad, with the same haptic and splash as a click.
    EXPECT_EQ(bar->selection(), test::tabs::trackpad);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
    EXPECT_EQ(bar->splashes(), 1);
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
    // Repeating Ctrl+4 on the selected tab adds no haptic.
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
    QTest::keyClick(&window, Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(bar->selection(), test::tabs::about);

    // A sheet over the window turns them off.
    bar->setShortcutsEnabled(false);
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    // With shortcuts off, Ctrl+1 leaves the selection on about.
    EXPECT_EQ(bar->selection(), test::tabs::about);
    bar->setShortcutsEnabled(true);
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(bar->selection(), test::tabs::packs);
}

TEST_F(TabBarTest, aSelectionFromTheWindowMovesTheBlobAtOnceWithoutHapticOrSplash) {
    window.show();
    QSignalSpy changed(bar, &TabBar::selectionChanged);
    bar->setSelection(test::tabs::general);
    // The second call with the same tab emits nothing, so the spy counts one.
    bar->setSelection(test::tabs::general);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(haptics().empty());
    EXPECT_EQ(bar->splashes(), 0);
    EXPECT_FALSE(bar->isGliding());
    // With no glide, the blob jumps straight to the general button's geometry.
    EXPECT_EQ(bar->blobRect(), QRectF(bar->button(test::tabs::general)->geometry()));
}

TEST_F(TabBarTest, theSpaceKeySelectsAFocusedTab) {
    bar->button(test::tabs::about)->setFocus();
    // The window is not shown, yet the focused button still handles Space like a click, haptic
    // included.
    QTest::keyClick(bar->button(test::tabs::about), Qt::Key_Space);
    EXPECT_EQ(bar->selection(), test::tabs::about);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
}

TEST(BlurTransitionTest, anActiveLookIsBlurredTransparentLowerAndSmaller) {
    const BlurTransition on{true};
    // true gives the fully hidden look: blur 8, transparent, 10 lower and at 0.985 scale; false
    // gives the plain look.
    EXPECT_DOUBLE_EQ(on.blur(), 8);
    EXPECT_DOUBLE_EQ(on.opacity(), 0);
    EXPECT_EQ(on.offset(), QPointF(0, 10));
    EXPECT_DOUBLE_EQ(on.scale(), 0.985);
    const BlurTransition off{false};
    EXPECT_DOUBLE_EQ(off.blur(), 0);
    EXPECT_DOUBLE_EQ(off.opacity(), 1);
    EXPECT_EQ(off.offset(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(off.scale(), 1);
    // at(0.5) lies halfway, giving blur 4 and opacity 0.5 between 8 and 0 and between 0 and 1.
    const BlurTransition::Look half = BlurTransition::at(0.5);
    EXPECT_DOUBLE_EQ(half.blur, 4);
    EXPECT_DOUBLE_EQ(half.opacity, 0.5);
    // Progress below 0 is clamped to 0.
    EXPECT_EQ(BlurTransition::at(-0.2), BlurTransition::at(0));
}

class LiquidTabStackTest : public ControlTest {
protected:
    // Two labels are added as pages, and the stack and window share the size of 300 by 200.
    LiquidTabStackTest() {
        stack = new LiquidTabStack(&window);
        stack->resize(300, 200);
        first = new QLabel(QStringLiteral("first"));
        second = new QLabel(QStringLiteral("second"));
        stack->addPage(first);
        stack->addPage(second);
        window.resize(300, 200);
    }
    LiquidTabStack* stack = nullptr;
    QLabel* first = nullptr;
    QLabel* second = nullptr;
};

TEST_F(LiquidTabStackTest, theFirstPageShowsAndAChangeOutOfSightIsImmediate) {
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(stack->currentPage(), first);
    // With the window hidden, the change happens at once, without a transition.
    stack->setCurrentIndex(1);
    EXPECT_EQ(stack->currentPage(), second);
    EXPECT_FALSE(stack->isTransitioning());
    // An index past the last page is ignored, keeping page 1.
    stack->setCurrentIndex(7);  // no such page
    EXPECT_EQ(stack->currentIndex(), 1);
}

TEST_F(LiquidTabStackTest, theOutgoingPageLeavesInATenthOfASecondWhileTheIncomingOneTakesItsAnimation) {
    window.show();
    QSignalSpy changed(stack, &LiquidTabStack::currentChanged);
    stack->setCurrentIndex(1, Animation::spring(Theme::wobble));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(stack->isTransitioning());
    // During the transition both real pages are hidden and drawn from snapshots instead.
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());  // drawn from its snapshot meanwhile
    clock.advance(LiquidTab::removalDuration);
    // After removalDuration the outgoing page has fully left, while the incoming spring has only
    // just begun.
    EXPECT_DOUBLE_EQ(stack->outgoingAmount(), 1);
    EXPECT_GT(stack->incomingAmount(), 0.01);
    settle();
    // Once settled, the incoming page is shown as a live widget again.
    EXPECT_FALSE(stack->isTransitioning());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
}

TEST_F(LiquidTabStackTest, underInstantMotionThePagesSwapAtOnce) {
    Motion::setInstant(true);
    window.show();
    // setCurrentPage selects by widget rather than by index.
    stack->setCurrentPage(second);
    EXPECT_FALSE(stack->isTransitioning());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
}

}  // namespace
}  // namespace velorin

namespace velorin {
namespace {

// The newly and the previously selected symbols bounce like every symbol;
// under Reduce Motion they stand still.
TEST_F(TabBarTest, bothSymbolsOfAChangeBounce_unlessMotionIsReduced) {
    window.show();
    for (bool reduced : {false, true}) {
        sim.displaySettings().setReduceMotion(reduced);
        const int from = bar->selection();
        // Each pass switches to about, or to packs if about is already selected, so a change
        // always happens.
        const int to = from == test::tabs::about ? test::tabs::packs : test::tabs::about;
        bar->select(to);
        // Under Reduce Motion the expected starting scale is 1, meaning no bounce.
        const double start = reduced ? 1 : SymbolBounce::start;
        EXPECT_EQ(bar->symbolScale(to), start) << reduced;
        EXPECT_EQ(bar->symbolScale(from), start) << reduced;
        EXPECT_EQ(bar->symbolScale(test::tabs::general), 1) << "the others stay";
        clock.advance(0.1);
        // p is the bounce spring's progress from 0 to 1 after 0.1 s; the symbol's scale maps it
        // onto the range from start to 1.
        const double p = evaluateSpring(SymbolBounce::spring, 0, 1, 0, 0.1).value;
        EXPECT_NEAR(bar->symbolScale(to), reduced ? 1 : start + (1 - start) * p, 1e-9) << reduced;
        settle();
        EXPECT_EQ(bar->symbolScale(to), 1);
        EXPECT_EQ(bar->symbolScale(from), 1);
    }
}

TEST_F(TabBarTest, underReduceMotionTheBlobStillGlides) {
    sim.displaySettings().setReduceMotion(true);
    window.show();
    QTest::mouseClick(bar->button(test::tabs::about), Qt::LeftButton);
    // Reduce Motion stops the symbol bounce but not the blob's glide, the splash or the haptic.
    EXPECT_TRUE(bar->isGliding());
    EXPECT_EQ(bar->splashes(), 1);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
}

}  // namespace
}  // namespace velorin
