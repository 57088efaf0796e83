// The settings window's view on the simulated desktop with the real engine:
// the layers and the water's feed (through a recording surface), the tab
// switch, the studio slot, the sheets that block the tabs, the save notice.

#include <gtest/gtest.h>

#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Velorin/App/SettingsWindowWidget.h"
#include "Velorin/Design/Controls/TabBar.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/Layers/EffectsOverlay.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Settings/SaveNotice.h"
#include "Velorin/Settings/SettingsView.h"

namespace velorin {
namespace {

// A widget that also serves as the water surface and keeps every input it is handed, so tests can
// read what the view last fed the water. last() needs at least one recorded input.
class RecordingWater : public QWidget, public WaterSurface {
public:
    using QWidget::QWidget;
    // Appends rather than replaces, so the full history of feeds stays available; tests read only
    // the newest through last().
    void update(const WaterInput& input) override { inputs.push_back(input); }
    const WaterInput& last() const { return inputs.back(); }
    std::vector<WaterInput> inputs;
};

// The fixture builds a settings view over the simulated model. Its factories record what the view
// builds, so tests can check which objects were made and how often.
class SettingsViewTest : public testing::AppModelFixture {
protected:
    // A Qt application must exist before any widget is made. Instant motion makes every animated
    // change land at once, so assertions can follow a model change directly; tests that need real
    // animation turn it off themselves.
    SettingsViewTest() {
        testing::qtApp();
        Motion::setInstant(true);
    }
    // The view is deleted while motion is still instant. Tests that delete the view themselves
    // reset the pointer to nullptr, which makes this delete a no-op.
    ~SettingsViewTest() override {
        delete view;
        Motion::setInstant(false);
    }

    // Only the general tab gets a factory. Every other tab is left unfilled, and the tab-switch
    // test relies on that to check that an unfilled tab shows an empty view.
    SettingsContent content() {
        SettingsContent c;
        // One object serves as both the widget and the surface in the slot. The fixture's pointer
        // is overwritten each time the view builds its water.
        c.water = [this](QWidget* parent) {
            water = new RecordingWater(parent);
            return WaterSlot{water, water};
        };
        // Counts builds so a test can tell a reused tab view from a rebuilt one. The "Inside"
        // button gives the sheet and focus tests a focusable child inside the tab.
        c.tabs[SettingsTab::general] = [this](AppModel&, QWidget* parent) {
            ++generalBuilt;
            auto* tab = new QWidget(parent);
            new QPushButton("Inside", tab);
            return tab;
        };
        // Keeps the done callback so a test can close the studio the way the studio itself would.
        // The counter shows that each opening builds a new studio.
        c.studio = [this](AppModel&, std::function<void()> done, QWidget* parent) {
            studioDone = std::move(done);
            ++studiosBuilt;
            return new QWidget(parent);
        };
        return c;
    }

    // Live touches are switched on so the engine reports touches for the water to receive. The 820
    // by 580 size is what the studio geometry and notice position checks below are computed from.
    SettingsView& makeView() {
        makeModel();
        model->engine().setShowsLiveTouches(true);
        view = new SettingsView(*model, content());
        view->resize(820, 580);
        return *view;
    }

    // Touches down on the pad at frame time t, through the real engine.
    void touch(double t, int fingers) {
        // Running the simulation until idle lets the engine's output reach the water before the
        // caller asserts on it.
        touchpad->deliver(TouchFrame{0, t, testing::fingersDown(fingers)});
        sim.runUntilIdle();
    }

