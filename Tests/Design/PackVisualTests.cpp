/*
 * Pins down how app badges, pack tiles and the striped logo tile look and animate. Each test draws
 * them into a white Qt window and reads pixels back. A FakeApps table serves as the app lookup and
 * counts icon requests, so a test can tell when a widget asks again. Time moves only through the
 * SimPlatform member, and tests that want end states switch Motion to instant, which TearDown
 * switches back. Expected colours are derived with the same helpers the widgets use, such as
 * saturated and blended, and compared with small per-channel tolerances.
 */
#include "Platform/Sim/SimPlatform.h"
#include "QtApp.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/PackVisuals/AppBadge.h"
#include "Velorin/Design/PackVisuals/PackTile.h"
#include "Velorin/Design/PackVisuals/RetroAppleTile.h"
#include "Velorin/Design/Paint/Saturation.h"
#include "Velorin/Design/Theme.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>

namespace velorin {
namespace {

// Square image of one colour in premultiplied ARGB, 64 pixels a side unless told otherwise, used
// as a fake app icon so any pixel of it has a known colour.
QImage solid(const QColor& color, int side = 64) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A lookup over a fixed table of icons and names that counts its icon questions.
struct FakeApps {
    std::map<std::string, QImage> icons;
    std::map<std::string, std::string> names;
    int iconQuestions = 0;

    // Both callables capture this, so the FakeApps must outlive every lookup made from it, as the
    // fixture's member does. The icon callable counts every call, hits and misses alike, and the
    // name callable turns an unknown id into an empty string.
    AppLookup lookup() {
        return {[this](const std::string& id) -> std::optional<QImage> {
                    ++iconQuestions;
                    const auto it = icons.find(id);
                    if (it == icons.end()) return std::nullopt;
                    return it->second;
                },
                [this](const std::string& id) {
                    const auto it = names.find(id);
                    return it == names.end() ? std::string() : it->second;
                }};
    }
};

// The name is derived from the id, so id "p" gives "Pack p", which the accessible-name checks
// compare against.
Pack pack(std::string id, std::string symbol, std::vector<std::string> iconApps = {},
          std::optional<std::uint32_t> accent = std::nullopt) {
    Pack p;
    p.id = std::move(id);
    p.name = "Pack " + p.id;
    p.symbol = std::move(symbol);
    p.iconApps = std::move(iconApps);
    p.accent = accent;
    return p;
}

// Gives each test a 200 by 160 window whose background is filled white, so any pixel no widget
// paints reads exactly as white.
class PackVisualFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 160);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }
    // Instant motion is a global setting; resetting it here keeps one test's choice from leaking
    // into the next.
    void TearDown() override { Motion::setInstant(false); }

    QImage grab() { return window.grab().toImage(); }

    // Declared before the window, so the application object exists by the time the QWidget member
    // is built.
    QApplication& app = test::qtApp();
    sim::SimPlatform sim;
    QWidget window;
    FakeApps apps;
};

// Compares only red, green and blue within the tolerance; alpha is ignored.
void expectNear(const QColor& actual, const QColor& expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << what;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << what;
}

// --- App badges. ---

TEST_F(PackVisualFixture, aBadgeShowsTheAppsIconFillingItsFrame) {
    apps.icons["com.linear"] = solid(QColor(0x5E, 0x6A, 0xD2));
    apps.names["com.linear"] = "Linear";
    // A badge of edge 20 at (40,40) covers pixels 40 through 59, so (40,40) is its top-left corner
    // and (39,39) lies just outside it.
    auto* badge = new AppBadge(apps.lookup(), "com.linear", 20, &window);
    badge->move(40, 40);
    window.show();
    EXPECT_TRUE(badge->hasIcon());
    EXPECT_TRUE(badge->letter().isEmpty());
    EXPECT_EQ(badge->sizeHint(), QSize(20, 20));
    EXPECT_EQ(badge->accessibleName(), QStringLiteral("Linear"));
    const QImage image = grab();
    // The icon is 1.15 times the badge, so it reaches its very corners; nothing spills beyond.
    expectNear(image.pixelColor(40, 40), QColor(0x5E, 0x6A, 0xD2), 2, "corner");
    EXPECT_EQ(image.pixelColor(39, 39), QColor(Qt::white));
}

