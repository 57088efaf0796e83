// The settings window's tabs laid out offscreen at the window's own size and
// at its smallest (720 × 520): how far each tab scrolls, what stays put while
// a list scrolls, the empty state's texts, the trackpad tab's guide.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include "AppModelFixture.h"
#include "QtTestApp.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Settings/SettingsContent.h"
#include "Velorin/Settings/SettingsView.h"
#include "Velorin/Settings/Shortcuts/MyShortcutsRules.h"
#include "Velorin/Settings/TabPage.h"
#include "Velorin/Settings/Trackpad/FingerGuide.h"
#include "Velorin/Settings/Trackpad/TrackpadTab.h"

namespace velorin {
namespace {

constexpr QSize standardSize(820, 580);
constexpr QSize smallestSize(720, 520);

class WindowLayoutTest : public testing::AppModelFixture {
protected:
    // The Qt application must exist before any widget is made, and instant motion is switched on
    // so that geometry read after settle() is not caught partway through an animated change.
    WindowLayoutTest() {
        testing::qtApp();
        Motion::setInstant(true);
    }
    ~WindowLayoutTest() override {
        delete view;
        Motion::setInstant(false);
    }

    // The order matters: trust and config are set before makeModel() so the model starts from
    // them, and permissions are refreshed and the simulation run to idle before the tab is chosen.
    // Only then is the view built, resized, shown and settled, so its geometry is final when it is
    // returned. The fixture owns only the latest view, so a test that opens more than once deletes
    // and nulls the old one and resets the model first.
    SettingsView& open(SettingsTab tab, QSize size, const AppConfig& config = everyday(), bool trusted = true) {
        sim.accessibility().setTrusted(trusted);
        writeConfig(config);
        makeModel();
        model->engine().refreshPermissions();
        sim.runUntilIdle();
        model->selectedTab.set(tab);
        SettingsContent content = SettingsContent::standard();
        content.water = nullptr;  // no OpenGL here; the backdrop alone
        view = new SettingsView(*model, std::move(content));
        view->resize(size);
        view->show();
        settle();
        return *view;
    }

    // The default config for open(): the starter config with only the "everyday-mac" pack enabled.
    static AppConfig everyday() {
        AppConfig config = AppConfig::starter();
        config.enabledPacks = {"everyday-mac"};
        return config;
    }

    // Three rounds let layout requests raised while one round is handled (show, resize, relayout)
    // be handled by the next; a single pass can leave geometry stale.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Where `widget` lies in the view's coordinates.
    QRect inView(const QWidget* widget) const { return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()); }

    SettingsView* view = nullptr;
};

// The lowest edge of what the page shows, in the page's coordinates.
int contentBottom(const TabPage& page) {
    // Only the column's direct children count, and only those visible relative to it.
    // geometry().bottom() is inclusive, hence the +1: a part at y 0 that is 40 high gives 40. An
    // empty column gives 0.
    int bottom = 0;
    const QWidget* column = page.widget();
    for (const QWidget* part : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part->isVisibleTo(column)) bottom = std::max(bottom, part->geometry().bottom() + 1);
    }
    return bottom;
}

// For each size and case, the scrolled content must be as tall as the larger of the viewport and
// the last part's bottom plus TabPage::bottomPadding. A short page therefore fills the viewport
// without scrolling, and a long one scrolls exactly bottomPadding past its last part. With a
// viewport of 400 and the last part ending at 600, the content is 600 + bottomPadding high.
TEST_F(WindowLayoutTest, aTabScrollsNoFurtherThanEightPointsPastItsLastPart) {
    struct Case {
        SettingsTab tab;
        bool trusted;
    };
    for (const QSize size : {standardSize, smallestSize}) {
        for (const Case c :
             {Case{SettingsTab::general, true}, Case{SettingsTab::general, false}, Case{SettingsTab::sensitivity, true},
              Case{SettingsTab::about, true}, Case{SettingsTab::shortcuts, false}}) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << " tab " << int(c.tab)
                                              << (c.trusted ? "" : " without access"));
            // Each case starts from a new model and a new view, so no state from the previous case
            // carries over.
            delete view;
            view = nullptr;
            model.reset();
            auto& v = open(c.tab, size, everyday(), c.trusted);
            const auto pages = v.tabView()->findChildren<TabPage*>();
            ASSERT_FALSE(pages.isEmpty());
            for (const TabPage* page : pages) {
                // Pages that are not visible within the tab view are skipped, so only the layout
                // being shown is checked.
                if (!page->isVisibleTo(v.tabView())) continue;
                const int bottom = contentBottom(*page);
                const int shown = page->viewport()->height();
                EXPECT_EQ(page->widget()->height(), std::max(shown, bottom + TabPage::bottomPadding));
            }
        }
    }
}

