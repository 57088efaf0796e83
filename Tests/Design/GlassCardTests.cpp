/*
 * Checks the glass card: its content padding, the flood that grows from a fixed point and drains
 * back, the hover shadow and a lamp that follows the pointer, art clipped to the card's shape, and
 * that a card which has already painted redraws correctly after any change. Most tests share one
 * card inside the fixture window and move time only through the manual frame clock. Hover is
 * usually started by sending enter and leave events straight to the card; the last test moves the
 * real pointer over the shown window instead. Pixels are read from the fixture's paint onto white,
 * so colours compare against a known background.
 */
#include "ControlFixture.h"
#include "Velorin/Design/Controls/GlassCard.h"

#include <QEnterEvent>
#include <QHoverEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace velorin {
namespace {

using test::ControlTest;

class GlassCardTest : public ControlTest {
protected:
    GlassCardTest() {
        card = new GlassCard(16, 20, ThemeColor::clear(), &window);
        // The card sits in the 400×300 window with room to spare, so a window point such as (395,
        // 295) is off the card.
        card->setGeometry(10, 10, 300, 160);
        window.resize(400, 300);
    }
    // Sending the event directly starts hover without showing the window. The global point is
    // mapped from the card, so all three positions agree.
    void enter(QPointF at) {
        QEnterEvent e(at, at, card->mapToGlobal(at));
        QApplication::sendEvent(card, &e);
    }
    // A bare Leave event is all the card is given to end hover.
    void leave() {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(card, &e);
    }
    GlassCard* card = nullptr;
};

// A card built with no arguments, separate from the fixture's card, so the defaults are seen
// untouched.
TEST_F(GlassCardTest, defaultsToNoFloodNoFillAndNoArt) {
    GlassCard plain;
    EXPECT_FALSE(plain.flood().has_value());
    EXPECT_FALSE(plain.floodFill().has_value());
    EXPECT_FALSE(plain.hasArt());
    EXPECT_EQ(plain.tint(), ShapeFill(ThemeColor::clear()));
}

// With a 16-point inset on each side, a 300-wide card leaves 300 − 32 = 268 for the label.
TEST_F(GlassCardTest, itsContentIsPaddedOnEveryEdgeAndSpansTheWidth) {
    auto* label = new QLabel(QStringLiteral("Content"));
    card->addContent(label);
    window.show();
    // activate() makes the layout place the label now, so its geometry can be read without waiting
    // for an event.
    card->contentLayout()->activate();
    EXPECT_EQ(label->geometry().left(), 16);
    EXPECT_EQ(label->geometry().top(), 16);
    EXPECT_EQ(label->geometry().width(), 300 - 32);
    card->setPadding(8);
    card->contentLayout()->activate();
    EXPECT_EQ(label->geometry().left(), 8);
}

TEST_F(GlassCardTest, aFloodGrowsFromItsPointAndDrainsBackWhileNilHasNoLayer) {
    EXPECT_FALSE(card->flood().has_value());
    // Clearing the flood on a card that has none still creates a flood layer. It rests at
    // drainedFloodScale rather than vanishing.
    card->setFlood(false);
    EXPECT_DOUBLE_EQ(card->floodScale(), GlassCard::drainedFloodScale);  // present, but a speck
    card->setFlood(true);
    // After 0.1 s the spring is part way, strictly between a speck and full size.
    clock.advance(0.1);
    EXPECT_GT(card->floodScale(), 0.01);
    EXPECT_LT(card->floodScale(), 1);
    settle();
    EXPECT_DOUBLE_EQ(card->floodScale(), 1);
    card->setFlood(false);
    settle();
    EXPECT_DOUBLE_EQ(card->floodScale(), GlassCard::drainedFloodScale);
}

// The flood is drawn about the point 40 from the right and 28 from the top:
// part way through, near that point is flooded and the far corner is not.
TEST_F(GlassCardTest, aGrowingFloodIsCentredFortyFromTheRightAndTwentyEightFromTheTop) {
    // A pure red fill sets the flood apart from the white background, which has equal red and
    // green.
    card->setFloodFill(ShapeFill(ThemeColor::plain(0xFF0000)));
    card->setFlood(false);
    card->setFlood(true);
    // 0.05 s keeps the scale between 0.02 and 0.3, so only the area near the centre point is
    // covered yet.
    clock.advance(0.05);
    const double scale = card->floodScale();
    ASSERT_GT(scale, 0.02);
    ASSERT_LT(scale, 0.3);
    const QImage image = paint(*card);
    // The centre is at 300 − 40 = 260 across and 28 down in card coordinates; (20, 150) is the
    // opposite corner.
    const QColor nearPoint = image.pixelColor(300 - 40, 28);
    const QColor farCorner = image.pixelColor(20, 150);
    // Red at least 100 above green means flooded; red within 30 of green means still the unflooded
    // background.
    EXPECT_GT(nearPoint.red(), nearPoint.green() + 100);
    EXPECT_LT(farCorner.red(), farCorner.green() + 30);
}

TEST_F(GlassCardTest, hoveringDeepensTheShadowAndLightsTheLampWhichFollowsThePointer) {
    EXPECT_DOUBLE_EQ(card->shadowOpacity(), GlassCard::restingShadowOpacity);
    enter(QPointF(50, 40));
    EXPECT_TRUE(card->isHovering());
    // After exactly hoverInDuration the shadow must have reached its hovering value.
    clock.advance(GlassCard::hoverInDuration);
    EXPECT_DOUBLE_EQ(card->shadowOpacity(), GlassCard::hoveringShadowOpacity);
    EXPECT_TRUE(card->showsLamp());

    // The last argument is the previous position, the point where the pointer entered.
    QHoverEvent move(QEvent::HoverMove, QPointF(120, 60), card->mapToGlobal(QPointF(120, 60)), QPointF(50, 40));
    QApplication::sendEvent(card, &move);
    EXPECT_EQ(card->pointer(), QPointF(120, 60));
    EXPECT_DOUBLE_EQ(card->hoverAmount(), 1);  // moving inside starts no new fade

    leave();
    EXPECT_FALSE(card->isHovering());
    // 0.1 s after leaving, the fade is still under way. A further hoverOutDuration brings it back
    // to rest.
    clock.advance(0.1);
    EXPECT_GT(card->hoverAmount(), 0);
    clock.advance(GlassCard::hoverOutDuration);
    EXPECT_DOUBLE_EQ(card->shadowOpacity(), GlassCard::restingShadowOpacity);
    EXPECT_FALSE(card->showsLamp());
}

// Reduce motion removes only the lamp. The shadow still deepens.
TEST_F(GlassCardTest, underReduceMotionAHoveredCardHasNoLampButStillDeepensItsShadow) {
    sim.displaySettings().setReduceMotion(true);
    enter(QPointF(50, 40));
    settle(1);
    EXPECT_FALSE(card->showsLamp());
    EXPECT_DOUBLE_EQ(card->shadowOpacity(), GlassCard::hoveringShadowOpacity);
}

// A card keeps what it painted; whatever it is painted from changes, it
// paints as a new card made that way would, never what it kept.
TEST_F(GlassCardTest, aChangeOfWhatTheCardIsPaintedFromPaintsAfreshOnceKept) {
    // Instant motion lands each change at once, so any pixel difference comes from stale kept
    // painting and not from an animation midway.
    Motion::setInstant(true);
    struct Change {
        const char* name;
        std::function<void(GlassCard&)> apply;
    };
    const std::vector<Change> changes = {
        {"tint", [](GlassCard& c) { c.setTint(ShapeFill(ThemeColor::plain(0x3080FF).opacity(0.4))); }},
        {"radius", [](GlassCard& c) { c.setRadius(6); }},
        {"size", [](GlassCard& c) { c.resize(240, 120); }},
        {"flood", [](GlassCard& c) { c.setFlood(true); }},
        {"flood fill",
         [](GlassCard& c) {
             c.setFlood(true);
             c.setFloodFill(ShapeFill(ThemeColor::plain(0xFF2000)));
         }},
        {"art",
         [](GlassCard& c) {
             c.setArt([](QPainter& p, const QRectF& r, const ColorEnvironment&) { p.fillRect(r, QColor(0, 0, 255)); });
         }},
        {"art removed",
         [](GlassCard& c) {
             c.setArt([](QPainter& p, const QRectF& r, const ColorEnvironment&) { p.fillRect(r, QColor(0, 0, 255)); });
             // Painting with the art in place makes the kept image include it before the art is
             // removed.
             paint(c);
             c.setArt({});
         }},
        {"dark appearance", [this](GlassCard&) { sim.displaySettings().setDarkAppearance(true); }},
    };
    // Each change is applied to a card that has already painted once and to a new card. Both must
    // then paint the same pixels, and painting the kept card again must not drift.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The dark appearance is a shared display setting, so it is reset before each case;
        // otherwise the dark case would leak into the cases that follow.
        sim.displaySettings().setDarkAppearance(false);
        GlassCard kept(16, 20, ThemeColor::clear(), &window);
        kept.resize(300, 160);
        paint(kept);  // what it keeps
        change.apply(kept);
        settle();
        GlassCard fresh(16, 20, ThemeColor::clear(), &window);
        fresh.resize(300, 160);
        change.apply(fresh);
        settle();
        const QImage before = paint(kept);
        EXPECT_EQ(before, paint(fresh));
        EXPECT_EQ(before, paint(kept)) << "painted again from what it keeps";
    }
    // Leaves the shared setting light for later tests.
    sim.displaySettings().setDarkAppearance(false);
}