    SettingsView* view = nullptr;
    RecordingWater* water = nullptr;
    int generalBuilt = 0;
    int studiosBuilt = 0;
    std::function<void()> studioDone;
};

// At the default, the floor is filled and the water is opaque. A stored see-through of 0.8 is
// observed at once: the layers become the desktop backdrop at 1 - 0.6, so the water's opacity is
// 0.4.
TEST_F(SettingsViewTest, seeThroughDefault_followsAtOnce_andReduceTransparencyWins) {
    auto& v = makeView();
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::fill, 1}));
    EXPECT_EQ(water->last().opacity, 1);

    sim.defaults().set("windowSeeThrough", PropertyValue(0.8));
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::desktop, 1 - 0.6}));
    EXPECT_DOUBLE_EQ(water->last().opacity, 0.4);

    // Reduce transparency overrides the stored 0.8 and forces the fill. It is switched off again
    // so that the last step depends only on the stored value.
    sim.displaySettings().setReduceTransparency(true);
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::fill, 1}));
    EXPECT_EQ(water->last().opacity, 1);
    sim.displaySettings().setReduceTransparency(false);

    // A stored value that is not a number leads back to the default fill at 1.
    sim.defaults().set("windowSeeThrough", PropertyValue(std::string("nan")));
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::fill, 1}));
}

// On the general tab, a three-finger touch reaches the water as three touches.
TEST_F(SettingsViewTest, water_getsTouchesAndSplashes_exceptOnTheTrackpadTabAndUnderTheStudio) {
    auto& v = makeView();
    (void)v;
    model->selectedTab.set(SettingsTab::general);
    touch(1.0, 3);
    EXPECT_EQ(water->last().touches.size(), 3u);

    // Switching to the trackpad tab empties the touches at once, and a later two-finger touch
    // stays out as well.
    model->selectedTab.set(SettingsTab::trackpad);
    EXPECT_TRUE(water->last().touches.empty());
    touch(1.1, 2);
    EXPECT_TRUE(water->last().touches.empty());

    // On the about tab the water shows the two fingers from the touch at time 1.1. The view keeps
    // the engine's current touches even while it withholds them.
    model->selectedTab.set(SettingsTab::about);
    EXPECT_EQ(water->last().touches.size(), 2u);
    // An open studio withholds both touches and the splash. Closing it brings back the two held
    // fingers.
    model->studioOpen.set(true);
    EXPECT_TRUE(water->last().touches.empty());
    EXPECT_FALSE(water->last().fired);
    model->studioOpen.set(false);
    EXPECT_EQ(water->last().touches.size(), 2u);
}

// A single three-finger tap bound to mute, with no packs enabled, is written before the view
// exists so the model loads it. With no fire yet, the water has no splash and no pack blobs.
TEST_F(SettingsViewTest, firedGesture_splashesTheWater_andPacksColourTheFloor) {
    AppConfig config;
    config.bindings = {testing::binding(Gesture::tap(3, 1), Action::media(MediaKey::mute))};
    config.enabledPacks = {};
    writeConfig(config);
    auto& v = makeView();
    (void)v;
    model->selectedTab.set(SettingsTab::general);
    EXPECT_FALSE(water->last().fired);
    EXPECT_TRUE(water->last().blobs.empty());

    // The engine decides on the tap only after the simulation advances. The splash value handed to
    // the water is the fired gesture's date.
    tapFrames(2.0, 3);
    sim.advance(1);
    ASSERT_TRUE(model->engine().lastFired().get());
    EXPECT_EQ(water->last().fired, model->engine().lastFired().get()->date);

    // Enabling a pack through setConfig reaches the water as exactly one blob carrying the pack's
    // id.
    AppConfig changed = model->config();
    changed.setPack("everyday-mac", true);
    model->setConfig(changed);
    EXPECT_EQ(water->last().blobs.size(), 1u);
    EXPECT_EQ(water->last().blobs[0].id, "everyday-mac");
}