TEST_F(PackVisualFixture, withoutAnIconABadgeShowsTheNamesFirstCharacter) {
    struct Case {
        std::string name;
        QString letter;
    };
    const std::vector<Case> cases = {
        {"Claude", QStringLiteral("C")},
        {"école", QStringLiteral("é")},  // no change of case
        {"zed", QStringLiteral("z")},
        {"e\u0301clair", QStringLiteral("e\u0301")},  // a letter with its combining accent
        {"\U0001F44D\U0001F3FDok", QStringLiteral("\U0001F44D\U0001F3FD")},
        {"", QString()},  // an empty name shows an empty disc
    };
    // Each case builds a fresh badge after changing the table, so the name is read when the badge
    // is constructed.
    for (const Case& c : cases) {
        apps.names["x.app"] = c.name;
        AppBadge badge(apps.lookup(), "x.app", 24);
        EXPECT_FALSE(badge.hasIcon());
        EXPECT_EQ(badge.letter(), c.letter) << c.name;
    }
    // A lookup that knows nothing gives no icon and the empty name.
    AppBadge bare(AppLookup{}, "com.example.app", 24);
    EXPECT_FALSE(bare.hasIcon());
    EXPECT_TRUE(bare.letter().isEmpty());
}

TEST_F(PackVisualFixture, theLetteredBadgeIsADiscOfTheSecondSurface) {
    apps.names["x.app"] = "";
    // Edge 40 at (20,20) spans pixels 20 to 59, which puts the centre at (40,40), the corner pixel
    // (21,21) outside a round disc and (40,20) on the top edge.
    auto* badge = new AppBadge(apps.lookup(), "x.app", 40, &window);
    badge->move(20, 20);
    window.show();
    const QImage image = grab();
    const QColor cream = Theme::cream.resolve(Display::colorEnvironment());
    expectNear(image.pixelColor(40, 40), cream, 2, "centre");
    EXPECT_EQ(image.pixelColor(21, 21), QColor(Qt::white));  // outside the disc
    EXPECT_GE(image.pixelColor(40, 20).lightness(), 248);    // the disc is 2 points smaller than the badge

    // In the dark appearance the disc is the dark second surface.
    forceAppearance(&window, Appearance::dark);
    // The badge is repainted after the appearance is forced, so the grab shows the dark disc; the
    // expected colour keeps the current accent and changes only the appearance.
    badge->repaint();
    const ColorEnvironment dark{Appearance::dark, Display::colorEnvironment().accent};
    expectNear(grab().pixelColor(40, 40), Theme::cream.resolve(dark), 2, "dark centre");
}

TEST_F(PackVisualFixture, aBadgeLooksAgainOnlyWhenItsAppChanges) {
    apps.names["a.app"] = "Alpha";
    apps.names["b.app"] = "Beta";
    AppBadge badge(apps.lookup(), "a.app", 20);
    // Baseline taken after construction, so only later requests count: setting the same id must
    // ask nothing, while a new id asks once and updates the letter.
    const int asked = apps.iconQuestions;
    badge.setBundleID("a.app");
    EXPECT_EQ(apps.iconQuestions, asked);
    badge.setBundleID("b.app");
    EXPECT_EQ(apps.iconQuestions, asked + 1);
    EXPECT_EQ(badge.letter(), QStringLiteral("B"));
    badge.setEdge(30);
    EXPECT_EQ(badge.sizeHint(), QSize(30, 30));
}

// --- Pack tiles. ---