// The art fills its whole rect with blue, so the shape must do the clipping: the centre turns blue
// while the corner pixel stays white.
TEST_F(GlassCardTest, artIsDrawnInsideTheCardShapeOnly) {
    Motion::setInstant(true);
    card->setArt([](QPainter& painter, const QRectF& rect, const ColorEnvironment&) {
        painter.fillRect(rect, QColor(0, 0, 255));
    });
    EXPECT_TRUE(card->hasArt());
    const QImage image = paint(*card);
    EXPECT_GT(image.pixelColor(150, 80).blue(), 150);
    EXPECT_LT(image.pixelColor(150, 80).red(), 120);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "the rounded corner clips it";
    card->setArt({});
    EXPECT_FALSE(card->hasArt());
}

}  // namespace
}  // namespace velorin

namespace velorin {
namespace {

// The pointer moving over the card's content still moves the lamp.
TEST_F(GlassCardTest, theLampFollowsThePointerOverTheContentToo) {
    auto* label = new QLabel(QStringLiteral("Some content that fills the card"));
    label->setMinimumHeight(100);
    card->addContent(label);
    window.show();
    // Real pointer moves need a window that is exposed on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Mouse moves are given in window coordinates, so a point inside the label is mapped up to the
    // window.
    const QPoint overLabel = label->mapTo(&window, QPoint(20, 20));
    QTest::mouseMove(window.windowHandle(), overLabel);
    // A second move inside the label gives a new position, which the card's pointer must then
    // report.
    QTest::mouseMove(window.windowHandle(), overLabel + QPoint(30, 5));
    EXPECT_TRUE(card->isHovering());
    // The card reports the pointer in its own coordinates, so the expected point is mapped from
    // the window back to the card.
    EXPECT_EQ(card->pointer(), QPointF(card->mapFrom(&window, overLabel + QPoint(30, 5))));
    // (395, 295) lies outside the card, so hover ends.
    QTest::mouseMove(window.windowHandle(), QPoint(395, 295));
    EXPECT_FALSE(card->isHovering());
}

}  // namespace
}  // namespace velorin
