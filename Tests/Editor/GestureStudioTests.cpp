// The gesture studio offscreen, in a window with its sheet host, on the
// simulated desktop with the real engine: a two-finger tap recorded, a
// keystroke composed in the action popover, saved into My shortcuts and into
// a pack chosen in the target popover; listening that follows the window;
// and how its parts come and go on a manual frame clock.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QtTestApp.h"
#include "RecordingFixture.h"
#include "TouchInput/MultitouchError.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedScrollBar.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/Fade.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Design/Motion/Spring.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/ReadableOnWater.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/Studio/GestureStudio.h"
#include "Velorin/Editor/Studio/GestureStudioMotion.h"
#include "Velorin/Editor/Studio/GestureStudioRules.h"
#include "Velorin/Editor/Studio/GestureStudioSession.h"

namespace velorin {
namespace {

// Shared by the tests below: mute for the fixture's four-finger tap, and pressT as the keystroke
// the composer picks.
const Action mute = Action::media(MediaKey::mute);
const Action pressT = Action::keystroke(KeyCombo(17, KeyCombo::Modifiers::command));

class GestureStudioTest : public testing::RecordingFixture {
protected:
    GestureStudioTest() {
        testing::qtApp();
        // Instant motion lets most tests read end states at once; GestureStudioMotionTest turns it
        // off again.
        Motion::setInstant(true);
        AppConfig config = AppConfig::starter();
        config.enabledPacks.clear();
        // Only a four-finger tap is bound, so the two- and three-finger taps recorded below meet
        // no clash.
        config.bindings = {testing::binding(Gesture::tap(4, 1), mute)};
        pack = Pack::newCustom({"com.c"});
        pack.name = "Gamma";
        config.savePack(pack);
        writeConfig(config);
        makeModel();
        sim.runUntilIdle();
    }
    ~GestureStudioTest() override {
        // The window owns the studio and the sheet host as children, so this one delete frees them
        // all; deleting a null pointer does nothing.
        delete window;
        Motion::setInstant(false);
    }

    GestureStudio& open() {
        window = new QWidget;
        // The studio sits inside an 820 by 580 window with margins around it, giving popovers
        // room; events are processed so show and layout are done before any geometry is read.
        window->resize(820, 580);
        studio = new GestureStudio(
            *model, std::nullopt, [this] { ++closed; }, window);
        studio->setGeometry(28, 12, 764, 548);
        new SheetHost(window);
        window->show();
        QCoreApplication::processEvents();
        return *studio;
    }
    template <typename T = QWidget>
    T* part(const char* name) const {
        // findChild searches the whole tree by object name and gives null when nothing matches,
        // which is why shows() checks for null first.
        return window->findChild<T*>(name);
    }
    bool shows(const char* name) const { return part(name) && part(name)->isVisible(); }