// A QPointer turns null once its widget is destroyed.
TEST_F(SettingsViewTest, tabSwitch_replacesTheView_andAnUnfilledTabIsEmpty) {
    auto& v = makeView();
    model->selectedTab.set(SettingsTab::general);
    QPointer<QWidget> general = v.tabView();
    EXPECT_EQ(generalBuilt, 1);
    // The packs tab has no factory, so its view is an empty widget named after the tab.
    model->selectedTab.set(SettingsTab::packs);
    EXPECT_EQ(v.shownTab(), SettingsTab::packs);
    EXPECT_EQ(v.tabView()->objectName(), "tabView.packs");
    EXPECT_TRUE(v.tabView()->children().isEmpty());  // no invented content
    // The old tab view is released with a deferred delete. Posted deletions have to be flushed
    // before the pointer can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(general.isNull());
    model->selectedTab.set(SettingsTab::general);
    // Returning to general calls the factory again rather than reusing the earlier view.
    EXPECT_EQ(generalBuilt, 2);  // a new view: its own state starts over
}

// Key shortcuts reach the window only when it is active.
TEST_F(SettingsViewTest, tabBarAndKeys_selectTabs) {
    auto& v = makeView();
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.findChild<QAbstractButton*>("tab.about")->click();
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::about);
    // Ctrl+1 to Ctrl+6 select allSettingsTabs in order; the loop covers all six.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(&v, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
        EXPECT_EQ(model->selectedTab.get(), allSettingsTabs[std::size_t(i)]);
    }
}

// The host found from the button inside the tab is the window's own host. Presenting a sheet with
// dismiss and accept callbacks emits presentingChanged once.
TEST_F(SettingsViewTest, openSheet_blocksTheTabBarAndItsKeys_untilDismissed) {
    auto& v = makeView();
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    model->selectedTab.set(SettingsTab::general);
    QWidget* tab = v.tabView();
    SheetHost* host = SheetHost::of(tab->findChild<QPushButton*>());
    ASSERT_EQ(host, &v.sheets());
    int dismissRequests = 0;
    int accepts = 0;
    QSignalSpy presenting(host, &SheetHost::presentingChanged);
    auto* sheet =
        host->present(std::make_unique<QPushButton>("Sheet"), {[&] { ++dismissRequests; }, [&] { ++accepts; }});
    EXPECT_EQ(presenting.count(), 1);

    // The shortcut, a programmatic click and a real mouse click are all refused while the sheet is
    // up. The model keeps general, and the same tab view stays.
    QTest::keyClick(&v, Qt::Key_6, Qt::ControlModifier);
    v.findChild<QAbstractButton*>("tab.about")->click();
    QTest::mouseClick(v.findChild<QAbstractButton*>("tab.packs"), Qt::LeftButton);
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::general);
    EXPECT_EQ(v.tabView(), tab);

    // The menu choosing a tab meanwhile waits for the sheet to close.
    model->selectedTab.set(SettingsTab::about);
    // A selection made in the model is held back: the shown view does not change until the sheet
    // goes.
    EXPECT_EQ(v.tabView(), tab);

    // Escape only calls the dismiss callback and keypad Enter only calls the accept callback;
    // neither closes the sheet. Ctrl+Escape is ignored.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(dismissRequests, 1);  // asked, not closed: the presenter decides
    QTest::keyClick(sheet, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(accepts, 1);
    QTest::keyClick(sheet, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissRequests, 1) << "a key with a modifier is not the sheet's";
    EXPECT_TRUE(host->isPresenting());
    // Once the host dismisses the sheet, the shown tab catches up with the model's about. Ctrl+5
    // then selects allSettingsTabs[4], which this test expects to be general.
    host->dismiss(sheet);
    EXPECT_FALSE(host->isPresenting());
    EXPECT_EQ(v.shownTab(), SettingsTab::about);
    QTest::keyClick(&v, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::general);
}

