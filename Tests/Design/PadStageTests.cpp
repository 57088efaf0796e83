/*
 * Checks the pad's geometry helpers and the PadStage widget that shows touches. CornerZones places
 * four inset corner rectangles, fittedSize keeps the pad at its ratio, and fingerText words the
 * count. The widget tests feed WaterInput through update, then read back the finger chip's text
 * and colours, the painted floor and zones, and the input handed to the water layer. Chip colours
 * move on a spring driven by the ControlTest clock, and tests that want end states use instant
 * motion or settle.
 */
#include "ControlFixture.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/CornerZones.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Design/Water/WaterLayer.h"

#include <cmath>
#include <limits>

namespace velorin {
namespace {

using test::ControlTest;
using test::distance;

// Builds a touch with the given id that is down at (x,y).
Touch down(int id, float x, float y) {
    Touch t;
    t.id = id;
    t.state = TouchState::touching;
    t.x = x;
    t.y = y;
    return t;
}

WaterInput withFingers(int count) {
    WaterInput input;
    // Touches get ids 1 to count at x 0.1, 0.2, and so on, all at y 0.5; a count of 0 leaves the
    // list empty, which reads as no fingers.
    for (int i = 0; i < count; ++i) input.touches.push_back(down(i + 1, 0.1f * float(i + 1), 0.5f));
    return input;
}

TEST(CornerZonesTest, eachZoneIsTheCornerSizeOfThePadKeptEightPointsInFromItsCorner) {
    const CornerZones zones{0.15};
    const auto r = zones.zones(QSizeF(400, 250));
    // Size 0.15 gives 0.15 × 400 = 60 wide and 0.15 × 250 = 37.5 tall, inset 8 from the edges, in
    // the order top-left, top-right, bottom-left, bottom-right; top-right starts at 400 - 8 - 60 =
    // 332.
    const QRectF expected[] = {
        {8, 8, 60, 37.5},
        {400 - 8 - 60, 8, 60, 37.5},
        {8, 250 - 8 - 37.5, 60, 37.5},
        {400 - 8 - 60, 250 - 8 - 37.5, 60, 37.5},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(r[std::size_t(i)].x(), expected[i].x());
        EXPECT_DOUBLE_EQ(r[std::size_t(i)].y(), expected[i].y());
        EXPECT_DOUBLE_EQ(r[std::size_t(i)].width(), expected[i].width());
        EXPECT_DOUBLE_EQ(r[std::size_t(i)].height(), expected[i].height());
    }
}

TEST(CornerZonesTest, aSizeThatIsNotAFiniteFractionDrawsNoZones) {
    // A hand-edited configuration file can hold any number.
    for (double size : {0.0, -0.2, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(size);
        // Zero, negative, NaN and infinite sizes must each leave all four rectangles empty.
        for (const QRectF& zone : CornerZones{size}.zones(QSizeF(400, 250))) EXPECT_TRUE(zone.isEmpty());
    }
}

TEST(PadStageTest, theChipCountsFingersInWords) {
    const std::pair<int, const char*> cases[] = {{0, "0 fingers"}, {1, "1 finger"}, {2, "2 fingers"}, {6, "6 fingers"}};
    // Only 1 takes the singular; 0 is plural.
    for (const auto& [count, text] : cases) EXPECT_EQ(PadStage::fingerText(count), text);
}

TEST(PadStageTest, thePadKeepsItsRatioWithinTheSpaceOfferedAndNeverExceedsItsWidth) {
    struct Case {
        QSizeF offered;
        QSizeF pad;
    };
    // The ratio is 400 : 250 = 1.6. At 800 by 160 the height decides, giving 160 × 1.6 = 256. At
    // 900 by 900 the width caps at 560, and 560 / 1.6 = 350. A zero width gives an empty size.
    const Case cases[] = {
        {{400, 250}, {400, 250}},   // exactly the ratio
        {{400, 1000}, {400, 250}},  // tall: the width decides
        {{800, 160}, {256, 160}},   // wide: the height decides
        {{900, 900}, {560, 350}},   // at most 560 wide
        {{0, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.width());
        EXPECT_EQ(PadStage::fittedSize(c.offered), c.pad);
    }
}

class PadStageWidgetTest : public ControlTest {
protected:
    PadStageWidgetTest() {
        // The clock callback reads the time member through this on each call.
        pad = new PadStage(&window, [this] { return time; });
        pad->resize(400, 250);
    }

    double time = 10;
    PadStage* pad = nullptr;
};

TEST_F(PadStageWidgetTest, theChipLightsUpWhileFingersAreDownAndReturnsToItsLightTintAtZero) {
    Motion::setInstant(true);
    const ColorEnvironment env = colorEnvironmentFor(pad);
    Chip* chip = pad->fingerChip();
    EXPECT_EQ(chip->text(), "0 fingers");
    EXPECT_EQ(chip->pos(), QPoint(14, 14));
    EXPECT_EQ(chip->systemImage(), std::optional<std::string>(PadStage::chipSymbol));
    // Resolves the chip's tint in the pad's colour environment; std::get throws if the tint does
    // not hold a ThemeColor.
    const auto tintOf = [&] { return std::get<ThemeColor>(chip->tint()).resolve(env); };
    EXPECT_LE(distance(tintOf(), Theme::warmWhite.resolve(env)), 1);
    EXPECT_LE(distance(chip->foreground().resolve(env), Theme::ink.resolve(env)), 1);

    pad->update(withFingers(2));
    EXPECT_EQ(pad->fingers(), 2);
    EXPECT_EQ(chip->text(), "2 fingers");
    // Both this test with two fingers and the next with one expect Rainbow::colors[2] as the lit
    // tint, with white text.
    EXPECT_LE(distance(tintOf(), Rainbow::colors[2].toQColor()), 1);
    EXPECT_LE(distance(chip->foreground().resolve(env), Qt::white), 1);

    pad->update(withFingers(0));
    EXPECT_EQ(chip->text(), "0 fingers");
    EXPECT_LE(distance(tintOf(), Theme::warmWhite.resolve(env)), 1);
}

TEST_F(PadStageWidgetTest, theChipsLookMovesWithTheSnappySpring) {
    pad->update(withFingers(1));
    EXPECT_EQ(pad->fingerChip()->text(), "1 finger");  // the text changes at once
    clock.advance(0.05);
    const ColorEnvironment env = colorEnvironmentFor(pad);
    const QColor midway = std::get<ThemeColor>(pad->fingerChip()->tint()).resolve(env);
    // 0.05 s into the spring, the tint must be more than 2 away from both ends, which shows it is
    // blending rather than jumping.
    EXPECT_GT(distance(midway, Theme::warmWhite.resolve(env)), 2);
    EXPECT_GT(distance(midway, Rainbow::colors[2].toQColor()), 2);
    settle();
    EXPECT_LE(distance(std::get<ThemeColor>(pad->fingerChip()->tint()).resolve(env), Rainbow::colors[2].toQColor()), 1);
}

// The spring overshoots both ways; the chip's colours must stay colours on
// every frame (an alpha past 1 made an invalid colour, painted black).
TEST_F(PadStageWidgetTest, theChipStaysAValidColourOnEveryFrameOfItsSpring) {
    // The counter is static because a QtMessageHandler is a plain function pointer, so the lambda
    // cannot capture; it is reset so repeated runs start from zero.
    static int warnings = 0;
    warnings = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
        });
    const ColorEnvironment env = colorEnvironmentFor(pad);
    Chip* chip = pad->fingerChip();
    // A point on the chip's centre line, 6 pixels in from its right edge, where only the tint
    // shows.
    const QPoint inside = chip->rect().center() + QPoint(chip->width() / 2 - 6, 0);  // tint, clear of text
    // Alternating up and down changes, each sampled over 40 frames of 1/120 s (a third of a
    // second), catch overshoot in both directions.
    for (const int fingers : {1, 0, 3, 0}) {
        pad->update(withFingers(fingers));
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(testing::Message() << fingers << " fingers, frame " << frame);
            clock.advance(1.0 / 120);
            const QColor tint = std::get<ThemeColor>(chip->tint()).resolve(env);
            const QColor text = chip->foreground().resolve(env);
            ASSERT_TRUE(tint.isValid());
            ASSERT_TRUE(text.isValid());
            const QImage drawn = paint(*chip, Theme::milk.resolve(env));
            // Between the light tint and the rainbow's third colour: never near black.
            EXPECT_GT(qGray(drawn.pixel(inside)), 90);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}

TEST_F(PadStageWidgetTest, theFloorShowsWhereNoWaterCanBeDrawnAndTheZonesAndRimLieOverIt) {
    Motion::setInstant(true);
    pad->setCornerSize(0.15);
    window.resize(400, 250);
    const QImage image = paint(*pad, Qt::black);
    const ColorEnvironment env = colorEnvironmentFor(pad);
    // The floor colour is checked only when the water layer has no picture.
    if (!pad->water()->picture()) {
        // Mid-pad: the floor colour.
        EXPECT_LE(distance(image.pixelColor(200, 200), Theme::milk.resolve(env)), 2);
    }
    // Outside the rounded corner: untouched.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    // Inside a corner zone (away from the chip): lighter than the floor beside it.
    const QColor zone = image.pixelColor(400 - 8 - 30, 250 - 8 - 18);
    const QColor outside = image.pixelColor(400 - 8 - 30, 250 - 8 - 45);
    EXPECT_GE(zone.lightness(), outside.lightness());
}

TEST_F(PadStageWidgetTest, theWaterIsFedTheOwnersInputAsGiven) {
    WaterInput input = withFingers(3);
    // Every field set here (the fingers, the fired time and dark) must reach both the pad and its
    // water layer unchanged.
    input.fired = dateFromSecondsSince1970(5);
    input.dark = true;
    pad->update(input);
    EXPECT_EQ(pad->input(), input);
    EXPECT_EQ(pad->water()->input(), input);
}

}  // namespace
}  // namespace velorin
