// The sensitivity tab with its preview and the trackpad tab with its live pad:
// the rows' texts and the preview's geometry as tables, and on the simulated
// desktop with the real engine, slider steps saved one by one, the reset, the
// focus, live touches on the pad and the guide, and the last gesture's card.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Controls/LiquidSlider.h"
#include "Velorin/Design/Controls/NumericText.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Settings/Sensitivity/SensitivityPreview.h"
#include "Velorin/Settings/Sensitivity/SensitivityPreviewGeometry.h"
#include "Velorin/Settings/Sensitivity/SensitivityRules.h"
#include "Velorin/Settings/Sensitivity/SensitivityTab.h"
#include "Velorin/Settings/SettingsView.h"
#include "Velorin/Settings/Trackpad/FingerGuide.h"
#include "Velorin/Settings/Trackpad/TrackpadRules.h"
#include "Velorin/Settings/Trackpad/TrackpadTab.h"

namespace velorin {
namespace {

// Checks the sensitivity and trackpad tabs. The first two parts test pure rules as tables: the
// five rows' fields, ranges, focus and value texts, the preview's geometry, the finger guide's
// count and rows, and the last gesture card. The fixture then opens a real SettingsView over the
// app model on the simulated desktop, where slider steps are saved to the configuration file and
// the engine, the reset writes defaults in one assignment, focus changes fade on a manual frame
// clock, and frames delivered to the simulated touchpad reach the pad and the guide. Motion is
// instant in the fixture unless a test turns it off, and tests that animate install a manual clock
// and uninstall it at their end.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
using Geometry = SensitivityPreviewGeometry;

// ---- The rows and the preview's geometry

TEST(SensitivityRulesTest, theDefaultsReadInTheOrderOfTheRows) {
    // Row order is tap, gap, hold, travel, corner, while RecognizerConfig's order puts the gap
    // fifth, so row i does not read field i: 0.25 shows second. The fourth field, 0.06, is read by
    // none of the five rows.
    const RecognizerConfig defaults = SensitivityRules::defaults();
    const char* expected[] = {"300 ms", "250 ms", "1200 ms", "3%", "15%"};
    const auto& rows = SensitivityRules::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(SensitivityRules::valueText(rows[i], SensitivityRules::read(defaults, rows[i])), expected[i]);
    }
    EXPECT_EQ(defaults, (RecognizerConfig{0.3, 1.2, 0.03f, 0.06f, 0.25, 0.15f}));
}

// valueText does not clamp to the slider's range: 2.0 shows 2000 ms. It truncates, so 0.0999 gives
// 99 ms, and -0.0005 gives 0 ms without a sign. Percent rows show NaN as a bare dash and keep the
// sign of -inf.
TEST(SensitivityRulesTest, storedValuesReadUnclampedAndValuesNoNumberCanHoldStillRead) {
    const auto& rows = SensitivityRules::rows();
    const SensitivityRow& tap = rows[0];
    const SensitivityRow& corner = rows[4];
    struct Case {
        const SensitivityRow& row;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {tap, 2.0, "2000 ms"},   // beyond the slider's range
        {tap, 0.0999, "99 ms"},  // truncated
        {tap, -0.0005, "0 ms"}, {tap, nan, "– ms"}, {tap, inf, "∞ ms"},
        {tap, 1e300, ""},  // beyond a 64-bit integer: every digit written out, without a conversion
        {corner, 0.5, "50%"},   {corner, nan, "–"}, {corner, -inf, "-∞%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = SensitivityRules::valueText(c.row, c.value);
        // An empty expected text marks the 1e300 case, checked by its length and unit instead.
        if (*c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_TRUE(text.size() > 300 && text.ends_with(" ms")) << text;
    }
}

TEST(SensitivityRulesTest, eachRowEditsItsFieldWithinItsRangeAndFocusesItsSetting) {
    struct Expected {
        const char* title;
        double lower, upper;
        bool ms;
        SensitivityFocus focus;
    };
    const Expected expected[] = {
        {"Longest tap", 0.1, 1.0, true, SensitivityFocus::tap},
        {"Time between taps", 0.1, 0.6, true, SensitivityFocus::gap},
        {"Hold after", 0.5, 3.0, true, SensitivityFocus::hold},
        {"Allowed movement", 0.01, 0.08, false, SensitivityFocus::travel},
        {"Corner size", 0.05, 0.30, false, SensitivityFocus::corner},
    };
    // All values differ, so each row's read proves which field it takes.
    RecognizerConfig config{0.11, 2.2, 0.033f, 0.06f, 0.44, 0.155f};
    // The float fields read back widened, so the expected values are double(0.033f) and
    // double(0.155f), not the decimal literals.
    const double read[] = {0.11, 0.44, 2.2, double(0.033f), double(0.155f)};
    const auto& rows = SensitivityRules::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_STREQ(rows[i].title, expected[i].title);
        EXPECT_EQ(rows[i].lower, expected[i].lower);
        EXPECT_EQ(rows[i].upper, expected[i].upper);
        EXPECT_EQ(rows[i].milliseconds, expected[i].ms);
        EXPECT_EQ(rows[i].focus, expected[i].focus);
        EXPECT_EQ(SensitivityRules::read(config, rows[i]), read[i]);
    }
}

// The diameter is twice the travel in points plus 14 for the finger dot, with the travel kept
// between 3 points and half the pad's width: 222·0.03 = 6.66 gives 27.32, 222·0.01 = 2.22 rises to
// 3 and gives 20, zero, negative and NaN give 20 as well, and infinity stops at 111 for 236.
TEST(SensitivityPreviewGeometryTest, theRingIsTheAllowedMovementOnThePadsWidthPlusTheFingerDot) {
    struct Case {
        double width, travel, diameter;
    };
    const Case cases[] = {
        {222, 0.03, 2 * 6.66 + 14},  // the defaults: about 27.3 points
        {222, 0.01, 20},             // under 3 points of travel: still 3
        {222, 0.0, 20},
        {222, nan, 20},
        {222, -1, 20},
        {222, 0.08, 2 * 17.76 + 14},
        {222, inf, 222 + 14},  // at most half the pad's width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        EXPECT_NEAR(Geometry::ringDiameter(c.width, c.travel), c.diameter, 1e-9);
    }
}

// padSize keeps the height at the width over 1.6. The zones come in the order top-left, top-right,
// bottom-left, bottom-right, each the corner size times the pad's width and height.
TEST(SensitivityPreviewGeometryTest, cornerZonesAreTheCornerSizeOfThePadEachTouchingItsCorner) {
    const QSizeF pad = Geometry::padSize(222);
    EXPECT_DOUBLE_EQ(pad.height(), 222 / 1.6);
    const auto zones = Geometry::cornerZones(pad, 0.15);
    const double w = 222 * 0.15, h = pad.height() * 0.15;
    const QRectF expected[] = {
        {0, 0, w, h}, {222 - w, 0, w, h}, {0, pad.height() - h, w, h}, {222 - w, pad.height() - h, w, h}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(zones[i].x(), expected[i].x(), 1e-9);
        EXPECT_NEAR(zones[i].y(), expected[i].y(), 1e-9);
        EXPECT_NEAR(zones[i].width(), w, 1e-9);
        EXPECT_NEAR(zones[i].height(), h, 1e-9);
    }
    // A size that is zero, negative or not finite gives empty zones.
    for (double size : {0.0, -0.1, nan, inf}) {
        SCOPED_TRACE(size);
        for (const QRectF& zone : Geometry::cornerZones(pad, size)) EXPECT_TRUE(zone.isEmpty());
    }
    // A size beyond the pad draws the whole pad, no more.
    EXPECT_EQ(Geometry::cornerZones(pad, 3)[3], QRectF(QPointF(0, 0), pad));
}

// The fill is the track times seconds over 3, held between 8 points and the whole track: 1.5 s
// gives 75, 0.1 s gives 5 and rises to 8, 10 s would be 500 and stops at 150, NaN gives 8 and
// infinity 150.
TEST(SensitivityPreviewGeometryTest, barsStandForThreeSecondsAndAreNeverShorterThanEightPoints) {
    struct Case {
        double seconds, track, width;
    };
    const Case cases[] = {
        {3.0, 150, 150},                                 // fills the track
        {1.5, 150, 75},  {0.1, 150, 8},                  // 5 by the formula
        {0.0, 150, 8},   {nan, 150, 8}, {10, 150, 150},  // a hand-edited hold time stays inside the track
        {inf, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_DOUBLE_EQ(Geometry::barFillWidth(c.seconds, c.track), c.width);
    }
}

// Only the ends of the highlight are checked: 0 is a setting out of focus, 1 the one in focus.
TEST(SensitivityPreviewGeometryTest, theSettingInFocusTakesItsHighlightedLook) {
    EXPECT_EQ(Geometry::barHeight(0), 7);
    EXPECT_EQ(Geometry::barHeight(1), 10);
    EXPECT_DOUBLE_EQ(Geometry::barOpacity(0), 0.6);
    EXPECT_DOUBLE_EQ(Geometry::barOpacity(1), 1);
    EXPECT_DOUBLE_EQ(Geometry::ringFillOpacity(0), 0.15);
    EXPECT_DOUBLE_EQ(Geometry::ringFillOpacity(1), 0.3);
    EXPECT_DOUBLE_EQ(Geometry::zoneOpacity(0), 0.45);
    EXPECT_DOUBLE_EQ(Geometry::zoneOpacity(1), 0.85);
}

// ---- The trackpad tab's rules

Binding bound(Gesture gesture, Action action, bool enabled = true) {
    // A binding for every app, since its app list is empty.
    return Binding{Uuid::generate(), gesture, std::move(action), enabled, {}, std::nullopt};
}

// With no touches the count keeps what it showed; with touches it takes their number capped at
// five, so 6 or 11 fingers show 5.
TEST(TrackpadRulesTest, theGuideFollowsFingersUpToFiveAndKeepsTheLastNumberWhenTheyLift) {
    struct Case {
        int shown, touches, next;
    };
    const Case cases[] = {{3, 0, 3}, {3, 1, 1}, {1, 0, 1}, {3, 2, 2}, {2, 5, 5}, {3, 6, 5}, {5, 11, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touches);
        EXPECT_EQ(TrackpadRules::shownFingers(c.shown, c.touches), c.next);
    }
    EXPECT_EQ(TrackpadRules::fingerWord(1), "finger");
    EXPECT_EQ(TrackpadRules::fingerWord(3), "fingers");
}

// The pack's gestures are found at run time, so the test does not rest on which three-finger
// gestures the pack binds; your own double tap is bound on top of it.
TEST(TrackpadRulesTest, guideRowsShowTheWinnerForEveryAppWithItsSourcesColour) {
    AppConfig config;
    config.enabledPacks = {"everyday-mac"};
    const AppConfig::Resolution packs = config.resolved();
    // The gestures of three fingers the pack binds for every app.
    std::optional<Gesture> packTap;
    for (const Gesture g : {Gesture::tap(3, 1), Gesture::tap(3, 2), Gesture::tap(3, 3), Gesture::hold(3)})
        if (packs.contains(g) && !packTap) packTap = g;
    ASSERT_TRUE(packTap) << "the everyday pack binds a three-finger gesture";
    config.bindings = {bound(Gesture::tap(3, 2), Action::media(MediaKey::next))};
    if (*packTap == Gesture::tap(3, 2))
        config.bindings.push_back(bound(Gesture::tap(3, 3), Action::media(MediaKey::next)));

    // Four rows for the given finger count, in the order tap, double, triple, hold, each with an
    // entry only when the resolved configuration binds that gesture.
    const auto rows = TrackpadRules::guideRows(config, 3);
    const char* labels[] = {"Tap", "Double tap", "Triple tap", "Hold"};
    const Gesture gestures[] = {Gesture::tap(3, 1), Gesture::tap(3, 2), Gesture::tap(3, 3), Gesture::hold(3)};
    const auto resolved = config.resolved();
    const std::optional<Pack> pack = config.pack("everyday-mac");
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(rows[i].label, labels[i]);
        EXPECT_EQ(rows[i].gesture, gestures[i]);
        const auto found = resolved.find(gestures[i]);
        if (found == resolved.end()) {
            EXPECT_FALSE(rows[i].entry);
            continue;
        }
        ASSERT_TRUE(rows[i].entry);
        EXPECT_EQ(rows[i].entry->action, displayName(found->second.action));
        // The dot is honey for your own binding and the pack's accent otherwise.
        EXPECT_EQ(rows[i].entry->dot, found->second.source.isMine() ? Theme::honey : PackStyle::accent(&*pack));
    }
    // Your own binding wins over the pack on the double tap, so the row reads Next track in honey
    // whatever the pack binds there.
    EXPECT_EQ(rows[1].entry->action, "Next track");
    EXPECT_EQ(rows[1].entry->dot, Theme::honey);

    // Switched off, nothing is bound.
    config.isEnabled = false;
    for (const FingerGuideRow& row : TrackpadRules::guideRows(config, 3)) EXPECT_FALSE(row.entry);
}

// A pack's entry takes that pack's accent, here a custom one enabled alone, not the honey of your
// own bindings.
TEST(TrackpadRulesTest, aPacksEntryShowsThatPacksOwnColour) {
    Pack custom = Pack::newCustom({});
    custom.name = "Mine";
    custom.accent = 0x22AA44;
    custom.bindings = {bound(Gesture::tap(2, 1), Action::media(MediaKey::playPause))};
    AppConfig config;
    config.customPacks = {custom};
    config.enabledPacks = {custom.id};
    auto rows = TrackpadRules::guideRows(config, 2);
    ASSERT_TRUE(rows[0].entry);
    EXPECT_EQ(rows[0].entry->dot, PackStyle::accent(&custom));
    EXPECT_NE(rows[0].entry->dot, Theme::honey);
}

// The card holds a symbol chosen by the gesture's kind, the gesture's display name, the action's
// name or no action, from followed by the source when there is one, and the error as given.
TEST(TrackpadRulesTest, theLastGestureCardSaysWhatRanWhereItCameFromAndWhatWentWrong) {
    Engine::Fired fired{Gesture::tap(3, 1), Action::media(MediaKey::playPause), "My shortcut", std::nullopt,
                        dateFromSecondsSince1970(5)};
    LastGestureCard card = TrackpadRules::card(fired);
    EXPECT_EQ(card, (LastGestureCard{"hand.tap", displayName(fired.gesture), "Play / Pause", "from My shortcut",
                                     std::nullopt}));
    fired.action.reset();
    fired.source.reset();
    fired.error = "Couldn't open /usr/bin/shortcuts";
    card = TrackpadRules::card(fired);
    EXPECT_EQ(card.action, "no action");
    EXPECT_FALSE(card.source);
    EXPECT_EQ(card.error, fired.error);

    EXPECT_EQ(TrackpadRules::symbol(Gesture::hold(2)), "hand.raised");
    EXPECT_EQ(TrackpadRules::symbol(Gesture::cornerTap(Gesture::Corner::topLeft)),
              "arrow.up.left.and.arrow.down.right");
}

// ---- The tabs on the simulated desktop

class SensitivityTabTest : public testing::AppModelFixture {
protected:
    // A Qt application must exist before any widget is made; instant motion lets changes show
    // without frames being run.
    SensitivityTabTest() {
        testing::qtApp();
        Motion::setInstant(true);
    }
    ~SensitivityTabTest() override {
        delete view;
        Motion::setInstant(false);
    }
    // The model is made on first use and the simulation run until idle before the tab is chosen,
    // so the view built afterwards opens on that tab at 820 by 580.
    template <typename Tab>
    Tab& show(SettingsTab which) {
        if (!model) makeModel();
        sim.runUntilIdle();
        model->showSettings(which);
        view = new SettingsView(*model, SettingsContent::standard());
        view->resize(820, 580);
        view->show();
        auto* tab = qobject_cast<Tab*>(view->tabView());
        EXPECT_NE(tab, nullptr);
        return *tab;
    }
    // Delivers posted events and then the rest of the queue, so updates queued by a change reach
    // the widgets before they are read.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Loads the file each time, so it shows what was written to disk rather than the model's copy.
    RecognizerConfig saved() const { return ConfigStore(configFile()).load().recognizer; }
    // A left-button event at x and half the widget's height; a release reports no button still
    // held.
    static void mouse(QWidget* widget, QEvent::Type type, double x) {
        const QPointF at(x, widget->height() / 2.0);
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    SettingsView* view = nullptr;
};

// The drag starts at a quarter of the track and moves right in three steps; each step is checked
// in the file and the engine before events are settled, so the save happens within the move
// itself.
TEST_F(SensitivityTabTest, everyStepOfADragIsSavedAndTheEngineHoldsIt) {
    auto& tab = show<SensitivityTab>(SettingsTab::sensitivity);
    LiquidSlider* slider = tab.slider(3);  // "Allowed movement"
    const QRectF track = slider->trackRect();
    mouse(slider, QEvent::MouseButtonPress, track.left() + track.width() * 0.25);
    std::vector<float> seen;
    for (double f : {0.3, 0.5, 0.8}) {
        mouse(slider, QEvent::MouseMove, track.left() + track.width() * f);
        const float stored = saved().maxTravel;
        // Each step is in the file, narrowed to the field's 32 bits, and in force in the engine.
        EXPECT_EQ(stored, static_cast<float>(slider->value()));
        EXPECT_EQ(model->engine().config().get().recognizer.maxTravel, stored);
        seen.push_back(stored);
        settle();
        // The text shows the stored float widened back, not the slider's own double.
        EXPECT_EQ(tab.valueText(3)->text(),
                  QString::fromStdString(SensitivityRules::valueText(SensitivityRules::rows()[3], double(stored))));
    }
    mouse(slider, QEvent::MouseButtonRelease, track.left() + track.width() * 0.8);
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
    // The other fields are untouched.
    EXPECT_EQ(saved().maxTapDuration, 0.3);
    EXPECT_EQ(saved().cornerSize, 0.15f);
}

// Before any change no setting is in focus and every value text is muted. A row's first change
// focuses its setting in the tab and the preview and inks its value; a change on another row moves
// the focus and mutes the first value.
TEST_F(SensitivityTabTest, theFirstChangeOfARowFocusesItsSettingAndAnotherRowMovesTheFocus) {
    auto& tab = show<SensitivityTab>(SettingsTab::sensitivity);
    EXPECT_FALSE(tab.focus());
    EXPECT_FALSE(tab.preview()->focus());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(tab.valueText(i)->color(), Theme::inkMuted);

    tab.slider(3)->nudge(20);
    EXPECT_EQ(tab.focus(), SensitivityFocus::travel);
    EXPECT_EQ(tab.preview()->focus(), SensitivityFocus::travel);
    EXPECT_EQ(tab.valueText(3)->color(), Theme::ink);
    tab.slider(3)->nudge(20);
    EXPECT_EQ(tab.focus(), SensitivityFocus::travel);

    tab.slider(4)->nudge(-20);
    EXPECT_EQ(tab.focus(), SensitivityFocus::corner);
    EXPECT_EQ(tab.valueText(3)->color(), Theme::inkMuted);
    EXPECT_EQ(tab.valueText(4)->color(), Theme::ink);
    const auto shown = tab.preview()->shown();
    // highlight is indexed by the focus value, 1 for the setting in focus and 0 for the others.
    EXPECT_EQ(shown.highlight[std::size_t(SensitivityFocus::corner)], 1);
    EXPECT_EQ(shown.highlight[std::size_t(SensitivityFocus::travel)], 0);
}

// A move of the focus mixes the colours by the snappy spring's progress p from 0 to 1 at rest: the
// new value goes from muted to ink, the old one back, and the preview's highlights cross over by
// the same p. Reduce Motion makes the move immediate.
TEST_F(SensitivityTabTest, aMoveOfTheFocusFadesTheValueTextsAndThePreviewWithTheSnappySpring) {
    auto& tab = show<SensitivityTab>(SettingsTab::sensitivity);
    ManualFrameClock clock(10);
    FrameClock::install(&clock);
    Motion::setInstant(false);
    const ColorEnvironment env = colorEnvironmentFor(tab.valueText(3));
    const QColor ink = Theme::ink.resolve(env);
    const QColor muted = Theme::inkMuted.resolve(env);
    ASSERT_NE(ink, muted);
    auto between = [](const QColor& a, const QColor& b, double p) {
        // The clamp keeps a mixed channel within 0 and 1 should p pass 1.
        auto mix = [p](float x, float y) { return std::clamp(x + (y - x) * p, 0.0, 1.0); };
        return std::array<double, 4>{mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                                     mix(a.alphaF(), b.alphaF())};
    };
    // 2e-4 per channel leaves room for colour channel rounding.
    auto expectColor = [](const QColor& drawn, const std::array<double, 4>& want, const char* what, double t) {
        EXPECT_NEAR(drawn.redF(), want[0], 2e-4) << what << " at " << t;
        EXPECT_NEAR(drawn.greenF(), want[1], 2e-4) << what << " at " << t;
        EXPECT_NEAR(drawn.blueF(), want[2], 2e-4) << what << " at " << t;
        EXPECT_NEAR(drawn.alphaF(), want[3], 2e-4) << what << " at " << t;
    };

    tab.slider(3)->nudge(20);  // "Allowed movement" takes the focus
    // Two seconds lets the first fade finish before the focus moves.
    clock.advance(2);
    EXPECT_EQ(tab.valueText(3)->drawnColor(), ink);
    tab.slider(4)->nudge(-20);  // and "Corner size" takes it over
    const auto travel = std::size_t(SensitivityFocus::travel);
    const auto corner = std::size_t(SensitivityFocus::corner);
    double elapsed = 0;
    for (double t : {0.04, 0.1, 0.25}) {
        clock.advance(t - elapsed);
        elapsed = t;
        const double p = evaluateSpring(Theme::snappy, 0, 1, 0, t).value;
        expectColor(tab.valueText(4)->drawnColor(), between(muted, ink, p), "the newly focused value", t);
        expectColor(tab.valueText(3)->drawnColor(), between(ink, muted, p), "the value that lost the focus", t);
        const auto shown = tab.preview()->shown();
        EXPECT_NEAR(shown.highlight[corner], p, 1e-9) << t;
        EXPECT_NEAR(shown.highlight[travel], 1 - p, 1e-9) << t;
    }
    clock.advance(2);
    EXPECT_EQ(tab.valueText(4)->drawnColor(), ink);
    EXPECT_EQ(tab.valueText(3)->drawnColor(), muted);
    EXPECT_EQ(tab.valueText(0)->drawnColor(), muted) << "values never in focus stay muted";

    // Under Reduce Motion the focus moves at once.
    sim.displaySettings().setReduceMotion(true);
    tab.slider(0)->nudge(20);
    EXPECT_EQ(tab.valueText(0)->drawnColor(), ink);
    EXPECT_EQ(tab.valueText(4)->drawnColor(), muted);
    const auto shown = tab.preview()->shown();
    EXPECT_EQ(shown.highlight[std::size_t(SensitivityFocus::tap)], 1);
    EXPECT_EQ(shown.highlight[corner], 0);
    FrameClock::install(nullptr);
}

// A new value glides there with the wobble spring, and is there at once under
// Reduce Motion, as the focus is.
TEST_F(SensitivityTabTest, thePreviewsValuesGlideUnlessMotionIsReduced) {
    // For each case a fresh preview gets a new tap time and travel; moving, both follow the wobble
    // spring's progress from the old value, and under Reduce Motion they are there at once. A
    // value that did not change stays exactly, and after 3 s the target is reached either way.
    struct Case {
        const char* name;
        bool reduceMotion;
    };
    for (const Case& c : {Case{"moving", false}, Case{"reduced", true}}) {
        ManualFrameClock clock(10);
        FrameClock::install(&clock);
        Motion::setInstant(false);
        sim.displaySettings().setReduceMotion(c.reduceMotion);
        SensitivityPreview preview;
        const RecognizerConfig from = preview.config();
        RecognizerConfig to = from;
        to.maxTapDuration = 0.9;
        to.maxTravel = 0.2f;
        preview.setConfig(to);
        const double t = 0.1;
        clock.advance(t);
        const double p = c.reduceMotion ? 1 : evaluateSpring(Theme::wobble, 0, 1, 0, t).value;
        // The moving case has to be caught mid-flight, or the two cases would not differ.
        ASSERT_LT(evaluateSpring(Theme::wobble, 0, 1, 0, t).value, 0.9) << "still on its way when moving";
        const auto shown = preview.shown();
        EXPECT_NEAR(shown.maxTapDuration, from.maxTapDuration + (0.9 - from.maxTapDuration) * p, 1e-9) << c.name;
        // The looser tolerance is for maxTravel, a float field.
        EXPECT_NEAR(shown.maxTravel, from.maxTravel + (double(0.2f) - from.maxTravel) * p, 1e-6) << c.name;
        EXPECT_EQ(shown.holdDuration, from.holdDuration) << c.name << ": an unchanged value stands";
        clock.advance(3);
        EXPECT_EQ(preview.shown().maxTapDuration, 0.9) << c.name;
        FrameClock::install(nullptr);
    }
}

// The reset writes all six defaults in a single configuration assignment with one alignment
// haptic, keeps the rest of the file, leaves the focus, and shows the default texts and preview
// configuration.
TEST_F(SensitivityTabTest, resetRestoresAllSixDefaultsInOneAssignmentWithOneHaptic) {
    AppConfig config;
    config.recognizer = RecognizerConfig{0.8, 2.5, 0.07f, 0.02f, 0.5, 0.25f};
    config.enabledPacks = {"everyday-mac"};
    writeConfig(config);
    auto& tab = show<SensitivityTab>(SettingsTab::sensitivity);
    // A nudge gives the tab a focus to check the reset keeps.
    tab.slider(0)->nudge(10);  // a focus the reset leaves alone
    settle();
    const auto focus = tab.focus();
    const auto hapticsBefore = sim.haptics().performed().size();
    int assignments = 0;
    // The observer counts assignments and is removed right after the click, so later updates are
    // not counted.
    const auto token = model->engine().config().observe([&](const AppConfig&) { ++assignments; });

    tab.resetButton()->click();
    model->engine().config().unobserve(token);
    EXPECT_EQ(assignments, 1);
    EXPECT_EQ(saved(), (RecognizerConfig{0.3, 1.2, 0.03f, 0.06f, 0.25, 0.15f}));
    EXPECT_EQ(ConfigStore(configFile()).load().enabledPacks, config.enabledPacks);  // the rest is kept
    const auto haptics = sim.haptics().performed();
    ASSERT_EQ(haptics.size(), hapticsBefore + 1);
    EXPECT_EQ(haptics.back(), (sim::HapticFeedback{HapticPattern::alignment, HapticPerformanceTime::now}));
    EXPECT_EQ(tab.focus(), focus);
    settle();
    const char* texts[] = {"300 ms", "250 ms", "1200 ms", "3%", "15%"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(tab.valueText(i)->text(), texts[i]);
    EXPECT_EQ(tab.preview()->config(), RecognizerConfig{});
}

// With motion on, the reset rolls each value that changes to its default, and its text is already
// the new value while rolling; a row already at its default does not roll, and a drag shows its
// value without rolling.
TEST_F(SensitivityTabTest, theResetRollsTheValuesToTheDefaultsAndADragShowsThemAtOnce) {
    AppConfig config;
    config.recognizer.maxTapDuration = 0.5;
    writeConfig(config);
    auto& tab = show<SensitivityTab>(SettingsTab::sensitivity);
    Motion::setInstant(false);
    tab.slider(2)->nudge(30);
    EXPECT_FALSE(tab.valueText(2)->isRolling());
    tab.resetButton()->click();
    EXPECT_TRUE(tab.valueText(0)->isRolling());
    EXPECT_EQ(tab.valueText(0)->text(), "300 ms");
    EXPECT_FALSE(tab.valueText(1)->isRolling());  // it was at its default already
    // Three seconds of simulated time end the roll.
    sim.advance(3);
    settle();
    EXPECT_FALSE(tab.valueText(0)->isRolling());
}

// A stored value beyond the slider's range shows as stored while the slider stops at its upper
// bound, and showing it writes nothing back. Changes made through the model reach the text, the
// slider and the preview.
TEST_F(SensitivityTabTest, storedValuesShowAsTheyAreAndFollowChangesFromElsewhere) {
    AppConfig config;
    config.recognizer.maxTapDuration = 2.0;  // beyond the slider's range, from a hand-edited file
    config.recognizer.cornerSize = 1e30f;
    writeConfig(config);
    auto& tab = show<SensitivityTab>(SettingsTab::sensitivity);
    EXPECT_EQ(tab.valueText(0)->text(), "2000 ms");
    EXPECT_EQ(tab.slider(0)->value(), 1.0);
    EXPECT_EQ(saved().maxTapDuration, 2.0);  // showing it wrote nothing back
    EXPECT_TRUE(tab.valueText(4)->text().endsWith("%"));
    // Each value text ends at its row's trailing edge, whatever its length.
    settle();
    for (std::size_t i = 0; i < 5; ++i) {
        const auto* text = tab.valueText(i);
        // A QRect's right is its left plus width minus 1, so right plus 1 equal to the parent's
        // width means the text ends at the row's edge.
        EXPECT_EQ(text->geometry().right() + 1, text->parentWidget()->width()) << i;
    }

    AppConfig changed = model->config();
    changed.recognizer.holdDuration = 2.5;
    model->setConfig(changed);
    settle();
    EXPECT_EQ(tab.valueText(2)->text(), "2500 ms");
    EXPECT_EQ(tab.slider(2)->value(), 2.5);
    EXPECT_EQ(tab.preview()->config().holdDuration, 2.5);
}

// The pad's chip counts every touch, while the guide caps its count at five, keeps the last count
// when the fingers lift and is lit only while touched; it starts at 3 before any touch.
TEST_F(SensitivityTabTest, liveTouchesAppearOnThePadAndTheGuideAndLeaveOnLift) {
    auto& tab = show<TrackpadTab>(SettingsTab::trackpad);
    EXPECT_EQ(tab.pad()->fingerChip()->text(), "0 fingers");
    EXPECT_EQ(tab.guide()->countText(), "3");
    EXPECT_FALSE(tab.guide()->isLit());

    touchpad->deliver(TouchFrame{0, 1.0, testing::fingersDown(2)});
    sim.runUntilIdle();
    EXPECT_EQ(tab.pad()->input().touches.size(), 2u);
    EXPECT_EQ(tab.pad()->fingerChip()->text(), "2 fingers");
    EXPECT_EQ(tab.guide()->countText(), "2");
    EXPECT_EQ(tab.guide()->wordText(), "fingers");
    EXPECT_TRUE(tab.guide()->isLit());

    touchpad->deliver(TouchFrame{0, 1.1, testing::fingersDown(6)});
    sim.runUntilIdle();
    EXPECT_EQ(tab.pad()->fingerChip()->text(), "6 fingers");
    EXPECT_EQ(tab.guide()->countText(), "5");
    EXPECT_EQ(tab.guide()->rowLabel(0), "Tap");

    touchpad->deliver(TouchFrame{0, 1.2, testing::fingersDown(1)});
    sim.runUntilIdle();
    EXPECT_EQ(tab.pad()->fingerChip()->text(), "1 finger");
    EXPECT_EQ(tab.guide()->wordText(), "finger");

    touchpad->deliver(TouchFrame{0, 1.3, {}});
    sim.runUntilIdle();
    EXPECT_TRUE(tab.pad()->input().touches.empty());
    EXPECT_EQ(tab.pad()->fingerChip()->text(), "0 fingers");
    EXPECT_EQ(tab.guide()->countText(), "1");  // keeps the last number used
    EXPECT_FALSE(tab.guide()->isLit());

    // The window's own water gets no touches while this tab is shown: the pad has them.
    touchpad->deliver(TouchFrame{0, 1.4, testing::fingersDown(3)});
    sim.runUntilIdle();
    EXPECT_EQ(tab.pad()->fingers(), 3);
    // Only a direct child of the view named water is taken, so the pad's own water layer is not
    // found.
    auto* water = view->findChild<WaterLayer*>("water", Qt::FindDirectChildrenOnly);
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->input().touches.empty());
}

// An own binding shows its action with a honey dot, an unbound gesture reads Nothing yet without a
// dot, and switched off every row reads Nothing yet.
TEST_F(SensitivityTabTest, theGuideShowsWhatEachGestureDoesAndNothingWhileSwitchedOff) {
    AppConfig config;
    config.bindings = {testing::binding(Gesture::tap(3, 1), Action::media(MediaKey::playPause))};
    writeConfig(config);
    auto& tab = show<TrackpadTab>(SettingsTab::trackpad);
    EXPECT_EQ(tab.guide()->rowText(0), "Play / Pause");
    EXPECT_EQ(tab.guide()->rowDot(0), Theme::honey);
    EXPECT_EQ(tab.guide()->rowText(1), "Nothing yet");
    EXPECT_FALSE(tab.guide()->rowDot(1));

    AppConfig off = model->config();
    off.isEnabled = false;
    model->setConfig(off);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(tab.guide()->rowText(i), "Nothing yet");
}

// Before any gesture the area shows the no-gesture text; each fired gesture then brings a card,
// and a new record brings a new card widget rather than changing the old one.
TEST_F(SensitivityTabTest, aFiredGestureBringsItsCardAndEachNewOneANewCard) {
    AppConfig config;
    config.bindings = {testing::binding(Gesture::tap(3, 1), Action::media(MediaKey::playPause))};
    writeConfig(config);
    auto& tab = show<TrackpadTab>(SettingsTab::trackpad);
    QWidget* before = tab.lastGesture()->content();
    EXPECT_EQ(before->objectName(), "trackpad.noGesture");
    EXPECT_EQ(static_cast<ThemedText*>(before)->text(), TrackpadRules::noGestureText);

    tapFrames(2.0, 3);
    sim.runUntilIdle();
    QWidget* first = tab.lastGesture()->content();
    ASSERT_EQ(first->objectName(), "trackpad.lastGesture");
    EXPECT_EQ(first->findChild<ThemedText*>("trackpad.lastGesture.action")->text(), "Play / Pause");
    EXPECT_EQ(first->findChild<ThemedText*>("trackpad.lastGesture.source")->text(), "from My shortcut");
    EXPECT_EQ(first->findChild<ThemedText*>("trackpad.lastGesture.error"), nullptr);
    // Gesture, arrow and action stand 6 points apart.
    const QRect gesture = first->findChild<ThemedText*>("trackpad.lastGesture.gesture")->geometry();
    const QRect arrow = first->findChild<ThemedText*>("trackpad.lastGesture.arrow")->geometry();
    const QRect action = first->findChild<ThemedText*>("trackpad.lastGesture.action")->geometry();
    // The right edge of a QRect is inclusive, hence the minus 1 to get the gap.
    EXPECT_EQ(arrow.left() - gesture.right() - 1, 6);
    EXPECT_EQ(action.left() - arrow.right() - 1, 6);

    sim.advance(1);
    tapFrames(4.0, 3);
    sim.runUntilIdle();
    QWidget* second = tab.lastGesture()->content();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->objectName(), "trackpad.lastGesture");
}

// The area is used alone, without a view. A record without an action reads no action, and its
// error shows in the warning colour; the card stays within maxCardWidth and is centred across the
// area.
TEST_F(SensitivityTabTest, aRecordWithoutAnActionReadsNoActionAndAnErrorShowsUnderTheSource) {
    testing::qtApp();
    LastGestureArea area;
    area.resize(700, 100);
    area.show(std::optional<Engine::Fired>(
        Engine::Fired{Gesture::hold(2), std::nullopt, "Everyday", "It failed", dateFromSecondsSince1970(9)}));
    QWidget* card = area.content();
    EXPECT_EQ(card->findChild<ThemedText*>("trackpad.lastGesture.action")->text(), "no action");
    EXPECT_EQ(card->findChild<ThemedText*>("trackpad.lastGesture.source")->text(), "from Everyday");
    auto* error = card->findChild<ThemedText*>("trackpad.lastGesture.error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "It failed");
    EXPECT_EQ(error->color(), Theme::warning);
    EXPECT_LE(card->width(), LastGestureArea::maxCardWidth);
    EXPECT_EQ(card->geometry().center().x(), area.rect().center().x());
}

// With motion on, a new record starts a transition in which the new card stays hidden until its
// picture has grown in; three simulated seconds end it. An equal record shown again keeps the same
// card widget.
TEST_F(SensitivityTabTest, aNewCardGrowsInWhileTheOldOneLeaves) {
    Motion::setInstant(false);
    testing::qtApp();
    LastGestureArea area;
    area.resize(700, 100);
    // QWidget::show is named because the area's own show, which takes a record, hides it.
    area.QWidget::show();
    area.show(std::nullopt);
    EXPECT_FALSE(area.isTransitioning());
    area.show(std::optional<Engine::Fired>(
        Engine::Fired{Gesture::tap(2, 1), std::nullopt, std::nullopt, std::nullopt, dateFromSecondsSince1970(1)}));
    EXPECT_TRUE(area.isTransitioning());
    EXPECT_FALSE(area.content()->isVisible());  // its picture grows in first
    sim.advance(3);
    EXPECT_FALSE(area.isTransitioning());
    EXPECT_TRUE(area.content()->isVisible());
    // The same record again changes nothing.
    QWidget* shown = area.content();
    area.show(std::optional<Engine::Fired>(
        Engine::Fired{Gesture::tap(2, 1), std::nullopt, std::nullopt, std::nullopt, dateFromSecondsSince1970(1)}));
    EXPECT_EQ(area.content(), shown);
}

}  // namespace
}  // namespace velorin