// Deleting the sheet directly still ends the presentation. presentingChanged fires twice, true and
// then false, and the host hides. Ctrl+6 then reaches the sixth tab, about.
TEST_F(SettingsViewTest, aSheetDeletedWithoutDismissal_stopsBlockingTheWindow) {
    auto& v = makeView();
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    SheetHost& host = v.sheets();
    QSignalSpy presenting(&host, &SheetHost::presentingChanged);
    auto* sheet = host.present(std::make_unique<QPushButton>("Sheet"));
    ASSERT_TRUE(host.isPresenting());
    delete sheet;
    EXPECT_FALSE(host.isPresenting());
    ASSERT_EQ(presenting.count(), 2);
    EXPECT_FALSE(presenting.last().at(0).toBool());
    EXPECT_FALSE(host.isVisible());
    QTest::keyClick(&v, Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(model->selectedTab.get(), SettingsTab::about);
}

// A sheet of one colour and a given size.
class Card : public QWidget {
public:
    // sizeHint is the size the sheet host lays the card out at.
    Card(QSize size, QColor colour) : size_(size), colour_(colour) {}
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QSize size_;
    QColor colour_;
};

// A glow in pure red reaching 40 points beyond its host.
class Glow final : public OverlayEffect {
public:
    using OverlayEffect::OverlayEffect;
    // Extends the host's rectangle by 40 on each side. For a 40 by 40 host, that gives a 120 by
    // 120 area from -40 to 80.
    QRectF area() const override { return QRectF(QPointF(0, 0), host()->size()).adjusted(-40, -40, 40, 40); }
    void paint(QPainter& painter) override { painter.fillRect(area(), Qt::red); }
};

// The lit widget covers 230 to 270 by 180 to 220 on the 500 by 400 card, centred on the card's
// centre at (250, 200). The glow then covers the window centre, provided the card is centred. The
// point (10, 10) on the card lies outside the glow's reach of 190 to 310 by 140 to 260, so it
// reads plain green.
TEST_F(SettingsViewTest, aSheetOverASheet_dimsTheOneBeneath_andNothingOfItShowsThrough) {
    auto& v = makeView();
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    SheetHost& host = v.sheets();
    auto* below = host.present(std::make_unique<Card>(QSize(500, 400), Qt::green));
    auto* lit = new QWidget(below);  // something on the lower sheet that glows
    lit->setGeometry(230, 180, 40, 40);
    lit->show();
    Glow glow(lit);
    glow.refresh();
    // Grabs the whole window each time, so the pixel reflects every layer as composed.
    auto colourAt = [&](QPoint p) { return v.grab().toImage().pixelColor(p); };
    const QPoint centre = v.rect().center();
    const QPoint edgeOfBelow = below->mapTo(&v, QPoint(10, 10));
    ASSERT_EQ(colourAt(centre), QColor(Qt::red)) << "the glow shows on its own sheet";
    const QColor lowerAlone = colourAt(edgeOfBelow);
    ASSERT_EQ(lowerAlone, QColor(Qt::green));

    // The 300 by 240 blue card covers the centre, so the red glow must not draw over it. The green
    // at the lower card's corner must drop by more than 30.
    auto* above = host.present(std::make_unique<Card>(QSize(300, 240), Qt::blue));
    EXPECT_EQ(colourAt(centre), QColor(Qt::blue)) << "the lower sheet's glow must not shine through";
    const QColor dimmed = colourAt(edgeOfBelow);
    EXPECT_LT(dimmed.green(), lowerAlone.green() - 30) << "the lower sheet is dimmed as the window is";

    // A popover leaves the sheet it points at undimmed.
    host.dismiss(above);
    // A popover anchored at the lit widget leaves the corner's green unchanged. Dismissing it
    // restores both the red centre and the green corner.
    auto* popover = host.presentPopover(std::make_unique<Card>(QSize(120, 60), Qt::blue), lit);
    EXPECT_EQ(colourAt(edgeOfBelow), lowerAlone);
    host.dismiss(popover);
    EXPECT_EQ(colourAt(centre), QColor(Qt::red));
    EXPECT_EQ(colourAt(edgeOfBelow), lowerAlone);
}

// The studio is inset 28 on the left and right and 12 on the top and bottom: 820 - 56 = 764 wide
// and 580 - 32 = 548 high. The content beneath is both disabled and hidden.
TEST_F(SettingsViewTest, studio_coversTheContent_aNewOneEachTime_closedByDone) {
    auto& v = makeView();
    model->studioOpen.set(true);
    ASSERT_NE(v.studio(), nullptr);
    EXPECT_EQ(studiosBuilt, 1);
    EXPECT_FALSE(v.contentLayer()->isEnabled());
    EXPECT_FALSE(v.contentLayer()->isVisible());
    EXPECT_EQ(v.studio()->geometry(), QRect(28, 12, 820 - 56, 580 - 32));

    // The done callback clears studioOpen in the model, which re-enables the content and drops the
    // studio. The next opening builds a second studio.
    studioDone();
    EXPECT_FALSE(model->studioOpen.get());
    EXPECT_TRUE(v.contentLayer()->isEnabled());
    EXPECT_EQ(v.studio(), nullptr);
    model->studioOpen.set(true);
    EXPECT_EQ(studiosBuilt, 2);
}

TEST(StudioLook, theContentFadesAndBlursAway_theStudioGrowsFrom94PercentAndOnlyFadesWithoutMotion) {
    using Look = SettingsView::StudioLook;
    // Compares all four fields within 1e-9, since the looks are computed in floating point.
    const auto same = [](const Look& a, const Look& b) {
        return std::abs(a.contentOpacity - b.contentOpacity) < 1e-9 && std::abs(a.contentBlur - b.contentBlur) < 1e-9 &&
               std::abs(a.studioOpacity - b.studioOpacity) < 1e-9 && std::abs(a.studioScale - b.studioScale) < 1e-9;
    };
    struct Case {
        double progress;
        bool reduceMotion;
        Look look;
    };
    // The cases follow content opacity 1 - p, blur 12p, studio opacity p and scale 0.94 + 0.06p.
    // At p = 0.5 that gives 0.5, 6, 0.5 and 0.97. With reduce motion the scale stays 1. At p =
    // 1.05 the opacities and blur are clamped to 0, 12 and 1, while the scale goes to 0.94 + 0.063
    // = 1.003.
    for (const Case& c : {Case{0, false, {1, 0, 0, 0.94}}, Case{0.5, false, {0.5, 6, 0.5, 0.97}},
                          Case{1, false, {0, 12, 1, 1}}, Case{0.5, true, {0.5, 6, 0.5, 1}},
                          // A spring past its end: opacities and blur stay in range, the scale follows it.
                          Case{1.05, false, {0, 12, 1, 1.003}}}) {
        // Labels any failure with the case's progress.
        SCOPED_TRACE(c.progress);
        EXPECT_TRUE(same(SettingsView::studioLookAt(c.progress, c.reduceMotion), c.look));
    }
}

TEST_F(SettingsViewTest, studio_growsInOverTheBlurredContent_andLeavesTheSameWay) {
    // With a manual clock installed and instant motion off, animations advance only through
    // clock.advance.
    ManualFrameClock clock{100};
    FrameClock::install(&clock);
    Motion::setInstant(false);
    auto& v = makeView();
    v.show();
    model->studioOpen.set(true);
    // After 0.08 seconds the studio is partly faded in and partly grown. The content's blur keeps
    // the fixed relation to its opacity, 12 * (1 - opacity).
    clock.advance(0.08);
    SettingsView::StudioLook midway = v.studioLook();
    EXPECT_GT(midway.studioOpacity, 0.05);
    EXPECT_LT(midway.studioOpacity, 0.95);
    EXPECT_GT(midway.studioScale, 0.94);
    EXPECT_LT(midway.studioScale, 1);
    EXPECT_NEAR(midway.contentBlur, 12 * (1 - midway.contentOpacity), 1e-6);
    // The studio's PresenceEffect carries the same scale and opacity as the view's look. The
    // content has an effect of its own for the blur.
    auto* presence = dynamic_cast<PresenceEffect*>(v.studio()->graphicsEffect());
    ASSERT_NE(presence, nullptr);
    EXPECT_DOUBLE_EQ(presence->look().scale, midway.studioScale);
    EXPECT_DOUBLE_EQ(presence->look().opacity, midway.studioOpacity);
    EXPECT_NE(v.contentLayer()->graphicsEffect(), nullptr);

    // After 3 seconds the animation is at rest: the studio's effect is removed and the content
    // hidden.
    clock.advance(3);
    EXPECT_EQ(v.studio()->graphicsEffect(), nullptr);  // at rest it is drawn as it is
    EXPECT_FALSE(v.contentLayer()->isVisible());

    // Closing plays the same way back: the content reappears blurred and the studio shrinks. After
    // 3 seconds the studio is gone and the content has no effect left.
    studioDone();
    clock.advance(0.08);
    midway = v.studioLook();
    EXPECT_TRUE(v.contentLayer()->isVisible());
    EXPECT_GT(midway.contentBlur, 0.5);
    EXPECT_LT(midway.studioScale, 1);
    clock.advance(3);
    EXPECT_EQ(v.studio(), nullptr);
    EXPECT_EQ(v.contentLayer()->graphicsEffect(), nullptr);
    // The clock is a local, so it is uninstalled before it goes out of scope.
    FrameClock::install(nullptr);
}

// Closed with Escape while a tab other than the first is shown, the studio
// hands the focus back to where it was: no focus ring on the first tab.
TEST_F(SettingsViewTest, studioClosed_theFocusGoesBackWhereItWas_notToTheFirstTab) {
    auto& v = makeView();
    QPushButton* inside = nullptr;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    model->selectedTab.set(SettingsTab::general);
    inside = v.tabView()->findChild<QPushButton*>();
    ASSERT_NE(inside, nullptr);
    // The button takes focus first, so there is a place for focus to return to.
    inside->setFocus(Qt::MouseFocusReason);
    model->studioOpen.set(true);
    ASSERT_NE(v.studio(), nullptr);
    // Opening the studio moves focus into it.
    EXPECT_TRUE(v.studio()->hasFocus());

    // Processing events lets focus return after the studio is removed. It lands on the button,
    // outside the tab bar.
    QTest::keyClick(v.studio(), Qt::Key_Escape);
    studioDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.studio(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), inside);
    EXPECT_FALSE(v.tabBar().isAncestorOf(QApplication::focusWidget()));

    // With nothing focused before, the tab itself takes it, still not the tab bar.
    QApplication::focusWidget()->clearFocus();
    model->studioOpen.set(true);
    studioDone();
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == v.tabView() || (focused && v.tabView()->isAncestorOf(focused)));
}

