/*
 * Drives the GesturePicker widget through its combo boxes and checks the ListeningRing mark, both
 * offscreen. The fixture collects every gesturePicked signal in order, so a test can compare the
 * whole run of picks at the end. pick() imitates the user by setting a menu's index and then
 * emitting activated by hand. setGesture only shows a value and never adds to picks. The
 * ListeningRing tests check the pure ring(index, elapsed) curve, then the widget on a manual frame
 * clock with global motion switched on and off, restoring that global state at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>

#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Editor/GesturePicker.h"
#include "Velorin/Editor/ListeningRing.h"

namespace velorin {
namespace {

class GesturePickerTest : public ::testing::Test {
protected:
    GesturePickerTest() {
        // Connected once in the constructor, so every emission in a test lands in picks in the
        // order it happened.
        QObject::connect(&picker, &GesturePicker::gesturePicked, [this](const Gesture& g) { picks.push_back(g); });
    }

    // Picks the item with this text in the menu, as the user does.
    void pick(QComboBox* menu, const QString& text) {
        // findText gives -1 when no item has this text; the ASSERT stops only this helper, and
        // names the missing text in the message.
        const int index = menu->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex alone does not emit activated, which Qt reserves for user choices. The
        // signal is therefore emitted by hand after the index is set, so the menu already shows
        // the item when the picker reacts.
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }
    // The menus shown beside the kind menu, by object name, in order.
    std::vector<std::string> shownMenus() const {
        std::vector<std::string> names;
        // Each entry reads "objectName@width", for example "gesturePicker.kind@130", so one
        // comparison checks which menus show, their order and their widths; the order is the one
        // findChildren reports.
        for (auto* menu : picker.findChildren<QComboBox*>()) {
            // isHidden rather than isVisible: the picker is never shown here, so isVisible would
            // be false for every menu, while isHidden reflects only explicit hiding.
            if (!menu->isHidden())
                names.push_back(menu->objectName().toStdString() + "@" + std::to_string(menu->width()));
        }
        return names;
    }
    QStringList items(QComboBox* menu) const {
        QStringList out;
        for (int i = 0; i < menu->count(); ++i) out << menu->itemText(i);
        return out;
    }

    // Members initialise in declaration order, so this must stay above picker.
    QApplication& app = testing::qtApp();  // before any widget
    sim::SimPlatform sim;
    GesturePicker picker;
    std::vector<Gesture> picks;
};

// The finger and count menus hold only 1 to 5 and 1 to 3; larger values go through the placeholder
// text checked further down.
TEST_F(GesturePickerTest, menus_listTheirItemsInOrder) {
    EXPECT_EQ(items(picker.kindMenu()), (QStringList{"Tap", "Hold", "Corner tap"}));
    EXPECT_EQ(items(picker.fingerMenu()),
              (QStringList{"1 finger", "2 fingers", "3 fingers", "4 fingers", "5 fingers"}));
    EXPECT_EQ(items(picker.countMenu()), (QStringList{"once", "twice", "three times"}));
    EXPECT_EQ(items(picker.cornerMenu()), (QStringList{"Top Left", "Top Right", "Bottom Left", "Bottom Right"}));
}

TEST_F(GesturePickerTest, detailMenus_followTheKind) {
    // Each setGesture reshapes the detail menus; the widths match GestureChoices::detailMenus for
    // that kind.
    picker.setGesture(Gesture::tap(2, 1));
    EXPECT_EQ(shownMenus(), (std::vector<std::string>{"gesturePicker.kind@130", "gesturePicker.fingers@110",
                                                      "gesturePicker.count@130"}));
    picker.setGesture(Gesture::hold(2));
    EXPECT_EQ(shownMenus(), (std::vector<std::string>{"gesturePicker.kind@130", "gesturePicker.fingers@110"}));
    picker.setGesture(Gesture::cornerTap(Gesture::Corner::bottomLeft));
    EXPECT_EQ(shownMenus(), (std::vector<std::string>{"gesturePicker.kind@130", "gesturePicker.corner@150"}));
    EXPECT_EQ(picker.cornerMenu()->currentText(), "Bottom Left");
    EXPECT_TRUE(picks.empty());  // showing the caller's value is no pick
}

TEST_F(GesturePickerTest, picking_handsBackWholeGestures_andShowsThem) {
    picker.setGesture(Gesture::tap(2, 3));
    // From tap(2, 3), picking Hold gives hold(3) rather than hold(2), because kind picks start
    // from their defaults; the fingers menu then shows "3 fingers".
    pick(picker.kindMenu(), "Hold");
    EXPECT_EQ(picker.gesture(), Gesture::hold(3));
    EXPECT_EQ(picker.fingerMenu()->currentText(), "3 fingers");
    EXPECT_TRUE(picker.countMenu()->isHidden());
    pick(picker.kindMenu(), "Tap");
    EXPECT_EQ(picker.gesture(), Gesture::tap(3, 1));

    // setGesture emits nothing, so the seven expected picks come only from pick calls. Tracing
    // from tap(4, 2): count 3 gives tap(4, 3), one finger gives tap(1, 3), Tap gives tap(3, 1),
    // Corner tap gives top right, then bottom right.
    picker.setGesture(Gesture::tap(4, 2));
    pick(picker.countMenu(), "three times");
    pick(picker.fingerMenu(), "1 finger");
    pick(picker.kindMenu(), "Tap");  // the kind it has: starts over all the same
    pick(picker.kindMenu(), "Corner tap");
    pick(picker.cornerMenu(), "Bottom Right");
    EXPECT_EQ(picks, (std::vector<Gesture>{Gesture::hold(3), Gesture::tap(3, 1), Gesture::tap(4, 3), Gesture::tap(1, 3),
                                           Gesture::tap(3, 1), Gesture::cornerTap(Gesture::Corner::topRight),
                                           Gesture::cornerTap(Gesture::Corner::bottomRight)}));
}

TEST_F(GesturePickerTest, gesturesBeyondTheMenus_showWithoutAnItemSelected) {
    // Neither 7 fingers nor a count of 4 has a menu item, so each menu selects nothing (index -1,
    // empty text) and shows the value as placeholder text instead.
    picker.setGesture(Gesture::tap(7, 4));
    EXPECT_EQ(picker.fingerMenu()->currentIndex(), -1);
    EXPECT_EQ(picker.fingerMenu()->currentText(), "");
    EXPECT_EQ(picker.fingerMenu()->placeholderText(), "7 fingers");
    EXPECT_EQ(picker.countMenu()->placeholderText(), "4 times");
    // Picking a real item keeps the count of 4 and clears the placeholder, since the value now has
    // an item.
    pick(picker.fingerMenu(), "2 fingers");
    EXPECT_EQ(picker.gesture(), Gesture::tap(2, 4));
    EXPECT_EQ(picker.fingerMenu()->placeholderText(), "");
}

// The rows show ring 0 repeating every 1.2 s from scale 0.6 and opacity 0.9. Ring 1 runs the same
// curve 0.6 s later: it rests at 0.3 and 0.6 s and starts a new round at 1.8 s, that is 0.6 plus
// 1.2.
TEST(ListeningRingTest, ringsGrowAndFade_theSecondHalfAPeriodBehind) {
    using R = ListeningRing::Ring;
    const struct {
        int index;
        double elapsed;
        double scale, opacity;
    } cases[] = {
        {0, 0, 0.6, 0.9},   {0, 1.2, 0.6, 0.9},  // a new round begins
        {1, 0.3, 0.6, 0.9},                      // still waiting its turn
        {1, 0.6, 0.6, 0.9}, {1, 1.8, 0.6, 0.9},
    };
    for (const auto& c : cases) {
        const R r = ListeningRing::ring(c.index, c.elapsed);
        EXPECT_NEAR(r.scale, c.scale, 1e-9) << c.index << " " << c.elapsed;
        EXPECT_NEAR(r.opacity, c.opacity, 1e-9) << c.index << " " << c.elapsed;
    }
    // Midway the ring has travelled more than half its way (ease-out), and the
    // second ring is where the first was 0.6 s before.
    const R mid = ListeningRing::ring(0, 0.6);
    EXPECT_GT(mid.scale, 1.2);
    EXPECT_LT(mid.scale, 1.8);
    // Opacity falls linearly with scale, from 0.9 at scale 0.6 to 0 at 1.8; for example scale 1.5
    // gives 0.9 × 0.3 / 1.2 = 0.225.
    EXPECT_NEAR(mid.opacity, 0.9 * (1.8 - mid.scale) / 1.2, 1e-9);
    // The half-period lag traced exactly: ring 1 at 1.0 s equals ring 0 at 0.4 s.
    EXPECT_EQ(ListeningRing::ring(1, 1.0), ListeningRing::ring(0, 0.4));
    // Just before the period ends the ring is nearly at full scale and invisible, so the jump back
    // to its start at 1.2 s happens where nothing can be seen.
    const R nearEnd = ListeningRing::ring(0, 1.1999);
    EXPECT_NEAR(nearEnd.scale, 1.8, 1e-3);
    EXPECT_NEAR(nearEnd.opacity, 0, 1e-3);
}

TEST(ListeningRingTest, takes22PointsInItsLayout_andPulsesOnceShown) {
    testing::qtApp();
    sim::SimPlatform sim;
    ManualFrameClock clock(10);
    // The frame clock and Motion's instant flag are process-wide, so both are replaced here and
    // put back before the test ends.
    FrameClock::install(&clock);
    const bool instant = Motion::instant();
    Motion::setInstant(false);
    {
        QWidget parent;
        auto* layout = new QHBoxLayout(&parent);
        auto* ring = new ListeningRing(&parent);
        layout->addWidget(ring);
        EXPECT_EQ(ring->sizeHint(), QSize(22, 22));
        EXPECT_FALSE(ring->isOn());
        parent.show();
        // Showing the parent is what turns the ring on; it is off while unshown.
        EXPECT_TRUE(ring->isOn());
        EXPECT_EQ(ring->size(), QSize(22, 22));
        clock.advance(0.3);
        EXPECT_NEAR(ring->ringNow(0).scale, ListeningRing::ring(0, 0.3).scale, 1e-9);
        // At 0.3 s ring 1 is still inside its 0.6 s delay, so it equals the pure curve's resting
        // value exactly.
        EXPECT_EQ(ring->ringNow(1), ListeningRing::ring(1, 0.3));  // still waiting its turn
        EXPECT_GT(ring->ringNow(0).scale, 0.6);
        parent.hide();
        // Hiding removes the ring's frame listener, so a hidden mark asks the clock for nothing.
        EXPECT_EQ(clock.listenerCount(), 0u);
    }
    // Without motion the mark still shows its two rings, out and apart, and
    // asks for no frames.
    Motion::setInstant(true);
    {
        QWidget parent;
        auto* ring = new ListeningRing(&parent);
        parent.show();
        // Under instant motion the ring never registers with the clock, even while shown.
        EXPECT_EQ(clock.listenerCount(), 0u);
        const auto first = ring->ringNow(0), second = ring->ringNow(1);
        EXPECT_GT(first.opacity, 0.05);
        EXPECT_GT(second.opacity, 0.05);
        EXPECT_GT(first.scale, second.scale);
        EXPECT_GT(second.scale, ListeningRing::restingScale);
    }
    // Restores the flag saved above and uninstalls the manual clock, so later tests start from the
    // same global state.
    Motion::setInstant(instant);
    FrameClock::install(nullptr);
}

}  // namespace
}  // namespace velorin