    Pack pack;
    QWidget* window = nullptr;
    GestureStudio* studio = nullptr;
    int closed = 0;
};

TEST_F(GestureStudioTest, listeningWithoutATouchpadRead_saysSoInPlaceOfTheHint) {
    const QString hint = QString::fromUtf8(GestureStudioRules::hintText);
    open();
    EXPECT_EQ(part<ThemedText>("studio.hint")->text(), hint);
    // The window is deleted and nulled so the destructor does not delete it again. The model is
    // reset before the failure is set, so the next makeModel starts an engine whose touchpad
    // reports no devices.
    delete window;
    window = nullptr;
    model.reset();
    touchpad->failure = MultitouchError::noDevices();
    makeModel();
    sim.runUntilIdle();
    open();
    EXPECT_TRUE(shows("studio.hint"));
    // The message appends the engine's start error.
    EXPECT_EQ(part<ThemedText>("studio.hint")->text().toStdString(),
              "No touchpad is being read: " + *model->engine().startError().get());
}

TEST_F(GestureStudioTest, savedCard_hidesWhatLiesBeneathIt) {
    auto& s = open();
    tap(2);
    s.session().save();
    QCoreApplication::processEvents();
    auto* card = part("studio.saved");
    ASSERT_TRUE(card && card->isVisible());
    // The window drawn with and without the capsule beneath the card: inside the card nothing differs.
    const QRect inside = QRect(card->mapTo(window, QPoint()), card->size()).adjusted(40, 10, -40, -10);
    const QImage with = window->grab().toImage();
    part("studio.capsule")->hide();
    const QImage without = window->grab().toImage();
    const QImage a = with.copy(inside), b = without.copy(inside);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(GestureStudioTest, recordsATwoFingerTap_composesAKeystroke_andSavesIntoMyShortcuts) {
    auto& s = open();
    EXPECT_TRUE(s.session().isListening());
    EXPECT_TRUE(shows("studio.listening"));
    EXPECT_TRUE(shows("studio.hint"));
    EXPECT_FALSE(shows("studio.line"));

    tap(2);
    EXPECT_FALSE(shows("studio.listening"));
    EXPECT_TRUE(shows("studio.capsule"));
    EXPECT_TRUE(shows("studio.retry"));
    EXPECT_TRUE(shows("studio.line"));
    EXPECT_FALSE(shows("studio.hint"));
    EXPECT_EQ(part<QAbstractButton>("studio.actionChip")->text(), "Play / Pause");
    EXPECT_EQ(part<QAbstractButton>("studio.targetChip")->text(), "My shortcuts");

    // The action popover: the composer picks a keystroke; the popover closes a moment later.
    QTest::mouseClick(part<QAbstractButton>("studio.actionChip"), Qt::LeftButton);
    ASSERT_NE(s.actionPopover(), nullptr);
    ASSERT_NE(s.composer(), nullptr);
    s.composer()->choose(ActionComposer::Kind::keys);
    s.composer()->pick(pressT);
    EXPECT_EQ(s.session().action(), pressT);
    EXPECT_NE(s.actionPopover(), nullptr);
    // Right after the pick the popover is still open; it goes within 0.4 s of virtual time, and
    // processEvents lets its removal land.
    sim.advance(0.4);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.actionPopover(), nullptr);
    EXPECT_EQ(part<QAbstractButton>("studio.actionChip")->text(), "Press Ctrl+T");

    QTest::mouseClick(part<QAbstractButton>("studio.save"), Qt::LeftButton);
    EXPECT_TRUE(shows("studio.saved"));
    const auto& bindings = model->config().bindings;
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[1].gesture, Gesture::tap(2, 1));
    EXPECT_EQ(bindings[1].action, pressT);
    EXPECT_TRUE(bindings[1].apps.empty());
    // Return on the studio acts as Save; on the "Saved" card it adds no second binding.
    QTest::keyClick(&s, Qt::Key_Return);  // Save again on the "Saved" card: nothing more
    EXPECT_EQ(model->config().bindings.size(), 2u);
    // One second covers the close delay of about 0.95 s seen in the session tests.
    sim.advance(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(GestureStudioTest, popovers_lieBesideTheirChip_pointingAtIt_withinTheWindow) {
    auto& s = open();
    tap(2);
    const auto box = [this](const QWidget* w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    // The popover must stay SheetHost::margin away from every edge of the window.
    const QRect inside =
        window->rect().adjusted(SheetHost::margin, SheetHost::margin, -SheetHost::margin, -SheetHost::margin);
    const struct {
        const char* chip;
        // Pointer to the studio's getter for this chip's popover; it is called as
        // (s.*c.popover)().
        QWidget* (GestureStudio::*popover)() const;
    } cases[] = {{"studio.actionChip", &GestureStudio::actionPopover},
                 {"studio.targetChip", &GestureStudio::targetPopover}};
    for (const auto& c : cases) {
        auto* chip = part<QAbstractButton>(c.chip);
        QTest::mouseClick(chip, Qt::LeftButton);
        QWidget* popover = (s.*c.popover)();
        ASSERT_NE(popover, nullptr) << c.chip;
        const auto placed = SheetHost::placementOf(popover);
        ASSERT_TRUE(placed.has_value()) << c.chip;
        EXPECT_FALSE(box(popover).intersects(box(chip))) << c.chip;
        EXPECT_FALSE(box(popover).intersects(box(part("studio.save")))) << c.chip;
        EXPECT_TRUE(inside.contains(box(popover))) << c.chip;
        // The line lies low in the window: the popover opens above it, its arrow on the chip's middle.
        EXPECT_EQ(placed->arrowEdge, Qt::BottomEdge) << c.chip;
        // arrowX is measured from the popover's left edge, so adding the popover's x must land on
        // the chip's centre, with the width halved in integer division.
        EXPECT_EQ(box(popover).x() + placed->arrowX, box(chip).x() + box(chip).width() / 2) << c.chip;
        // QRect::bottom() is top + height - 1, hence the -1. For example, a popover at top 100
        // with height 200 has bottom 299, and a chip at top 310 leaves a gap of 310 - 299 - 1 = 10
        // px.
        EXPECT_EQ(box(chip).top() - box(popover).bottom() - 1, SheetHost::popoverGap) << c.chip;
        EXPECT_NE(popover->findChild<ThemedScrollBar*>(), nullptr) << c.chip;
        QTest::mouseClick(chip, Qt::LeftButton);  // closes it again
        // Lets the closed popover go away before the next case opens its own.
        QCoreApplication::processEvents();
    }
}

TEST_F(GestureStudioTest, targetPopover_choosesAPackThatIsOff_andSavingSwitchesItOn) {
    auto& s = open();
    tap(3);
    QTest::mouseClick(part<QAbstractButton>("studio.targetChip"), Qt::LeftButton);
    ASSERT_NE(s.targetPopover(), nullptr);
    QAbstractButton* row = nullptr;
    // Target rows share one object name and carry their pack's id in the "packID" property; the
    // last match wins.
    for (auto* candidate : s.targetPopover()->findChildren<QAbstractButton*>("studio.target")) {
        if (candidate->property("packID").toString().toStdString() == pack.id) row = candidate;
    }
    ASSERT_NE(row, nullptr);
    const auto texts = row->findChildren<ThemedText*>();
    ASSERT_EQ(texts.size(), 2);
    // The second text in the row is its subtitle, which warns that saving turns the off pack on.
    EXPECT_EQ(texts[1]->text(), "Pack, off: saving turns it on");
    QTest::mouseClick(row, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.targetPopover(), nullptr);
    EXPECT_EQ(part<QAbstractButton>("studio.targetChip")->text(), "Gamma");

    QTest::mouseClick(part<QAbstractButton>("studio.save"), Qt::LeftButton);
    EXPECT_TRUE(model->config().isPackEnabled(pack.id));
    ASSERT_EQ(model->config().shortcuts(pack.id).size(), 1u);
    EXPECT_EQ(model->config().shortcuts(pack.id)[0].gesture, Gesture::tap(3, 1));
    EXPECT_EQ(model->config().shortcuts(pack.id)[0].apps, (std::vector<std::string>{"com.c"}));
    EXPECT_EQ(model->config().bindings.size(), 1u);
}

TEST_F(GestureStudioTest, saveWithAnIncompleteAction_opensTheActionPopover) {
    auto& s = open();
    tap(2);
    s.session().setAction(Action::openApp(""));
    // An incomplete action shows "Choose…" on the chip, and Save opens the popover instead of
    // adding a binding.
    EXPECT_EQ(part<QAbstractButton>("studio.actionChip")->text(), "Choose\u2026");
    QTest::mouseClick(part<QAbstractButton>("studio.save"), Qt::LeftButton);
    EXPECT_NE(s.actionPopover(), nullptr);
    EXPECT_EQ(model->config().bindings.size(), 1u);
}

TEST_F(GestureStudioTest, listening_followsTheWindow) {
    auto& s = open();
    window->hide();
    EXPECT_FALSE(s.session().isListening());
    tap(4);
    EXPECT_TRUE(ran(mute)) << "a hidden studio swallowed the gesture";
    window->show();
    EXPECT_TRUE(s.session().isListening());
    // Minimising stops listening just as hiding does, and restoring the window resumes it.
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(s.session().isListening());
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(s.session().isListening());

    // The close button gives the request back and closes.
    QTest::mouseClick(part<QAbstractButton>("studio.close"), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(s.session().isListening());
}

// --- Motion ---

using Motions = GestureStudioMotion;

// The listening call is white on the pad; right around its letters it must
// stand off from the pad's pale floor as well as from the dark one.
TEST(GestureStudioListeningTest, theCallStandsOffThePadInBothThemes) {
    testing::qtApp();
    const QString text = QString::fromUtf8(GestureStudioRules::listeningText);
    const QFont font = Fonts::system(15, QFont::DemiBold);
    // The box is the text's advance plus 2 px wide and one line high, the same size the call is
    // drawn in.
    const QSizeF box(QFontMetricsF(font).horizontalAdvance(text) + 2, QFontMetricsF(font).height());
    auto luminance = [](const QColor& c) {
        // Relative luminance of an sRGB colour: each channel is linearised and then weighted, as
        // in the WCAG contrast formula.
        auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    for (bool dark : {false, true}) {
        const ColorEnvironment env{dark ? Appearance::dark : Appearance::light};
        for (ThemeColor floor : {Theme::milk, Theme::warmWhite}) {
            const QImage call = HaloText::image(text, font, box, Qt::AlignCenter, QColor::fromRgbF(1, 1, 1, 0.9f),
                                                Qt::black, 1, GestureStudioRules::listeningShadow(dark));
            QImage onPad(call.size(), QImage::Format_ARGB32);
            onPad.fill(floor.resolve(env));
            QPainter(&onPad).drawImage(0, 0, call);
            double darkest = 1;
            for (int y = 0; y < onPad.height(); ++y) {
                for (int x = 0; x < onPad.width(); ++x) darkest = std::min(darkest, luminance(onPad.pixelColor(x, y)));
            }
            // The contrast ratio between 0.9 grey text and the darkest pixel of halo-on-floor must
            // reach 4.5 for each floor in both themes; a halo too light to darken the floor fails
            // here.
            const double contrast = (luminance(QColor::fromRgbF(0.9f, 0.9f, 0.9f)) + 0.05) / (darkest + 0.05);
            EXPECT_GE(contrast, 4.5) << (dark ? "dark" : "light") << " on " << floor.resolve(env).name().toStdString();
        }
    }
}

TEST(GestureStudioMotionRulesTest, saveSwellsQuicklyAndSettlesBackCalmer) {
    // Swelling aims at 1.08 and shrinking aims back at 1; each direction has its own spring.
    EXPECT_EQ(Motions::swell(true), (Motions::Swell{1.08, Spring{0.25, 0.45, 0}}));
    EXPECT_EQ(Motions::swell(false), (Motions::Swell{1, Spring{0.35, 0.6, 0}}));
}

struct ClashMotionCase {
    const char* name;
    bool gesture;
    bool target;
    bool reduce;
    std::optional<Animation> motion;
};

// The rows trace the choice: a new gesture uses flow even when the target also changed, and a
// target alone uses choiceSpring. Nothing changed, or Reduce Motion, gives no animation.
TEST(GestureStudioMotionRulesTest, theClashWarningMovesWithWhatBroughtIt) {
    const std::vector<ClashMotionCase> cases = {
        {"a new gesture", true, false, false, Animation::spring(Motions::flow)},
        {"a new gesture and target", true, true, false, Animation::spring(Motions::flow)},
        {"a new target", false, true, false, Animation::spring(Motions::choiceSpring)},
        {"the configuration alone", false, false, false, std::nullopt},
        {"a new gesture under Reduce Motion", true, false, true, std::nullopt},
        {"a new target under Reduce Motion", false, true, true, std::nullopt},
    };
    for (const ClashMotionCase& c : cases) {
        EXPECT_EQ(Motions::clashMotion(c.gesture, c.target, c.reduce), c.motion) << c.name;
    }
    // With reduce set, moving gives no animation even for the saved card's spring.
    EXPECT_EQ(Motions::moving(Motions::savedSpring, true), std::nullopt);
}

// The studio on a manual frame clock: time for the engine and its delays
// moves with the simulated desktop, frames only when the test says so.
class GestureStudioMotionTest : public GestureStudioTest {
protected:
    GestureStudioMotionTest() {
        // Runs after the base constructor has set instant motion, so motion is live for these
        // tests; frames come only from frameAt and advance.
        Motion::setInstant(false);
        FrameClock::install(&clock);
    }
    ~GestureStudioMotionTest() override {
        // The studio's animations leave the clock before it goes.
        delete window;
        window = nullptr;
        FrameClock::install(nullptr);
    }
    // The caught gesture, its parts at rest.
    GestureStudio& caught() {
        auto& s = open();
        tap(2);
        // Three seconds of frames let every spring settle, so tests start from parts at rest.
        clock.advance(3);
        return s;
    }
    PillButton* save() const { return part<PillButton>("studio.save"); }

    ManualFrameClock clock{0};
};

TEST_F(GestureStudioMotionTest, aCaughtGestureGrowsOnThePadAndTheLineComesUpFromBelow) {
    auto& s = open();
    // TransitionLook{} is the resting look: no offset, full scale and opacity.
    EXPECT_EQ(s.look(GestureStudio::Part::listening), TransitionLook{}) << "the first drawing stands";
    tap(2);
    using Part = GestureStudio::Part;
    // At p = 0 the formulas below give scale 0.6 and opacity 0, which is the capsule's starting
    // look.
    EXPECT_EQ(s.look(Part::capsule), (TransitionLook{0, 0.6, 0}));
    EXPECT_TRUE(shows("studio.capsule"));
    EXPECT_TRUE(shows("studio.listening")) << "the listening mark fades out";
    QWidget* slot = part("studio.lineSlot");
    QWidget* line = part("studio.line");
    QCoreApplication::processEvents();
    // The line starts one slot height below its slot and rises into it.
    EXPECT_EQ(line->geometry(), slot->geometry().translated(0, slot->height()));

    clock.frameAt(0.1);
    // Every part here follows one progress value p from the flow spring after 0.1 s. The capsule
    // scales as 0.6 + 0.4p (p = 0.5 gives 0.8), fades in as p, and the listening mark fades out as
    // 1 - p.
    const double p = evaluateSpring(Motions::flow, 0, 1, 0, 0.1).value;
    EXPECT_NEAR(s.look(Part::capsule).scale, 0.6 + 0.4 * p, 1e-9);
    EXPECT_NEAR(s.look(Part::capsule).opacity, p, 1e-9);
    EXPECT_NEAR(fadeOf(part("studio.capsule")), p, 1e-9);
    EXPECT_NEAR(s.look(Part::listening).opacity, 1 - p, 1e-9);
    EXPECT_NEAR(s.look(Part::retry).opacity, p, 1e-9);
    EXPECT_NEAR(s.look(Part::line).dy, slot->height() * (1 - p), 1e-9);
    // Widget geometry is whole pixels, so the line's y uses the rounded offset.
    EXPECT_EQ(line->y(), slot->y() + int(std::lround(slot->height() * (1 - p))));
    EXPECT_NEAR(fadeOf(part("studio.actionChip")), p, 1e-9) << "the line's chips fade with it";

    clock.advance(3);
    EXPECT_FALSE(shows("studio.listening"));
    EXPECT_FALSE(shows("studio.hint"));
    EXPECT_EQ(s.look(Part::capsule), TransitionLook{});
    EXPECT_EQ(line->geometry(), slot->geometry());
    EXPECT_DOUBLE_EQ(fadeOf(part("studio.save")), 1);

    // Again: the line goes back down, the hint comes back.
    QTest::mouseClick(part<QAbstractButton>("studio.retry"), Qt::LeftButton);
    clock.frameAt(clock.now() + 0.1);
    // The retry runs the same transitions backwards on the same spring, so after 0.1 s the line
    // has dropped slot height × p and the hint has reached p.
    EXPECT_NEAR(s.look(Part::line).dy, slot->height() * p, 1e-9);
    EXPECT_NEAR(s.look(Part::hint).opacity, p, 1e-9);
    EXPECT_TRUE(shows("studio.line"));
    clock.advance(3);
    EXPECT_FALSE(shows("studio.line"));
    EXPECT_FALSE(shows("studio.capsule"));
    EXPECT_TRUE(shows("studio.hint"));
}

TEST_F(GestureStudioMotionTest, saveSwellsWhenATargetIsChosenAndShrinksBackAfterTheDelay) {
    auto& s = caught();
    const double start = clock.now();
    s.session().chooseTarget(pack.id);
    EXPECT_DOUBLE_EQ(save()->swellTarget(), 1.08);
    // Frames follow the swell spring from 1 toward 1.08; atTurn records its value and velocity at
    // 0.22 s.
    clock.frameAt(start + 0.05);
    EXPECT_NEAR(save()->swell(), evaluateSpring(Motions::swellSpring, 1, 1.08, 0, 0.05).value, 1e-9);
    clock.frameAt(start + 0.22);
    const SpringState atTurn = evaluateSpring(Motions::swellSpring, 1, 1.08, 0, 0.22);
    // Virtual time on the simulated desktop moves the session's 0.22 s bump delay, which ends the
    // bump and sets the target back to 1; frames are a separate clock.
    sim.advance(0.22);
    EXPECT_DOUBLE_EQ(save()->swellTarget(), 1);
    // Back from where it stood, with the speed it had.
    clock.frameAt(start + 0.3);
    // The shrink starts from atTurn's value and velocity, so 0.3 s is 0.08 s into the unswell
    // spring.
    EXPECT_NEAR(save()->swell(), evaluateSpring(Motions::unswellSpring, atTurn.value, 1, atTurn.velocity, 0.08).value,
                1e-9);
    clock.advance(3);
    EXPECT_DOUBLE_EQ(save()->swell(), 1);

    // The target chip's new title comes up from below.
    s.session().chooseTarget(std::nullopt);
    // Going back to My shortcuts changes the chip's title, which starts more than 10 px below and
    // fully transparent.
    const double h = s.chipTitleLook(GestureStudio::Chip::target).dy;
    EXPECT_GT(h, 10);
    EXPECT_DOUBLE_EQ(s.chipTitleLook(GestureStudio::Chip::target).opacity, 0);
    clock.advance(3);
    EXPECT_EQ(s.chipTitleLook(GestureStudio::Chip::target), TransitionLook{});
}

TEST_F(GestureStudioMotionTest, theSavedCardGrowsInAndItsCheckBounces) {
    auto& s = caught();
    const double start = clock.now();
    QTest::mouseClick(part<QAbstractButton>("studio.save"), Qt::LeftButton);
    using Part = GestureStudio::Part;
    EXPECT_TRUE(shows("studio.saved"));
    // The card grows from scale 0.6 on savedSpring while its check starts at 0.8 and settles to 1
    // on Theme::wobble.
    EXPECT_EQ(s.look(Part::saved), (TransitionLook{0, 0.6, 0}));
    EXPECT_DOUBLE_EQ(s.savedCheckScale(), 0.8);
    clock.frameAt(start + 0.1);
    const double p = evaluateSpring(Motions::savedSpring, 0, 1, 0, 0.1).value;
    EXPECT_NEAR(s.look(Part::saved).scale, 0.6 + 0.4 * p, 1e-9);
    EXPECT_NEAR(fadeOf(part("studio.saved")), p, 1e-9);
    EXPECT_NEAR(s.savedCheckScale(), evaluateSpring(Theme::wobble, 0.8, 1, 0, 0.1).value, 1e-9);
    clock.advance(3);
    EXPECT_EQ(s.look(Part::saved), TransitionLook{});
    EXPECT_DOUBLE_EQ(s.savedCheckScale(), 1);
}

TEST_F(GestureStudioMotionTest, underReduceMotionEveryChangeIsThereAtOnce) {
    sim.displaySettings().setReduceMotion(true);
    auto& s = open();
    tap(2);
    using Part = GestureStudio::Part;
    EXPECT_FALSE(shows("studio.listening"));
    EXPECT_FALSE(shows("studio.hint"));
    for (Part part : {Part::capsule, Part::retry, Part::line}) EXPECT_EQ(s.look(part), TransitionLook{});
    QCoreApplication::processEvents();
    EXPECT_EQ(part("studio.line")->geometry(), part("studio.lineSlot")->geometry());
    s.session().chooseTarget(pack.id);
    // Under Reduce Motion the swell jumps straight to 1.08, yet the bump's 0.22 s delay still ends
    // it.
    EXPECT_DOUBLE_EQ(save()->swell(), 1.08);
    EXPECT_EQ(s.chipTitleLook(GestureStudio::Chip::target), TransitionLook{});
    sim.advance(0.22);
    EXPECT_DOUBLE_EQ(save()->swell(), 1);
    QTest::mouseClick(part<QAbstractButton>("studio.save"), Qt::LeftButton);
    EXPECT_EQ(s.look(Part::saved), TransitionLook{});
    EXPECT_DOUBLE_EQ(s.savedCheckScale(), 1);
}

// The call under the listening mark casts its dark shadow, inside the mark's own bounds.
TEST_F(GestureStudioTest, theListeningCallCastsASoftDarkShadow) {
    open();
    QWidget* listening = part("studio.listening");
    const QColor grey(128, 128, 128);
    // The mark is drawn over mid grey 128; any pixel darker than the grey is shadow.
    QImage image(listening->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(grey);
    // Only the mark and its children are painted, with no background, so the grey stays wherever
    // the mark draws nothing.
    listening->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    auto darkest = [&](int y) {
        int gray = 255;
        for (int x = 0; x < image.width(); ++x) gray = std::min(gray, qGray(image.pixel(x, y)));
        return gray;
    };
    auto brightest = [&](int y) {
        int gray = 0;
        for (int x = 0; x < image.width(); ++x) gray = std::max(gray, qGray(image.pixel(x, y)));
        return gray;
    };
    // The white text's rows, below the ring.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Rows with a pixel brighter than 220 count as the white text; top and bottom are its
        // first and last such rows.
        if (brightest(y) <= 220) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    ASSERT_GE(top, 0) << "no white call";
    // The shadow must darken the rows just outside the text by more than 10 levels below the grey.
    EXPECT_LT(darkest(top - 2), 128 - 10) << "no shadow above the text";
    EXPECT_LT(darkest(bottom + 1), 128 - 10) << "no shadow below the text";
    // It dies away inside the mark's bounds instead of being cut at their edge.
    EXPECT_GE(darkest(0), 126);
    EXPECT_GE(darkest(image.height() - 1), 126);
}

}  // namespace
}  // namespace velorin