// The notice starts hidden and not showing.
TEST_F(SettingsViewTest, saveNotice_appearsWithTheModelsError_andLeavesWhenCleared) {
    auto& v = makeView();
    v.show();
    SaveNotice& notice = v.notice();
    EXPECT_FALSE(notice.isShowing());
    EXPECT_TRUE(notice.isHidden());

    // A save where a folder stands in the file's place fails.
    std::filesystem::remove_all(folder / "Velorin");
    std::filesystem::create_directories(configFile());
    AppConfig changed = model->config();
    changed.isEnabled = false;
    model->setConfig(changed);
    std::filesystem::remove_all(configFile());
    ASSERT_TRUE(model->saveError.get());
    EXPECT_TRUE(notice.isShowing());
    EXPECT_TRUE(notice.isVisible());
    // The notice shows the model's error word for word. Its bottom is 580 - 1 - bottomSpace, since
    // a QRect's bottom is top + height - 1, and it is centred: left = (820 - width) / 2.
    EXPECT_EQ(notice.text(), QString::fromStdString(*model->saveError.get()));
    EXPECT_TRUE(notice.text().startsWith("Couldn't save settings: "));
    EXPECT_EQ(notice.geometry().bottom(), 580 - 1 - SaveNotice::bottomSpace);
    EXPECT_EQ(notice.geometry().left(), (820 - notice.width()) / 2);

    // Saving the same config again succeeds, clearing the error, and the notice hides.
    model->setConfig(changed);
    EXPECT_FALSE(model->saveError.get());
    EXPECT_FALSE(notice.isShowing());
    EXPECT_TRUE(notice.isHidden());
}

