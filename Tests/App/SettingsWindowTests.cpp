/*
 * Tests the Qt settings window and the tap overlay. SettingsWindowTest swaps the fixture's window
 * factory for a real SettingsWindowWidget holding a SettingsView, counts builds in windowsMade,
 * and reads the engine's live-touch flag to see how closing, minimising and restoring feed back
 * into the model. OverlayWindowTest drives TapOverlayWindow and TapBadge with a ManualFrameClock,
 * so fades and ripples advance only when the test calls advance. Its destructor uninstalls the
 * clock so later tests don't see it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Velorin/App/Overlay/TapBadge.h"
#include "Velorin/App/Overlay/TapOverlayWindow.h"
#include "Velorin/App/SettingsWindowWidget.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Settings/SaveNotice.h"
#include "Velorin/Settings/SettingsView.h"

namespace velorin {
namespace {

class SettingsWindowTest : public testing::AppModelFixture {
protected:
    SettingsWindowTest() { testing::qtApp(); }

    // The factory counts each build in windowsMade, which lets tests prove a window is reused. The
    // model is kept in the fixture's `model`, so widget() can reach it and a test can reset it to
    // rebuild from scratch.
    AppModel& makeModelWithWindow() {
        auto p = parts();
        p.makeSettingsWindow = [this](AppModel& m) {
            ++windowsMade;
            return std::make_unique<SettingsWindowWidget>(m, [](AppModel& model, QWidget* parent) -> QWidget* {
                return new SettingsView(model, SettingsContent::standard(), parent);
            });
        };
        model = std::make_unique<AppModel>(std::move(p));
        return *model;
    }
    // Yields null when no window has been built yet or when the model holds another kind of
    // window.
    SettingsWindowWidget* widget() const { return dynamic_cast<SettingsWindowWidget*>(model->settingsWindow()); }
    bool liveTouches() const { return model->engine().showsLiveTouches().get(); }
};

TEST_F(SettingsWindowTest, twoCalls_buildOneWindowAndBringItForward) {
    auto& m = makeModelWithWindow();
    m.showSettings(SettingsTab::general);
    auto* first = widget();
    ASSERT_NE(first, nullptr);
    m.showSettings(std::nullopt);
    EXPECT_EQ(widget(), first);
    EXPECT_EQ(windowsMade, 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->windowTitle(), "Velorin Settings");
    EXPECT_EQ(qobject_cast<SettingsView*>(first->content())->shownTab(), SettingsTab::general);
}

TEST_F(SettingsWindowTest, firstOpening_isCentredAtItsSizeAndCannotShrinkBelowTheMinimum) {
    auto& m = makeModelWithWindow();
    m.showSettings(std::nullopt);
    auto* w = widget();
    // The first opening uses 820×580 with a 720×520 minimum; the centre may miss the screen's
    // centre by up to 2 pixels once halves are rounded.
    EXPECT_EQ(w->size(), QSize(820, 580));
    EXPECT_EQ(w->minimumSize(), QSize(720, 520));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((w->geometry().center() - available.center()).manhattanLength(), 2);  // rounding of odd sizes
    w->resize(600, 400);
    // Asking for 600×400 clamps to the minimum rather than shrinking below it.
    EXPECT_EQ(w->size(), QSize(720, 520));
}

TEST_F(SettingsWindowTest, closeMinimiseAndRestore_switchLiveTouches) {
    auto& m = makeModelWithWindow();
    m.showSettings(std::nullopt);
    auto* w = widget();
    EXPECT_TRUE(liveTouches());

    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(liveTouches());
    EXPECT_TRUE(m.engine().liveTouches().get().empty());
    m.showSettings(std::nullopt);
    EXPECT_EQ(widget(), w);  // kept, not rebuilt
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(liveTouches());

    // Minimising turns live touches off and restoring turns them back on; showSettings also
    // restores a minimised window, as the next step checks.
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    EXPECT_FALSE(liveTouches());
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    EXPECT_TRUE(liveTouches());

    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    EXPECT_FALSE(liveTouches());
    m.showSettings(SettingsTab::about);  // restores it
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(liveTouches());

    // Hidden other than by closing or minimising: live touches stay on.
    w->hide();
    EXPECT_TRUE(liveTouches());
}

TEST_F(SettingsWindowTest, savedFrame_isRestoredByTheNextProcess) {
    auto& m = makeModelWithWindow();
    m.showSettings(std::nullopt);
    widget()->setGeometry(QRect(QPoint(40, 60), QSize(900, 650)));
    const QRect moved = widget()->geometry();
    widget()->close();
    // Destroying the model and making a new one stands in for a restart; the frame set before
    // closing must come back unchanged.
    model.reset();

    auto& again = makeModelWithWindow();
    again.showSettings(std::nullopt);
    EXPECT_EQ(widget()->geometry(), moved);
}

TEST_F(SettingsWindowTest, view_followsAndSetsTheModel) {
    auto& m = makeModelWithWindow();
    m.showSettings(SettingsTab::trackpad);
    auto* view = qobject_cast<SettingsView*>(widget()->content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownTab(), SettingsTab::trackpad);
    EXPECT_FALSE(view->notice().isShowing());

    // Clicking the tab button named "tab.shortcuts" writes the model's selected tab, and the view
    // then follows the model.
    view->findChild<QAbstractButton*>("tab.shortcuts")->click();
    EXPECT_EQ(m.selectedTab.get(), SettingsTab::shortcuts);
    EXPECT_EQ(view->shownTab(), SettingsTab::shortcuts);

    // The save notice shows while saveError holds text and hides when it is cleared.
    m.saveError.set("Couldn't save settings: disk full");
    EXPECT_TRUE(view->notice().isShowing());
    EXPECT_EQ(view->notice().text(), "Couldn't save settings: disk full");
    m.saveError.set(std::nullopt);
    EXPECT_FALSE(view->notice().isShowing());
}

class OverlayWindowTest : public ::testing::Test {
protected:
    OverlayWindowTest() { testing::qtApp(); }
    ~OverlayWindowTest() override { FrameClock::install(nullptr); }
    sim::SimPlatform sim;
    ManualFrameClock clock;
};

TEST_F(OverlayWindowTest, panel_floatsClickThroughWithoutFocus) {
    TapBadgeState state;
    TapOverlayWindow window(state);
    const auto flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.size(), (Size{560, 120}));

    // Bottom-left convention in, Qt's top-left out: 48 above the bottom of Qt's screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Given a bottom-left origin of (440, 48), the top edge is the screen's bottom minus 48 minus
    // the window's 120-pixel height.
    window.setFrameOrigin({440, 48});
    EXPECT_EQ(window.pos(), QPoint(screen.x() + 440, screen.y() + screen.height() - 48 - 120));

    window.orderFrontRegardless();
    EXPECT_TRUE(window.isVisible());
    // Showing the panel must leave no active window, so it never takes focus from the app
    // underneath.
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    window.orderOut();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(OverlayWindowTest, fade_readsItsTargetAtOnceAndStopsWhenShownAgain) {
    FrameClock::install(&clock);
    TapBadgeState state;
    TapOverlayWindow window(state);
    window.orderFrontRegardless();
    // The target opacity is readable at once while the real opacity moves toward it; after 0.1 s
    // it sits strictly between 0 and 1. Setting 1 directly must cancel the fade, so opacity is
    // still 1 after a further 0.3 s.
    window.fadeAlphaValue(0, 0.25);
    EXPECT_EQ(window.alphaValue(), 0);
    clock.advance(0.1);
    EXPECT_GT(window.windowOpacity(), 0.0);
    EXPECT_LT(window.windowOpacity(), 1.0);
    window.setAlphaValue(1);
    EXPECT_EQ(window.alphaValue(), 1);
    clock.advance(0.3);
    EXPECT_EQ(window.windowOpacity(), 1.0);
}

TEST_F(OverlayWindowTest, everyNewBadge_replaysTheRipple) {
    FrameClock::install(&clock);
    TapBadgeState state;
    TapBadge badge(state);
    // After a full second the ripple has finished; a new count restarts it at 0, and 0.3 s plus
    // 0.31 s later it is finished again.
    clock.advance(1);
    EXPECT_EQ(badge.rippleProgress(), 1);
    state.count.set(1);
    EXPECT_EQ(badge.rippleProgress(), 0);
    clock.advance(0.3);
    EXPECT_GT(badge.rippleProgress(), 0.5);  // eased out: more than half way at half time
    EXPECT_LT(badge.rippleProgress(), 1);
    clock.advance(0.31);
    EXPECT_EQ(badge.rippleProgress(), 1);
}

}  // namespace
}  // namespace velorin