TEST_F(PackVisualFixture, aTileShowsTheFirstIconItsAppsHaveElseItsLogoOrSymbol) {
    apps.icons["second.app"] = solid(Qt::red);
    apps.icons["third.app"] = solid(Qt::green);
    struct Case {
        const char* name;
        Pack pack;
        PackTile::Look look;
        std::string iconApp;
    };
    // The cases cover the precedence: the first listed app that has an icon, else the striped logo
    // for the apple.logo symbol, else a symbol tile. missing.app has no icon in the table.
    const std::vector<Case> cases = {
        {"first app with an icon wins", pack("p", "terminal", {"missing.app", "second.app", "third.app"}),
         PackTile::Look::icon, "second.app"},
        {"no icon, the logo", pack("everyday-mac", "apple.logo", {"missing.app"}), PackTile::Look::retroApple, ""},
        {"no icon, a symbol", pack("q", "terminal", {"missing.app"}), PackTile::Look::symbol, ""},
        {"no apps at all", pack("r", "globe"), PackTile::Look::symbol, ""},
        {"an icon beats the logo", pack("s", "apple.logo", {"third.app"}), PackTile::Look::icon, "third.app"},
    };
    // Tiles are built active with edge 44, so a symbol child must be active too. At most one of
    // the two child tile kinds may exist, and neither for the icon look.
    for (const Case& c : cases) {
        PackTile tile(apps.lookup(), c.pack, true, 44);
        EXPECT_EQ(tile.look(), c.look) << c.name;
        EXPECT_EQ(tile.iconApp(), c.iconApp) << c.name;
        EXPECT_EQ(tile.findChild<RetroAppleTile*>() != nullptr, c.look == PackTile::Look::retroApple) << c.name;
        auto* symbol = tile.findChild<SymbolTile*>();
        EXPECT_EQ(symbol != nullptr, c.look == PackTile::Look::symbol) << c.name;
        if (symbol) {
            EXPECT_EQ(symbol->symbol(), c.pack.symbol) << c.name;
            EXPECT_TRUE(symbol->isActive()) << c.name;
        }
        EXPECT_EQ(tile.sizeHint(), QSize(44, 44)) << c.name;
        EXPECT_EQ(tile.accessibleName(), QString::fromStdString(c.pack.name)) << c.name;
    }
}

TEST_F(PackVisualFixture, aTileChangesItsLookWithItsPackAndAsksForIconsOnlyWhenItsAppsChange) {
    apps.icons["icon.app"] = solid(Qt::red);
    PackTile tile(apps.lookup(), pack("p", "apple.logo", {"none.app"}), false, 44);
    EXPECT_EQ(tile.look(), PackTile::Look::retroApple);
    // Requests count from here on: renaming keeps the same apps and must ask nothing, while
    // changing iconApps must ask again.
    const int asked = apps.iconQuestions;

    Pack renamed = pack("p", "apple.logo", {"none.app"});
    renamed.name = "Renamed";
    tile.setPack(renamed);
    EXPECT_EQ(apps.iconQuestions, asked);
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Renamed"));

    Pack symbolic = renamed;
    symbolic.symbol = "terminal";
    // Changing only the symbol swaps the look, and the logo child must no longer be among the
    // tile's children.
    tile.setPack(symbolic);
    EXPECT_EQ(tile.look(), PackTile::Look::symbol);
    EXPECT_EQ(tile.findChild<RetroAppleTile*>(), nullptr);

    Pack withIcon = symbolic;
    withIcon.iconApps = {"icon.app"};
    tile.setPack(withIcon);
    EXPECT_GT(apps.iconQuestions, asked);
    EXPECT_EQ(tile.look(), PackTile::Look::icon);
    EXPECT_EQ(tile.findChild<SymbolTile*>(), nullptr);
}

TEST_F(PackVisualFixture, activeChangesBlendWithTheWobbleSpringAndReachTheChildTiles) {
    // The tile starts inactive, so its logo child starts at an active amount of 0.
    auto* tile = new PackTile(apps.lookup(), pack("everyday-mac", "apple.logo"), false, 44, &window);
    window.show();
    tile->setActive(true);
    auto* retro = tile->findChild<RetroAppleTile*>();
    ASSERT_NE(retro, nullptr);
    EXPECT_TRUE(retro->isActive());
    // Right after setActive(true) the amount has not moved, because time passes only through
    // sim.advance.
    EXPECT_NEAR(retro->activeAmount(), 0, 1e-9);
    sim.advance(0.1);
    EXPECT_GT(retro->activeAmount(), 0);
    EXPECT_LT(retro->activeAmount(), 1);
    // The wobble spring swings past before it settles.
    double highest = 0;
    // Sixty steps of 1/60 s sample the second after the first 0.1 s and record the peak, showing
    // that the spring goes past 1.
    for (int i = 0; i < 60; ++i) {
        sim.advance(1.0 / 60);
        highest = std::max(highest, retro->activeAmount());
    }
    EXPECT_GT(highest, 1);
    sim.advance(3);
    EXPECT_NEAR(retro->activeAmount(), 1, 1e-3);

    // In instant mode the change lands within the same call, on the tile and on its logo child.
    Motion::setInstant(true);
    tile->setActive(false);
    EXPECT_EQ(retro->activeAmount(), 0);
    EXPECT_EQ(tile->activeAmount(), 0);
}