// A settings file that couldn't be read at start is told in the same place
// until a save; a failed save shows over it meanwhile.
TEST_F(SettingsViewTest, saveNotice_tellsOfAnUnreadSettingsFileUntilASave) {
    // Truncated JSON written before the view is built leaves the model with an unread-settings
    // message.
    std::filesystem::create_directories(folder / "Velorin");
    std::ofstream(configFile()) << "{\"bindings\": [";
    auto& v = makeView();
    v.show();
    SaveNotice& notice = v.notice();
    ASSERT_TRUE(model->unreadSettings.get());
    EXPECT_TRUE(notice.isShowing());
    EXPECT_EQ(notice.text(), QString::fromStdString(*model->unreadSettings.get()));
    EXPECT_TRUE(notice.text().startsWith("Couldn't read settings: "));

    // A save error takes the notice's place while it is set. Clearing it brings the unread message
    // back.
    model->saveError.set("Launch at login: refused");
    EXPECT_EQ(notice.text(), "Launch at login: refused");
    model->saveError.set(std::nullopt);
    EXPECT_EQ(notice.text(), QString::fromStdString(*model->unreadSettings.get()));

    // A successful save clears the unread message, and the notice goes.
    AppConfig changed = model->config();
    changed.isEnabled = false;
    model->setConfig(changed);
    EXPECT_FALSE(model->unreadSettings.get());
    EXPECT_FALSE(notice.isShowing());
}

