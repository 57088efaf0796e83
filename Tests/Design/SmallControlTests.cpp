/*
 * Tests the small design controls offscreen: a chip's width and middle elision, a symbol tile's
 * proportions, fill and bounce, a pulse dot's halo, a tab header's wrapping, a themed text line's
 * trailing edge and a rolling number. Each test runs on the ControlTest fixture. Its frame clock
 * is moved by clock.advance and run to rest by settle, and its simulated display settings switch
 * Reduce Motion. Animated values are read from the controls' own accessors. The exception is the
 * tile test, where paint() renders a tile so its fill can be sampled.
 */
#include "ControlFixture.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Controls/NumericText.h"
#include "Velorin/Design/Controls/PulseDot.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

namespace velorin {
namespace {

using test::ControlTest;

// An empty subclass, so these tests get their own suite name on the shared fixture.
class SmallControlTest : public ControlTest {};

TEST_F(SmallControlTest, aChipWithoutASymbolShowsOnlyItsTextAndALongTextIsShortenedInTheMiddle) {
    Chip plain(QStringLiteral("Safari"), std::nullopt, Theme::inkFaint, Theme::ink);
    Chip withSymbol(QStringLiteral("Safari"), std::string("hand.tap"), Theme::inkFaint, Theme::ink);
    const QFontMetricsF metrics(plain.font());
    // The expected width is the text's advance plus 16 of padding, rounded up, so a chip without a
    // symbol reserves no room for one.
    EXPECT_EQ(plain.sizeHint().width(), int(std::ceil(16 + metrics.horizontalAdvance("Safari"))));
    EXPECT_EQ(withSymbol.sizeHint().width() - plain.sizeHint().width(), 13);  // 9-point symbol and 4 of spacing
    EXPECT_EQ(plain.font().pixelSize(), 11);
    EXPECT_EQ(plain.accessibleName(), QStringLiteral("Safari"));

    Chip longOne(QStringLiteral("Tap with three fingers in the top left corner"), std::nullopt, Theme::inkFaint,
                 Theme::ink);
    // At 110 wide the text cannot fit, so shownText must shorten it; the checks below accept any
    // cut that keeps "Tap" at the front and the "er" of "corner" at the end, around one ellipsis
    // character.
    longOne.resize(110, longOne.sizeHint().height());
    const QString shown = longOne.shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Tap")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("er")));
}

TEST_F(SmallControlTest, aSymbolTileOfFortyDrawsAnEighteenPointSymbolOnATwelvePointEightCorner) {
    SymbolTile tile("hand.tap", false, 40);
    // 18 and 12.8 are 0.45 and 0.32 of the tile's side of 40.
    EXPECT_DOUBLE_EQ(tile.symbolPixelSize(), 18);
    EXPECT_DOUBLE_EQ(tile.cornerRadius(), 12.8);
    EXPECT_EQ(tile.sizeHint(), QSize(40, 40));
}

TEST_F(SmallControlTest, aSymbolTileBlendsToItsActiveLookAndBouncesOnEveryChange) {
    SymbolTile tile("hand.tap", false, 40);
    tile.setActive(true);
    // setActive starts the bounce from bounceStart at once, before any frame, while activeAmount
    // blends from 0 towards 1 on the clock.
    EXPECT_DOUBLE_EQ(tile.symbolScale(), SymbolTile::bounceStart);
    clock.advance(0.1);
    EXPECT_GT(tile.activeAmount(), 0);
    settle();
    EXPECT_DOUBLE_EQ(tile.activeAmount(), 1);
    EXPECT_DOUBLE_EQ(tile.symbolScale(), 1);
    tile.setActive(false);
    // Turning inactive bounces again, so the bounce follows every change and not only activation.
    EXPECT_DOUBLE_EQ(tile.symbolScale(), SymbolTile::bounceStart);
}

// The tile's fill: the accent gradient when active, the second surface tone when not.
TEST_F(SmallControlTest, anActiveTileIsDrawnInTheAccentAndAnIdleOneInCream) {
    // Instant motion puts each tile at its end look, so the painted pixels do not depend on
    // timing.
    Motion::setInstant(true);
    SymbolTile active("hand.tap", true, 40);
    SymbolTile idle("hand.tap", false, 40);
    active.resize(40, 40);
    idle.resize(40, 40);
    const ColorEnvironment env = Display::colorEnvironment();
    // (6, 20) lies at mid-height near the left edge, on a row the 12.8 corners do not reach; the
    // idle fill is flat, so it must match cream within 3, while the active gradient only needs to
    // be within 40 of honey.
    EXPECT_LT(test::distance(paint(idle).pixelColor(6, 20), Theme::cream.resolve(env)), 3);
    EXPECT_LT(test::distance(paint(active).pixelColor(34, 30), Theme::honey.resolve(env)), 40);
}

TEST_F(SmallControlTest, aPulseDotPulsesOnceShownAndStandsStillUnderReduceMotion) {
    PulseDot dot(Theme::success, &window);
    EXPECT_EQ(dot.sizeHint(), QSize(7, 7));
    EXPECT_FALSE(dot.isPulsing());
    window.show();
    // Pulsing starts only once the dot is shown, and stops again when it is hidden.
    EXPECT_TRUE(dot.isPulsing());
    clock.advance(0.7);
    // 0.7 s into the pulse the halo has grown past 1.5 and faded below half.
    EXPECT_GT(dot.haloScale(), 1.5);
    EXPECT_LT(dot.haloFade(), 0.5);
    clock.advance(0.75);  // the pulse starts again without reversing
    EXPECT_LT(dot.haloScale(), 1.3);
    window.hide();
    EXPECT_FALSE(dot.isPulsing());

    sim.displaySettings().setReduceMotion(true);
    window.show();
    EXPECT_FALSE(dot.isPulsing());
    // Under Reduce Motion the dot registers no clock listener at all, so advancing the clock
    // leaves the halo at scale 1 and full opacity.
    EXPECT_EQ(clock.listenerCount(), 0u);
    clock.advance(0.7);
    EXPECT_DOUBLE_EQ(dot.haloScale(), 1);
    EXPECT_DOUBLE_EQ(dot.haloFade(), 1);

    // Switched off while shown, the halo starts moving at once.
    sim.displaySettings().setReduceMotion(false);
    // The settings change alone restarts the pulse of a dot that is already shown; no new show
    // event is needed.
    EXPECT_TRUE(dot.isPulsing());
    clock.advance(0.7);
    EXPECT_GT(dot.haloScale(), 1.5);
}

// Without motion (the gallery) the halo stands still partway out, where a
// picture shows it; Reduce Motion still keeps it at rest under the dot.
TEST_F(SmallControlTest, aPulseDotWithoutMotionShowsItsHaloPartwayOut) {
    Motion::setInstant(true);
    PulseDot dot(Theme::success, &window);
    window.show();
    EXPECT_EQ(clock.listenerCount(), 0u) << "a still halo asks for no frames";
    // The still halo sits between 1.5 and haloGrowth and stays partly visible, and advancing the
    // clock leaves it exactly where it was.
    EXPECT_GT(dot.haloScale(), 1.5);
    EXPECT_LT(dot.haloScale(), PulseDot::haloGrowth);
    EXPECT_GT(dot.haloFade(), 0.1);
    const double scale = dot.haloScale();
    clock.advance(0.3);
    EXPECT_DOUBLE_EQ(dot.haloScale(), scale);

    sim.displaySettings().setReduceMotion(true);
    // Reduce Motion overrides the still picture too and brings the halo back to rest under the
    // dot.
    EXPECT_DOUBLE_EQ(dot.haloScale(), 1);
    EXPECT_DOUBLE_EQ(dot.haloFade(), 1);
}

TEST_F(SmallControlTest, aTabHeaderWrapsItsSubtitleOntoAsManyLinesAsItNeeds) {
    TabHeader header(QStringLiteral("Sensitivity"),
                     QStringLiteral("How long a tap may last, how far fingers may move and how quickly taps follow "
                                    "each other."));
    EXPECT_TRUE(header.hasHeightForWidth());
    // A narrower width wraps the subtitle onto more lines, so the height grows as the width
    // shrinks.
    EXPECT_GT(header.heightForWidth(150), header.heightForWidth(900));
    EXPECT_EQ(header.titleFont().pixelSize(), 26);
    EXPECT_EQ(header.titleFont().weight(), QFont::Bold);
    EXPECT_EQ(header.subtitleFont().pixelSize(), 13);
    EXPECT_EQ(header.accessibleName(), QStringLiteral("Sensitivity"));
    TabHeader bare(QStringLiteral("About"), QString());
    // With an empty subtitle the height is the title's line height alone plus 4, rounded up.
    EXPECT_EQ(bare.heightForWidth(400), int(std::ceil(QFontMetricsF(bare.titleFont()).height() + 4)));
}

// A line placed after a stretch must end at the row's trailing edge: a
// minimum wider than the text leaves its end short of it.
TEST_F(SmallControlTest, aLineEndsAtItsRowsTrailingEdgeAndASymbolAloneHasNoGapAfterIt) {
    for (const char* text : {"3s", "Off", "1200 ms", "A label long enough to be shortened in a narrow row"}) {
        SCOPED_TRACE(text);
        ThemedText line(text, Fonts::system(9.5, QFont::Medium), Theme::inkMuted);
        // For every text, from two letters to one long enough to be shortened, the minimum width
        // never exceeds the preferred one.
        EXPECT_LE(line.minimumSizeHint().width(), line.sizeHint().width());
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        auto* placed = new ThemedText(text, Fonts::system(9.5, QFont::Medium), Theme::inkMuted);
        layout->addWidget(placed);
        row.resize(400, 20);
        row.show();
        const double advance = QFontMetricsF(placed->font()).horizontalAdvance(QString(text));
        // The text's right end, the widget's x plus the text's advance, must land within 2 pixels
        // of the row's edge at 400 once the stretch pushes it right.
        EXPECT_LE(400 - (placed->x() + advance), 2);
    }
    ThemedText arrow(QString(), Fonts::system(10, QFont::Bold), Theme::honey);
    arrow.setSymbol("arrow.right");
    // A lone symbol is sized at 0.95 of the font's line height; the expected width is exactly
    // that, rounded up, with no spacing after it.
    const double symbol = QFontMetricsF(arrow.font()).height() * 0.95;
    EXPECT_EQ(arrow.sizeHint().width(), int(std::ceil(symbol)));
}

TEST_F(SmallControlTest, aNumberRollsToItsNewTextOnItsSpringAndAPlainChangeShowsAtOnce) {
    auto* number = new NumericText(QFont(), Theme::ink, &window);
    number->setText("3");
    window.show();
    number->show();
    // rollTo changes text() at once and keeps the old text in previousText, while progress runs
    // from 0 to 1 on the given spring.
    number->rollTo("4", Theme::snappy);
    EXPECT_EQ(number->text(), "4");
    EXPECT_EQ(number->previousText(), "3");
    EXPECT_TRUE(number->isRolling());
    EXPECT_DOUBLE_EQ(number->progress(), 0);
    clock.advance(0.05);
    EXPECT_GT(number->progress(), 0);
    EXPECT_LT(number->progress(), 1);
    settle();
    EXPECT_FALSE(number->isRolling());
    EXPECT_DOUBLE_EQ(number->progress(), 1);

    // setText replaces the text without a roll.
    number->setText("5");
    EXPECT_FALSE(number->isRolling());
    // Hidden, a roll just shows the text.
    number->hide();
    // A hidden number skips the roll and just takes the new text.
    number->rollTo("6", Theme::snappy);
    EXPECT_FALSE(number->isRolling());
    EXPECT_EQ(number->text(), "6");
}

}  // namespace
}  // namespace velorin
