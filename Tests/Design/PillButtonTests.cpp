/*
 * Tests the capsule button in two layers: PillButtonStyle maps primary and pressed to a liquid
 * level, text colour and squash, and the PillButton widget is driven with Qt test mouse and key
 * events. Widget tests build buttons on ControlTest's window and call settle before reading
 * animated values. A press only fills and squashes the pill. Releasing it, on or off the pill,
 * plays one alignment haptic and one splash, but clicked fires only for a release on the button.
 */
#include "ControlFixture.h"
#include "Velorin/Design/Controls/PillButton.h"

#include <QSignalSpy>
#include <QTest>

namespace velorin {
namespace {

using test::ControlTest;

struct PillCase {
    const char* name;
    bool primary;
    bool pressed;
    double level;
    bool white;
    QSizeF scale;
};

// Pressing overrides primary: both pressed rows expect level 1.15 and squash 1.05 × 0.9. At rest
// only a primary pill holds a 0.4 level and white text.
TEST(PillButtonStyleTest, levelTextAndSquashFollowPressAndPrimary) {
    const PillCase cases[] = {
        {"plain at rest", false, false, 0, false, {1, 1}},
        {"primary at rest", true, false, 0.4, true, {1, 1}},
        {"plain pressed", false, true, 1.15, true, {1.05, 0.9}},
        {"primary pressed", true, true, 1.15, true, {1.05, 0.9}},
    };
    for (const PillCase& c : cases) {
        const PillButtonStyle style{c.primary};
        EXPECT_DOUBLE_EQ(style.liquidLevel(c.pressed), c.level) << c.name;
        EXPECT_EQ(style.whiteText(c.pressed), c.white) << c.name;
        EXPECT_EQ(style.textColor(c.pressed), c.white ? Theme::onAccent : Theme::ink) << c.name;
        EXPECT_EQ(style.scale(c.pressed), c.scale) << c.name;
    }
    // opacity takes the enabled state, so a disabled pill draws at 0.45.
    EXPECT_DOUBLE_EQ(PillButtonStyle::opacity(false), 0.45);
    EXPECT_DOUBLE_EQ(PillButtonStyle::opacity(true), 1);
}

class PillButtonTest : public ControlTest {
protected:
    // The window owns each button. Resizing it to its sizeHint makes pillRect and the painted
    // pixels match the hint.
    PillButton* make(const QString& text, bool primary = false) {
        auto* b = new PillButton(text, primary, &window);
        b->resize(b->sizeHint());
        return b;
    }
};

TEST_F(PillButtonTest, sizesToItsLabelWithItsPadding) {
    PillButton* shortOne = make("OK");
    PillButton* longOne = make("Save Shortcut");
    EXPECT_GT(longOne->sizeHint().width(), shortOne->sizeHint().width());
    const QFontMetricsF metrics(shortOne->font());
    // Horizontal padding is 30, less one point of slack for rounding. The height adds 16 to the
    // line height, truncated to int.
    EXPECT_GE(shortOne->pillRect().width(), metrics.horizontalAdvance("OK") + 30 - 1);
    EXPECT_GE(shortOne->sizeHint().height(), int(metrics.height()) + 16);
    EXPECT_EQ(shortOne->font().pixelSize(), 13);
    EXPECT_EQ(shortOne->font().weight(), QFont::DemiBold);
}

TEST_F(PillButtonTest, pressingFillsAndSquashesAndLettingGoPlaysOneHapticAndOneSplash) {
    PillButton* b = make("Cancel");
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QTest::mousePress(b, Qt::LeftButton);
    // settle runs the press animation to its end, so the values read are targets rather than
    // mid-spring values.
    settle();
    EXPECT_DOUBLE_EQ(b->liquidLevel(), 1.15);
    EXPECT_EQ(b->squash(), QSizeF(1.05, 0.9));
    EXPECT_TRUE(haptics().empty());
    EXPECT_EQ(b->splashes(), 0);
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
    EXPECT_EQ(b->splashes(), 1);
    EXPECT_TRUE(b->splash().burst().start().has_value());
    settle();
    EXPECT_DOUBLE_EQ(b->liquidLevel(), 0);
    EXPECT_EQ(b->squash(), QSizeF(1, 1));
}

TEST_F(PillButtonTest, aPrimaryPillStandsFortyPercentFullAndReturnsThere) {
    PillButton* b = make("Save", true);
    EXPECT_DOUBLE_EQ(b->liquidLevel(), 0.4);
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(b->liquidLevel(), 0.4);
    b->setPrimary(false);
    settle();
    EXPECT_DOUBLE_EQ(b->liquidLevel(), 0);
}

TEST_F(PillButtonTest, aReleaseOffThePillStillSplashesAndTicksButDoesNotFire) {
    PillButton* b = make("Cancel");
    window.resize(400, 200);
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseMove(b, QPoint(300, 150));
    // Releasing away from the button cancels the click, as QAbstractButton does, yet the haptic
    // and the splash still play.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
    EXPECT_EQ(b->splashes(), 1);
}

TEST_F(PillButtonTest, theKeyboardPressesItToo) {
    PillButton* b = make("Done");
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 1);
}

TEST_F(PillButtonTest, aDisabledPillIsFadedButKeepsItsShape) {
    // Instant motion paints the primary fill at its resting level at once, so the two images
    // differ only by the disabled fade.
    Motion::setInstant(true);
    PillButton* enabled = make("Save", true);
    PillButton* disabled = make("Save", true);
    disabled->setEnabled(false);
    const QImage on = paint(*enabled);
    const QImage off = paint(*disabled);
    const QPoint inside(enabled->width() / 2, 4);
    // Sampled 4 points down at the centre, the enabled pill must lie at least 30 further from
    // white than the faded one.
    EXPECT_GT(test::distance(on.pixelColor(inside), Qt::white), test::distance(off.pixelColor(inside), Qt::white) + 30);
    // The same shape: outside the capsule both leave the background alone.
    EXPECT_EQ(on.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(off.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_NE(off.pixelColor(inside), QColor(Qt::white));
    QTest::mouseClick(disabled, Qt::LeftButton);
    EXPECT_TRUE(haptics().empty());
}

TEST_F(PillButtonTest, aSymbolStandsBeforeTheTextAndAButtonThatTicksItselfIsQuietOnRelease) {
    PillButton* b = make("Reset");
    const int plain = b->sizeHint().width();
    b->setSymbol("arrow.counterclockwise");
    // The symbol adds its width, taken as the font size, plus symbolSpacing, truncated to int.
    EXPECT_EQ(b->sizeHint().width() - plain, int(PillButtonStyle::fontPoints + PillButton::symbolSpacing));
    // With ticking turned off the release stays silent, but the splash still plays.
    b->setTicks(false);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(hapticCount(HapticPattern::alignment), 0);
    EXPECT_EQ(b->splashes(), 1);  // it still splashes
}

}  // namespace
}  // namespace velorin