// A path in the notice that does not fit loses its middle; the words around it stay.
TEST(SaveNoticeText, aLongPathLosesItsMiddleNeverItsEnds) {
    testing::qtApp();
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QString path = "/home/someone/with/a/rather/long/folder/name/.config/Velorin/config.json";
    const QString text = "Couldn't save settings: Couldn't write \"" + path + "\": Permission denied";
    // A text given one unit more than its own width comes back unchanged.
    EXPECT_EQ(SaveNotice::fitted(text, metrics, metrics.horizontalAdvance(text) + 1), text) << "it fits";

    // At 80 percent of the width, the words on either side stay whole and the ellipsis U+2026
    // falls inside the path.
    const double width = metrics.horizontalAdvance(text) * 0.8;
    const QString shown = SaveNotice::fitted(text, metrics, width);
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
    EXPECT_TRUE(shown.startsWith("Couldn't save settings: Couldn't write \"/home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("config.json\": Permission denied")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();

    // Too narrow even for the words: the whole text loses its middle.
    const QString narrow = SaveNotice::fitted(text, metrics, 120);
    EXPECT_LE(metrics.horizontalAdvance(narrow), 120);
    EXPECT_TRUE(narrow.startsWith("Couldn")) << narrow.toStdString();
    EXPECT_TRUE(narrow.endsWith("denied")) << narrow.toStdString();
}

TEST_F(SettingsViewTest, saveNotice_slidesUpWithTheWobble) {
    Motion::setInstant(false);
    ManualFrameClock clock;
    FrameClock::install(&clock);
    auto& v = makeView();
    v.show();
    model->saveError.set("Launch at login: refused");
    SaveNotice& notice = v.notice();
    EXPECT_TRUE(notice.isVisible());
    // The notice becomes visible below its resting place, with its top under 540. After 2 seconds
    // its presence is 1.
    EXPECT_GT(notice.geometry().top(), 580 - 40);  // starts below its place
    clock.advance(2);
    EXPECT_EQ(notice.presence(), 1);
    // Once the error is cleared, the notice stays visible while it leaves and is hidden only after
    // the animation.
    model->saveError.set(std::nullopt);
    EXPECT_TRUE(notice.isVisible());  // leaving
    clock.advance(2);
    EXPECT_TRUE(notice.isHidden());
    // The view is deleted while the local clock is still installed. Setting the pointer to nullptr
    // makes the fixture's delete a no-op.
    delete view;
    view = nullptr;
    FrameClock::install(nullptr);
}

TEST_F(SettingsViewTest, hostWindow_getsTheBlurWhileTheDesktopShowsThrough) {
    makeModel();
    std::vector<bool> blurs;
    WindowEffects effects;
    // Injected effects report a blurred backdrop and record each blur-behind call, so the test can
    // see when the window asks for blur.
    effects.backdrop = [] { return WindowEffects::Backdrop::blurred; };
    effects.setBlurBehind = [&](QWidget*, bool on) { blurs.push_back(on); };
    SettingsWindowWidget window(
        *model, [this](AppModel& m, QWidget* parent) -> QWidget* { return new SettingsView(m, content(), parent); },
        effects);
    // The window is translucent. At the default see-through there is no blur call and the view
    // draws its fill.
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    auto* settings = qobject_cast<SettingsView*>(window.content());
    window.show();
    EXPECT_TRUE(blurs.empty());
    EXPECT_TRUE(settings->drawsFill());
    // A see-through of 0.3 asks for blur once and stops the fill. Going back to 0 turns the blur
    // off, so the calls read true and then false.
    sim.defaults().set("windowSeeThrough", PropertyValue(0.3));
    EXPECT_EQ(blurs, std::vector<bool>{true});
    EXPECT_FALSE(settings->drawsFill());
    sim.defaults().set("windowSeeThrough", PropertyValue(0.0));
    EXPECT_EQ(blurs, (std::vector<bool>{true, false}));
}

// A window made opaque shows black wherever the water is less than solid:
// the fill stays and the water is solid whatever is stored, even once a
// compositing manager runs.
TEST_F(SettingsViewTest, opaqueDesktop_keepsTheFillAndSolidWaterWhateverIsStored) {
    makeModel();
    sim.defaults().set("windowSeeThrough", PropertyValue(0.5));
    // Built without an effects argument, the window is not translucent. The stored 0.5 is ignored:
    // the layers are the fill at 1, and the fill is drawn.
    SettingsWindowWidget window(
        *model, [this](AppModel& m, QWidget* parent) -> QWidget* { return new SettingsView(m, content(), parent); });
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    auto* settings = qobject_cast<SettingsView*>(window.content());
    EXPECT_EQ(settings->layers(), (WindowLayers{Backdrop::fill, 1}));
    EXPECT_TRUE(settings->drawsFill());
}

// Where nothing composites, what the window leaves see-through shows black:
// the floor fill stays and the water is solid, and both follow a compositing
// manager that starts or stops.
TEST_F(SettingsViewTest, withoutCompositing_theFillStaysAndTheWaterIsSolid_followingTheManager) {
    auto& v = makeView();
    // With compositing, a stored 0.8 gives the desktop backdrop at 0.4.
    sim.defaults().set("windowSeeThrough", PropertyValue(0.8));
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::desktop, 1 - 0.6}));

    // Stopping compositing forces the fill and solid water. Restarting it returns to the stored
    // look, with the water's opacity back at 0.4.
    sim.displaySettings().setCompositing(false);
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::fill, 1}));
    EXPECT_EQ(water->last().opacity, 1);
    EXPECT_TRUE(v.drawsFill());

    sim.displaySettings().setCompositing(true);
    EXPECT_EQ(v.layers(), (WindowLayers{Backdrop::desktop, 1 - 0.6}));
    EXPECT_DOUBLE_EQ(water->last().opacity, 0.4);
}

}  // namespace
}  // namespace velorin
