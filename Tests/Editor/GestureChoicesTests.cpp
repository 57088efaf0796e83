/*
 * Pins down GestureChoices, the fixed table behind the gesture picker's menus, without any
 * widgets. It covers the order and texts of the three kinds, which detail menus each kind shows
 * and how wide they are, and the item texts for fingers, counts and corners. It then checks how
 * each pick turns the current gesture into a whole new gesture. The pick cases run through one
 * table-driven loop that dispatches on the menu picked, so adding a case means adding a row. Shown
 * parts come back as optionals that are empty for a part the gesture's kind lacks.
 */
#include <gtest/gtest.h>

#include "Velorin/Editor/GestureChoices.h"

namespace velorin {
namespace {

using Kind = GestureChoices::Kind;
using Menu = GestureChoices::Menu;
using Corner = Gesture::Corner;

// A kind's position in allKinds is the index the pick cases below pass to pickingKind, so this
// order (Tap 0, Hold 1, Corner tap 2) is relied on there as well.
TEST(GestureChoicesTest, kinds_inOrder_withTheirTexts_andTheKindOfEachGesture) {
    ASSERT_EQ(GestureChoices::allKinds.size(), 3u);
    EXPECT_EQ(GestureChoices::text(GestureChoices::allKinds[0]), "Tap");
    EXPECT_EQ(GestureChoices::text(GestureChoices::allKinds[1]), "Hold");
    EXPECT_EQ(GestureChoices::text(GestureChoices::allKinds[2]), "Corner tap");
    EXPECT_EQ(GestureChoices::kind(Gesture::tap(2, 3)), Kind::tap);
    EXPECT_EQ(GestureChoices::kind(Gesture::hold(4)), Kind::hold);
    EXPECT_EQ(GestureChoices::kind(Gesture::cornerTap(Corner::bottomLeft)), Kind::corner);
}

// The vectors compare element by element, so order counts: a tap lists fingers before count. The
// picker tests check the same widths as the "@110", "@130" and "@150" suffixes of the shown menus.
TEST(GestureChoicesTest, detailMenus_followTheKind_atTheirWidths) {
    using Slots = std::vector<GestureChoices::MenuSlot>;
    EXPECT_EQ(GestureChoices::detailMenus(Kind::tap), (Slots{{Menu::fingers, 110}, {Menu::count, 130}}));
    EXPECT_EQ(GestureChoices::detailMenus(Kind::hold), (Slots{{Menu::fingers, 110}}));
    EXPECT_EQ(GestureChoices::detailMenus(Kind::corner), (Slots{{Menu::corner, 150}}));
    EXPECT_EQ(GestureChoices::kindMenuWidth, 130);
}

// Finger texts are singular only at 1, and numbers past the five menu items still get a text.
// Count texts use words for 1 to 3 and digits otherwise, so 0 and 4 both read "N times".
TEST(GestureChoicesTest, itemTexts) {
    EXPECT_EQ(GestureChoices::fingerText(1), "1 finger");
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(GestureChoices::fingerText(n), std::to_string(n) + " fingers");
    EXPECT_EQ(GestureChoices::fingerText(7), "7 fingers");  // recorded from a larger pad
    EXPECT_EQ(GestureChoices::countText(1), "once");
    EXPECT_EQ(GestureChoices::countText(2), "twice");
    EXPECT_EQ(GestureChoices::countText(3), "three times");
    EXPECT_EQ(GestureChoices::countText(4), "4 times");
    EXPECT_EQ(GestureChoices::countText(0), "0 times");
    // The texts pair with Gesture::allCorners by position, so this array follows that sequence's
    // order.
    const std::string corners[] = {"Top Left", "Top Right", "Bottom Left", "Bottom Right"};
    for (std::size_t i = 0; i < Gesture::allCorners.size(); ++i) {
        EXPECT_EQ(GestureChoices::cornerText(Gesture::allCorners[i]), corners[i]);
    }
}

// Kind picks ignore the current gesture and start from fixed defaults: tap(3, 1), hold(3) or the
// top-right corner. This holds even when the kind picked is the one already held; for example
// tap(2, 3) picking index 0 gives tap(3, 1), not tap(2, 3). A detail pick that the kind has no
// menu for returns the current gesture unchanged.
TEST(GestureChoicesTest, picks_giveWholeNewGestures) {
    enum class Pick { kind, fingers, count, corner };
    const struct {
        const char* name;
        Gesture current;
        Pick pick;
        int number;  // kind index, fingers or count
        // Only Pick::corner rows read this; the others leave it value-initialised with {}.
        Corner corner;
        Gesture expected;
    } cases[] = {
        {"hold from a triple tap starts at three fingers", Gesture::tap(2, 3), Pick::kind, 1, {}, Gesture::hold(3)},
        {"tap from a hold starts at three fingers once", Gesture::hold(2), Pick::kind, 0, {}, Gesture::tap(3, 1)},
        {"corner from a tap starts top right",
         Gesture::tap(5, 2),
         Pick::kind,
         2,
         {},
         Gesture::cornerTap(Corner::topRight)},
        {"tap from a corner", Gesture::cornerTap(Corner::bottomLeft), Pick::kind, 0, {}, Gesture::tap(3, 1)},
        {"the same kind again starts over", Gesture::tap(2, 3), Pick::kind, 0, {}, Gesture::tap(3, 1)},
        {"the same hold again", Gesture::hold(5), Pick::kind, 1, {}, Gesture::hold(3)},
        {"the same corner kind again",
         Gesture::cornerTap(Corner::bottomLeft),
         Pick::kind,
         2,
         {},
         Gesture::cornerTap(Corner::topRight)},
        {"count keeps the fingers", Gesture::tap(4, 2), Pick::count, 3, {}, Gesture::tap(4, 3)},
        {"fingers keep the count", Gesture::tap(4, 3), Pick::fingers, 1, {}, Gesture::tap(1, 3)},
        {"fingers of a hold", Gesture::hold(3), Pick::fingers, 5, {}, Gesture::hold(5)},
        {"fingers of a corner tap change nothing",
         Gesture::cornerTap(Corner::topLeft),
         Pick::fingers,
         2,
         {},
         Gesture::cornerTap(Corner::topLeft)},
        {"count of a hold changes nothing", Gesture::hold(2), Pick::count, 2, {}, Gesture::hold(2)},
        {"a corner", Gesture::cornerTap(Corner::topRight), Pick::corner, 0, Corner::bottomRight,
         Gesture::cornerTap(Corner::bottomRight)},
        {"fingers beyond five keep working", Gesture::tap(8, 4), Pick::fingers, 2, {}, Gesture::tap(2, 4)},
    };
    for (const auto& c : cases) {
        Gesture got;
        switch (c.pick) {
            case Pick::kind:
                // pickingKind takes only the kind, which is why kind rows never consult c.current;
                // the cast turns the int row value into an index into allKinds.
                got = GestureChoices::pickingKind(GestureChoices::allKinds[std::size_t(c.number)]);
                break;
            case Pick::fingers:
                got = GestureChoices::pickingFingers(c.current, c.number);
                break;
            case Pick::count:
                got = GestureChoices::pickingCount(c.current, c.number);
                break;
            case Pick::corner:
                got = GestureChoices::pickingCorner(c.current, c.corner);
                break;
        }
        // Streaming the row's name makes a failure show which case broke, since all rows share one
        // assertion.
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// An empty optional marks a part the kind does not have: a hold has fingers but no count or
// corner, and a corner tap has a corner but no fingers.
TEST(GestureChoicesTest, shownParts_ofEachKind) {
    EXPECT_EQ(GestureChoices::fingers(Gesture::tap(2, 3)), 2);
    EXPECT_EQ(GestureChoices::count(Gesture::tap(2, 3)), 3);
    EXPECT_EQ(GestureChoices::fingers(Gesture::hold(4)), 4);
    EXPECT_EQ(GestureChoices::count(Gesture::hold(4)), std::nullopt);
    EXPECT_EQ(GestureChoices::corner(Gesture::hold(4)), std::nullopt);
    EXPECT_EQ(GestureChoices::corner(Gesture::cornerTap(Corner::bottomLeft)), Corner::bottomLeft);
    EXPECT_EQ(GestureChoices::fingers(Gesture::cornerTap(Corner::bottomLeft)), std::nullopt);
}

}  // namespace
}  // namespace velorin
