// Where popovers go against their anchors, how far a sheet grows its window,
// and the design's scroll bar: geometry offscreen.

#include "Platform/Sim/SimPlatform.h"
#include "QtApp.h"
#include "Velorin/Design/Controls/ThemedScrollBar.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Layers/WindowGrowth.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace velorin {
namespace {

using Placement = SheetHost::PopoverPlacement;

TEST(PopoverPlacementTest, takesTheSideWhereItFits_neverCoveringItsAnchor) {
    // A window of 820 × 580 with the sheets' margin of 24.
    const QRect area(24, 24, 772, 532);
    const struct {
        const char* name;
        QSize wanted;
        QRect anchor;
        Placement placed;
    } cases[] = {
        {"room below", {300, 200}, {300, 100, 120, 30}, {{210, 136, 300, 200}, Qt::TopEdge, 150}},
        {"no room below, room above", {300, 200}, {300, 450, 120, 30}, {{210, 244, 300, 200}, Qt::BottomEdge, 150}},
        // The studio's action popover over a chip near the window's bottom:
        // shortened to the room above the chip, never over it.
        {"fits nowhere: the roomier side, shortened",
         {600, 478},
         {250, 440, 150, 34},
         {{25, 24, 600, 410}, Qt::BottomEdge, 300}},
        {"fits nowhere, more room below", {600, 478}, {250, 60, 150, 34}, {{25, 100, 600, 456}, Qt::TopEdge, 300}},
        {"kept inside the area across", {300, 100}, {740, 100, 40, 20}, {{496, 126, 300, 100}, Qt::TopEdge, 264}},
        {"wider than the area", {900, 100}, {400, 100, 40, 20}, {{24, 126, 772, 100}, Qt::TopEdge, 396}},
    };
    for (const auto& c : cases) {
        const Placement placed = SheetHost::placePopover(c.wanted, 168, c.anchor, area);
        EXPECT_EQ(placed.frame, c.placed.frame) << c.name;
        EXPECT_EQ(placed.arrowEdge, c.placed.arrowEdge) << c.name;
        EXPECT_EQ(placed.arrowX, c.placed.arrowX) << c.name;
        EXPECT_FALSE(placed.frame.intersects(c.anchor)) << c.name;
    }
    // Never shorter than its least height, even where that leaves the area.
    const Placement tight = SheetHost::placePopover({300, 400}, 168, {300, 100, 100, 400}, QRect(24, 24, 772, 532));
    EXPECT_EQ(tight.frame.height(), 168);
    EXPECT_FALSE(tight.frame.intersects(QRect(300, 100, 100, 400)));
}

TEST(PopoverPlacementTest, aShownPopoverKnowsWhereItWent) {
    sim::SimPlatform sim;
    test::qtApp();
    QWidget window;
    window.resize(820, 580);
    auto* chip = new QLabel("chip", &window);
    chip->setGeometry(300, 480, 120, 30);
    SheetHost host(&window);
    window.show();
    auto popover = std::make_unique<QWidget>();
    auto* content = new QLabel("a popover too tall for the room below its chip");
    content->setMinimumSize(300, 200);
    (new QVBoxLayout(popover.get()))->addWidget(content);
    QWidget* shown = host.presentPopover(std::move(popover), chip);
    const auto placed = SheetHost::placementOf(shown);
    ASSERT_TRUE(placed.has_value());

    EXPECT_EQ(placed->arrowEdge, Qt::BottomEdge);
    EXPECT_EQ(shown->geometry().bottom(), 480 - SheetHost::popoverGap - 1);
    EXPECT_EQ(placed->arrowX, 360 - shown->x());
    EXPECT_FALSE(SheetHost::placementOf(chip).has_value());
}

TEST(WindowGrowthTest, growsToWhatTheSheetNeeds_withinTheScreen) {
    const struct {
        int current, needed, room, grown;
    } cases[] = {
        {580, 500, 1000, 580},  // tall enough already
        {580, 900, 1000, 900},  // grows to the sheet
        {580, 900, 760, 760},   // as far as the screen allows
        {580, 900, 500, 580},   // never shrinks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowGrowth::grownHeight(c.current, c.needed, c.room), c.grown)
            << c.current << " " << c.needed << " " << c.room;
    }
}

TEST(ThemedScrollBarTest, aThinBarWithoutArrows_whoseHandleIsWhereItIsDrawn) {
    sim::SimPlatform sim;
    test::qtApp();
    QScrollArea area;
    ThemedScrollBar* bar = ThemedScrollBar::install(&area);
    auto* content = new QWidget;
    content->setFixedSize(200, 2000);
    area.setWidget(content);
    area.resize(220, 300);
    area.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.verticalScrollBar(), bar);
    EXPECT_EQ(bar->width(), ThemedScrollBar::thickness);
    // No arrow buttons: the handle runs from the bar's top at the start to its bottom at the end.
    const QRect start = bar->handleRect();
    EXPECT_LE(start.top(), 2);
    bar->setValue(bar->maximum());
    EXPECT_GE(bar->handleRect().bottom(), bar->height() - 3);
}

}  // namespace
}  // namespace velorin