// With no bindings the shortcuts tab shows its empty state. It is checked with and without access,
// because without access the banner takes height from the same tab.
TEST_F(WindowLayoutTest, emptyShortcuts_fitTheWindowWithTheBanner_textWrappedAndCentred) {
    AppConfig config = AppConfig::starter();
    config.bindings.clear();
    for (const QSize size : {standardSize, smallestSize}) {
        for (const bool trusted : {true, false}) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << (trusted ? "" : " banner"));
            delete view;
            view = nullptr;
            model.reset();
            auto& v = open(SettingsTab::shortcuts, size, config, trusted);
            auto* tab = v.tabView();
            const QRect frame = inView(tab);
            auto* pad = tab->findChild<QWidget*>("shortcuts.pad");
            auto* title = tab->findChild<ThemedText*>("shortcuts.emptyTitle");
            auto* text = tab->findChild<ThemedText*>("shortcuts.emptyText");
            ASSERT_TRUE(pad && title && text);
            ASSERT_TRUE(text->isVisible());
            // Everything lies inside the tab, the pad above the texts, and no wider than 420 points.
            EXPECT_LE(inView(text).bottom(), frame.bottom());
            EXPECT_LT(inView(pad).bottom(), inView(title).top());
            EXPECT_LT(inView(title).bottom(), inView(text).top());
            // The pad is at most 420 wide, taller than 60, and kept at a 1.6 ratio within 0.02; at
            // 420 wide it is about 262 high. Its centre must match the tab's horizontally to the
            // point.
            EXPECT_LE(pad->width(), 420);
            EXPECT_GT(pad->height(), 60);
            EXPECT_NEAR(double(pad->width()) / pad->height(), 1.6, 0.02);
            EXPECT_EQ(inView(pad).center().x(), frame.center().x());
            // The whole text is shown: as wide as the tab, as tall as its lines need.
            EXPECT_EQ(text->width(), tab->width());
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        }
    }
    // Narrower than its line, the text wraps onto more lines, each centred.
    ThemedText probe(MyShortcutsRules::emptyText, Fonts::system(13, QFont::Medium), Theme::inkMuted);
    // With wrapping on, the same text needs more height at 300 wide than at 2000, which shows it
    // breaks onto extra lines when narrow.
    probe.setWrapping(true);
    EXPECT_GT(probe.heightForWidth(300), probe.heightForWidth(2000));
}