TEST_F(PackVisualFixture, anIdleIconIsMutedAndAnActiveOneGlowsInThePacksAccent) {
    Motion::setInstant(true);
    apps.icons["red.app"] = solid(QColor(220, 40, 40));
    // Edge 40 at (80,40) spans columns 80 to 119 and rows 40 to 79, so (100,60) is the tile's
    // centre and (100,90) lies 10 pixels below it.
    auto* tile = new PackTile(apps.lookup(), pack("p", "terminal", {"red.app"}, 0x1DB954), false, 40, &window);
    tile->move(80, 40);
    window.show();

    QImage image = grab();
    // Idle: saturation 0.75 at opacity 0.9 over the white window.
    const Rgba muted = saturated(Rgba::from(QColor(220, 40, 40)), PackTile::idleSaturation);
    // The idle icon colour is first desaturated to idleSaturation and then blended at 0.9 opacity
    // over white.
    const QColor idle = blended(Rgba{1, 1, 1, 1}, 0.9, muted).toQColor();
    expectNear(image.pixelColor(100, 60), idle, 3, "idle icon");
    EXPECT_EQ(image.pixelColor(100, 90), QColor(Qt::white));  // no glow below it

    tile->setActive(true);
    image = grab();
    // While active, the icon is drawn at its full colour, with no muting.
    expectNear(image.pixelColor(100, 60), QColor(220, 40, 40), 2, "active icon");
    // The icon reaches 2 points beyond the tile on each side (1.1 times its edge), on the overlay.
    expectNear(image.pixelColor(79, 60), QColor(220, 40, 40), 2, "icon beyond the tile");
    // Below it, the glow in the pack's own accent (green).
    const QColor glow = image.pixelColor(100, 86);
    EXPECT_LT(glow.red(), 250);
    EXPECT_GT(glow.green(), glow.red());
}

TEST_F(PackVisualFixture, aSymbolTileOfAPackGlowsInItsAccentWhileActive) {
    Motion::setInstant(true);
    // No accent is passed to pack() here, yet the glow checked below must lean red over blue.
    auto* tile = new PackTile(apps.lookup(), pack("claude", "sparkles"), true, 40, &window);
    tile->move(80, 40);
    window.show();
    // Claude's brand colour, 0xD97757, glows below the tile.
    const QColor glow = grab().pixelColor(100, 85);
    EXPECT_LT(glow.blue(), 250);
    EXPECT_GT(glow.red(), glow.blue());

    tile->setActive(false);
    // When inactive, the same pixel below the tile must be exactly the window's white.
    EXPECT_EQ(grab().pixelColor(100, 85), QColor(Qt::white));
}

TEST_F(PackVisualFixture, iconsScaleWithHighQualityFilteringAtTwiceTheDensity) {
    Motion::setInstant(true);
    // A checkerboard of 2-pixel squares in a 128-pixel icon: scaled once to the
    // tile's device pixels, it averages out to an even grey.
    QImage checks(128, 128, QImage::Format_ARGB32_Premultiplied);
    // (x/2 + y/2) % 2 flips every two pixels in both directions, so black and white each fill half
    // the icon and should average to mid grey.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) checks.setPixel(x, y, ((x / 2 + y / 2) % 2) ? 0xFF000000 : 0xFFFFFFFF);
    apps.icons["checks.app"] = checks;
    auto* tile = new PackTile(apps.lookup(), pack("p", "terminal", {"checks.app"}), true, 40, &window);
    tile->move(80, 40);
    window.show();

    // Rendering at device pixel ratio 2 into a 400 by 320 image makes device pixel (200,120) the
    // logical point (100,60), the tile's centre.
    QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    window.render(&image);
    // 44 logical points of icon cover 88 device pixels: high-quality filtering, no aliasing.
    const QColor middle = image.pixelColor(200, 120);
    // Mid grey within 20 shows the squares were averaged, and near-equal red and green show there
    // is no colour fringe.
    EXPECT_NEAR(middle.red(), 128, 20);
    EXPECT_NEAR(middle.green(), middle.red(), 2);
}

