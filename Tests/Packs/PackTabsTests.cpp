/*
 * Widget tests for the packs page's tab strip, the view that scrolls it, and the search field, all
 * run with instant motion so changes take effect without a clock. The strip reports clicks through
 * selectionRequested and moves its selection only when its owner calls setTabs with a new selected
 * id, reusing buttons by tab id across calls. PackTabs holds the strip in a horizontally scrolling
 * view that turns vertical wheel movement into horizontal scrolling and fades whichever edges clip
 * tabs.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Packs/PackTabs.h"
#include "Velorin/Packs/SearchField.h"

namespace velorin {
namespace {

class PackViewsTest : public ::testing::Test {
protected:
    PackViewsTest() {
        testing::qtApp();
        Motion::setInstant(true);
    }
    // Instant motion is switched off again so it does not carry into later tests.
    ~PackViewsTest() override { Motion::setInstant(false); }
    sim::SimPlatform sim;
};

// Four tabs, each with an id, a title and an optional count; "on" always has a badge, and "mine"
// has one only when mine is given.
std::vector<PackTab> someTabs(std::optional<int> mine = std::nullopt) {
    return {{"all", "All", std::nullopt}, {"on", "On", 2}, {"mine", "Mine", mine}, {"ai", "AI", std::nullopt}};
}

// Clicking the selected tab emits nothing. Clicking another tab emits its id but leaves the
// selection where it was until setTabs names the new one. splashes() then reports one after the
// single change of selection.
TEST_F(PackViewsTest, tabStrip_showsTheGivenSelectionAndAsksForOthers) {
    PackTabStrip strip;
    strip.setTabs(someTabs(), "all");
    strip.show();
    ASSERT_EQ(strip.buttons().size(), 4u);
    EXPECT_TRUE(strip.button("all")->isSelected());
    EXPECT_EQ(strip.pillRect(), QRectF(strip.button("all")->geometry()));
    QSignalSpy asked(&strip, &PackTabStrip::selectionRequested);
    strip.button("all")->click();
    EXPECT_EQ(asked.count(), 0) << "pressing the selected tab does nothing";
    strip.button("ai")->click();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].value<std::string>(), "ai");
    EXPECT_TRUE(strip.button("all")->isSelected()) << "the owner decides";

    PackTabButton* on = strip.button("on");
    strip.setTabs(someTabs(1), "ai");
    EXPECT_EQ(strip.button("on"), on) << "buttons are kept by tab id";
    EXPECT_EQ(strip.button("mine")->tab().count, 1);
    EXPECT_TRUE(strip.button("ai")->isSelected());
    EXPECT_EQ(strip.pillRect(), QRectF(strip.button("ai")->geometry())) << "the pill is under the new tab";
    EXPECT_EQ(strip.splashes(), 1);
    // A badge widens its tab.
    EXPECT_GT(strip.button("mine")->sizeHint().width(),
              PackTabButton({"mine", "Mine", std::nullopt}).sizeHint().width());
}

// Ten tabs in 300 points overflow, so the scroll bar has a range, and each wheel step of -120 (one
// notch down) scrolls right. The event is accepted only while the strip can still move in that
// direction; at the right end, or when every tab fits, it is left for the page.
TEST_F(PackViewsTest, tabStrip_tooWideForItsRoom_scrollsWithAVerticalWheelAndFadesItsClippedEdges) {
    QWidget page;
    auto* tabs = new PackTabs(&page);
    std::vector<PackTab> many = someTabs();
    for (const char* title : {"General", "Browsers", "Code", "Creative", "Notes & work", "Chat & music"})
        many.push_back({title, title, std::nullopt});
    tabs->strip()->setTabs(many, "all");
    tabs->setGeometry(0, 0, 300, tabs->sizeHint().height());
    page.show();
    QScrollBar* bar = tabs->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(tabs->fadesLeft());
    EXPECT_TRUE(tabs->fadesRight()) << "more tabs lie to the right";

    // Returns whether the viewport accepted the wheel event; only an angle delta is given, with no
    // pixel delta.
    auto wheel = [&](QPoint angle) {
        const QPointF at(tabs->viewport()->rect().center());
        QWheelEvent event(at, tabs->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tabs->viewport(), &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(QPoint(0, -120))) << "a vertical wheel down moves the strip";
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(tabs->fadesLeft());
    // Capped at 40 steps, so a strip that stops scrolling cannot hang the test.
    for (int i = 0; i < 40 && bar->value() < bar->maximum(); ++i) wheel(QPoint(0, -120));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(tabs->fadesRight());
    EXPECT_FALSE(wheel(QPoint(0, -120))) << "at its end the page takes the wheel";
    EXPECT_TRUE(wheel(QPoint(0, 120)));
    EXPECT_LT(bar->value(), bar->maximum());

    // Room for every tab: no fade, and the wheel goes to the page.
    tabs->setGeometry(0, 0, tabs->strip()->sizeHint().width() + 20, tabs->height());
    EXPECT_FALSE(tabs->fadesLeft());
    EXPECT_FALSE(tabs->fadesRight());
    EXPECT_FALSE(wheel(QPoint(0, -120)));
}

// typed() rises only as the text grows: two keystrokes give 2, while a Backspace or a same-length
// replacement leaves it unchanged.
TEST_F(PackViewsTest, searchField_splashesOnlyWhenTheTextGrows) {
    SearchField field;
    field.resize(400, 34);
    field.show();
    EXPECT_TRUE(field.clearButton()->isHidden());
    EXPECT_EQ(field.lineEdit()->placeholderText(), "Search packs or apps");
    QTest::keyClicks(field.lineEdit(), "ab");
    EXPECT_EQ(field.typed(), 2);
    EXPECT_FALSE(field.clearButton()->isHidden());
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.typed(), 2);
    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), "x");  // same length: replaced
    EXPECT_EQ(field.text(), "x");
    EXPECT_EQ(field.typed(), 2);
    field.clearButton()->click();
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(field.clearButton()->isHidden());
    // After clearing, the wash is at 0; with instant motion, setText brings it straight to
    // washOpacity.
    EXPECT_DOUBLE_EQ(field.washNow(), 0);
    field.setText("a");
    EXPECT_DOUBLE_EQ(field.washNow(), SearchField::washOpacity) << "instant motion: the wash is there at once";
}

TEST(SearchFieldPhase, travelsOneWidthEveryFourSeconds) {
    EXPECT_DOUBLE_EQ(SearchField::phase(0), 0);
    EXPECT_DOUBLE_EQ(SearchField::phase(1), 0.25);
    EXPECT_DOUBLE_EQ(SearchField::phase(5), 0.25);
}

}  // namespace
}  // namespace velorin