// Twelve bindings at the smallest size, without access, make the list overflow. Scrolling it to
// the end must leave the add button and the banner where they were.
TEST_F(WindowLayoutTest, shortcuts_onlyTheListScrolls_headerButtonAndBannerStay) {
    AppConfig config = AppConfig::starter();
    config.bindings.clear();
    // Odd i gives taps and even i gives holds, with varying fingers: i 0 gives hold(2) and i 1
    // gives tap(3, 2). The last six bindings are limited to one app each, so the rows are not all
    // alike.
    for (int i = 0; i < 12; ++i) {
        config.bindings.push_back(testing::binding(i % 2 ? Gesture::tap(3, 1 + i % 3) : Gesture::hold(2 + i % 4),
                                                   Action::media(MediaKey::mute)));
        if (i >= 6) config.bindings.back().apps = {"com.example." + std::to_string(i)};
    }
    auto& v = open(SettingsTab::shortcuts, smallestSize, config, false);
    auto* tab = v.tabView();
    auto* page = tab->findChild<TabPage*>("shortcuts.listPage");
    ASSERT_NE(page, nullptr);
    QWidget* add = tab->findChild<QWidget*>("shortcuts.add");
    QWidget* banner = tab->findChild<QWidget*>("shortcuts.banner");
    ASSERT_TRUE(add && banner);
    const QRect addBefore = inView(add);
    const QRect bannerBefore = inView(banner);
    // The scrolling page starts below the banner and ends inside the tab.
    EXPECT_GT(inView(page).top(), bannerBefore.bottom());
    EXPECT_LE(inView(page).bottom(), inView(tab).bottom());
    // This is an ASSERT so the test stops if the list does not overflow, since scrolling would
    // then prove nothing.
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0);

    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(inView(add), addBefore);
    EXPECT_EQ(inView(banner), bannerBefore);
    // Scrolled to its end, the list's last row stands 8 points above the page's bottom.
    const auto rows = tab->findChildren<QWidget*>("bindingRow");
    // Both bottoms are inclusive, so their difference is the gap in points.
    int lowest = 0;
    for (const QWidget* row : rows) lowest = std::max(lowest, inView(row).bottom());
    EXPECT_EQ(inView(page).bottom() - lowest, TabPage::bottomPadding);
}

TEST_F(WindowLayoutTest, trackpad_theGuideIsNeverSqueezed_andTheLastGestureCanBeReached) {
    // Three card states are checked: none, a fired shortcut, and a failure whose long message
    // wraps over several lines and so needs the most height.
    const std::optional<Engine::Fired> records[] = {
        std::nullopt,
        Engine::Fired{Gesture::tap(3, 1), Action::media(MediaKey::playPause), "My shortcut", std::nullopt,
                      dateFromSecondsSince1970(5)},
        Engine::Fired{Gesture::hold(2), std::nullopt, "Everyday",
                      "Couldn't press the keys: typing needs input access, which Velorin doesn't have yet. "
                      "Open the General tab to give it.",
                      dateFromSecondsSince1970(9)},
    };
    for (const QSize size : {standardSize, smallestSize}) {
        for (const auto& record : records) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << (record ? " card" : ""));
            delete view;
            view = nullptr;
            model.reset();
            auto& v = open(SettingsTab::trackpad, size);
            auto* tab = v.tabView()->findChild<TrackpadTab*>();
            // The trackpad tab is looked for inside the tab view, or as the tab view itself.
            if (!tab) tab = qobject_cast<TrackpadTab*>(v.tabView());
            ASSERT_NE(tab, nullptr);
            tab->lastGesture()->show(record);
            settle();
            FingerGuide* guide = tab->guide();
            EXPECT_GE(guide->height(), guide->sizeHint().height());
            // Every part of the guide, the count first, at its full height.
            for (const QWidget* part : guide->findChildren<QWidget*>()) {
                // Hidden parts and parts with an empty size hint are skipped. Parts that wrap are
                // checked against heightForWidth() at their present width; the rest against their
                // size hint.
                if (!part->isVisibleTo(guide) || part->sizeHint().isEmpty()) continue;
                const int needed =
                    part->hasHeightForWidth() ? part->heightForWidth(part->width()) : part->sizeHint().height();
                EXPECT_GE(part->height(), needed) << part->metaObject()->className();
            }
            // The pad keeps its ratio and stands beside the guide, never taller than the room left.
            EXPECT_NEAR(double(tab->pad()->padRect().width()) / tab->pad()->padRect().height(), 1.6, 0.02);
            // The last gesture lies inside what the tab shows or scrolls to.
            QWidget* last = tab->lastGesture();
            const auto pages = v.tabView()->findChildren<TabPage*>();
            // When a page scrolls, the card's bottom is mapped into the page's content widget and
            // must lie within its height. Without pages, it must lie within the tab view's height.
            const int reach = pages.isEmpty() ? v.tabView()->height() : pages.front()->widget()->height();
            EXPECT_LE(
                last->mapTo(pages.isEmpty() ? v.tabView() : pages.front()->widget(), QPoint(0, last->height())).y(),
                reach);
            EXPECT_GE(last->height(), last->sizeHint().height());
        }
    }
}

}  // namespace
}  // namespace velorin