// --- The striped logo tile. ---

// The colour in the middle of the longest coloured run on row `y` (the logo's
// edges are blended with the white around them).
std::optional<QColor> stripeOnRow(const QImage& image, int y, int left, int right) {
    // Scans columns from left to right inclusive and treats a pixel as coloured when its HSV
    // saturation and value both exceed 60 on the 0 to 255 scale. Column right is read as white, so
    // a run still open at the edge closes there. The first of equally long runs wins, and runs
    // under 3 pixels give nothing. Example: coloured columns 60 to 69 close at x = 70 with length
    // 10, and column 65 is returned.
    int bestStart = -1, bestLength = 0, start = -1;
    for (int x = left; x <= right; ++x) {
        const QColor c = x < right ? image.pixelColor(x, y) : QColor(Qt::white);
        const bool coloured = c.hsvSaturation() > 60 && c.value() > 60;
        if (coloured && start < 0) start = x;
        if (!coloured && start >= 0) {
            if (x - start > bestLength) {
                bestLength = x - start;
                bestStart = start;
            }
            start = -1;
        }
    }
    if (bestLength < 3) return std::nullopt;
    return image.pixelColor(bestStart + bestLength / 2, y);
}

TEST_F(PackVisualFixture, theLogoTileStripesItsLogoTopToBottomOnWhite) {
    Motion::setInstant(true);
    forceAppearance(&window, Appearance::dark);  // the tile stays white in the dark
    // An active logo tile of edge 96 at (50,30) spans columns 50 to 145, so the scans pass left 50
    // and right 146, one past its last column.
    auto* tile = new RetroAppleTile(true, 96, &window);
    tile->move(50, 30);
    window.show();
    const QImage image = grab();
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::white));  // inside the square, outside the logo

    // Rows through the middle of the six bands of the logo's frame (0.68 of the edge, centred).
    const double top = 30 + 96 * (1 - RetroAppleTile::logoHeightShare) / 2;
    // The logo frame is centred vertically, with (1 - logoHeightShare)/2 of the edge above it, and
    // is cut into six equal bands. Each scan row sits in the middle of a band, at i + 0.5.
    const double band = 96 * RetroAppleTile::logoHeightShare / 6;
    int found = 0;
    for (int i = 0; i < 6; ++i) {
        const int y = int(top + band * (i + 0.5));
        const auto colour = stripeOnRow(image, y, 50, 146);
        if (!colour) continue;  // the logo may not reach this band's row
        ++found;
        expectNear(*colour, RetroAppleTile::stripes[std::size_t(i)].toQColor(), 12, "band");
    }
    // At least four of the six rows must hit the logo and match their stripe within 12 per
    // channel.
    EXPECT_GE(found, 4);
}

TEST_F(PackVisualFixture, anIdleLogoTileIsMutedAndCastsNoGlow) {
    Motion::setInstant(true);
    auto* tile = new RetroAppleTile(false, 96, &window);
    tile->move(50, 20);
    window.show();
    QImage image = grab();
    // The middle of band 3, 3.5 bands below the logo's top, compared with stripes[3].
    const int y =
        int(20 + 96 * (1 - RetroAppleTile::logoHeightShare) / 2 + 96 * RetroAppleTile::logoHeightShare * 3.5 / 6);
    const auto idle = stripeOnRow(image, y, 50, 146);  // the red band
    ASSERT_TRUE(idle.has_value());
    expectNear(*idle, saturated(RetroAppleTile::stripes[3], RetroAppleTile::idleSaturation).toQColor(), 12, "idle");
    // The tile spans rows 20 to 115, so row 120 is clear of it.
    EXPECT_EQ(image.pixelColor(98, 120), QColor(Qt::white));  // below the tile

    // Activating in instant mode restores the full stripe colour and adds a glow below, which is
    // checked only as bluer than red.
    tile->setActive(true);
    image = grab();
    expectNear(*stripeOnRow(image, y, 50, 146), RetroAppleTile::stripes[3].toQColor(), 12, "active");
    const QColor glow = image.pixelColor(98, 120);  // blue glow below
    EXPECT_LT(glow.red(), 252);
    EXPECT_GT(glow.blue(), glow.red());
}

}  // namespace
}  // namespace velorin
