/*
 * Checks how the shell names apps and finds their icons. AppInfo::name tries a built-in table,
 * then the installed app's display name, then the identifier itself. AppInfo::icon reads the
 * installed icon on every call, while AppIcons keeps each answer, absences included, until forget
 * is called. The simulated workspace records every location query per identifier, which tells
 * cached lookups from fresh ones. The last test builds a PackTile to see which look a pack's tile
 * takes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "Config/Pack.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/App/AppIcons.h"
#include "Velorin/App/AppInfo.h"
#include "Velorin/App/AppLookups.h"
#include "Velorin/Design/PackVisuals/PackTile.h"

#include <filesystem>

namespace velorin {
namespace {

// The icon caches live for the whole process: every test asks about
// identifiers of its own.
class AppNamesAndIcons : public ::testing::Test {
protected:
    // One colour fills the image, so pixel (0, 0) tells which source an icon came from.
    static QImage image(QColor color) {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(color);
        return img;
    }
    // Saves the PNG in the temporary directory, which lives as long as the fixture, and returns
    // its path for the simulated workspace or bundle.
    std::string pngFile(const QString& name, QColor color) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image(color).save(path, "PNG"));
        return path.toStdString();
    }
    // Encodes the same image in memory, for icons the workspace hands over as bytes instead of a
    // path.
    static std::vector<std::uint8_t> pngData(QColor color) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image(color).save(&buffer, "PNG");
        return {bytes.begin(), bytes.end()};
    }
    // Counts location queries for one identifier. Because the caches outlast tests, each test uses
    // identifiers of its own.
    std::size_t queriesFor(const std::string& bundleID) const {
        const auto all = sim.workspace().locationQueries();
        return std::size_t(std::count(all.begin(), all.end(), bundleID));
    }

    sim::SimPlatform sim;
    QTemporaryDir dir;
};

TEST_F(AppNamesAndIcons, names_comeFromTheTableThenTheAppThenTheIdentifier) {
    sim.workspace().installApp("com.google.Chrome", "/opt/google/chrome.desktop");
    sim.fileManager().setDisplayName("/opt/google/chrome.desktop", "Google Chrome.app");
    sim.workspace().installApp("org.example.Tools", "/apps/tools.desktop");
    sim.fileManager().setDisplayName("/apps/tools.desktop", "My.app Tools.app");
    sim.workspace().installApp("org.example.Plain", "/apps/plain.desktop");

    // Table names win even when the app is installed under another name. An installed display name
    // loses every ".app". An app with no display name gives its file's name. Otherwise the last
    // non-empty piece after a dot is used, and the identifier itself when no piece is left, even
    // an empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"com.google.Chrome", "Chrome"},  // known, installed under another name
        {"com.apple.Safari", "Safari"},   // known, not installed
        {"com.openai.chat", "ChatGPT"},
        {"org.example.Tools", "My Tools"},       // every ".app" removed
        {"org.example.Plain", "plain.desktop"},  // the file manager's own name
        {"com.example.Writer", "Writer"},        // last piece
        {"com.example.Writer.", "Writer"},       // empty pieces dropped
        {"nodots", "nodots"},
        {"...", "..."},  // no piece left: the identifier
        {"", ""},
    };
    for (const auto& [bundleID, name] : cases) EXPECT_EQ(AppInfo::name(bundleID), name) << bundleID;
}

TEST_F(AppNamesAndIcons, knownNames_holdEveryRow) {
    // Pins both tables' row counts, so adding or removing a row means updating these numbers.
    EXPECT_EQ(AppInfo::knownNames().size(), 49u);
    EXPECT_EQ(AppInfo::knownNames().at("com.todesktop.230313mzl4w4u92"), "Cursor");
    EXPECT_EQ(AppIcons::bundledFiles().size(), 14u);
    EXPECT_EQ(AppIcons::bundledFiles().at("com.blackmagic-design.DaVinciResolve"), "davinci");
}

TEST_F(AppNamesAndIcons, installedAppIcon_isReadFromFileOrDataEveryTime) {
    sim.workspace().installApp("test.icon.file", "/apps/file.desktop");
    sim.workspace().setIcon("/apps/file.desktop", Icon{pngFile("file.png", Qt::red), {}});
    sim.workspace().installApp("test.icon.data", "/apps/data.desktop");
    sim.workspace().setIcon("/apps/data.desktop", Icon{{}, pngData(Qt::blue)});
    sim.workspace().installApp("test.icon.broken", "/apps/broken.desktop");
    // Three bytes that decode as no image, so icon must return nothing.
    sim.workspace().setIcon("/apps/broken.desktop", Icon{{}, {1, 2, 3}});

    const auto fromFile = AppInfo::icon("test.icon.file");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->pixelColor(0, 0), QColor(Qt::red));
    const auto fromData = AppInfo::icon("test.icon.data");
    ASSERT_TRUE(fromData);
    EXPECT_EQ(fromData->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(AppInfo::icon("test.icon.broken"));
    EXPECT_FALSE(AppInfo::icon("test.icon.absent"));

    AppInfo::icon("test.icon.file");
    // Two calls made two location queries, so AppInfo::icon keeps nothing between calls.
    EXPECT_EQ(queriesFor("test.icon.file"), 2u);  // not cached
}

TEST_F(AppNamesAndIcons, appIcons_preferTheInstalledAppThenTheBundledImage) {
    sim.bundle().addResource("linear", "png", "PackIcons", pngFile("linear.png", Qt::green));
    sim.bundle().addResource("figma", "png", "PackIcons", pngFile("figma.png", Qt::green));
    sim.workspace().installApp("com.figma.Desktop", "/apps/figma.desktop");
    sim.workspace().setIcon("/apps/figma.desktop", Icon{pngFile("installed.png", Qt::yellow), {}});

    // "com.linear" is not installed, so its icon is the bundled green "linear" resource. Figma's
    // installed yellow icon beats its bundled green one.
    const auto linear = AppIcons::icon("com.linear");
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->pixelColor(0, 0), QColor(Qt::green));
    const auto figma = AppIcons::icon("com.figma.Desktop");
    ASSERT_TRUE(figma);
    EXPECT_EQ(figma->pixelColor(0, 0), QColor(Qt::yellow));
    // A bundled row whose image is not among the resources.
    EXPECT_FALSE(AppIcons::icon("com.apple.logic10"));
}

TEST_F(AppNamesAndIcons, appIcons_keepEveryAnswerIncludingNone) {
    EXPECT_FALSE(AppIcons::icon("test.cache.none"));
    EXPECT_FALSE(AppIcons::icon("test.cache.none"));
    // The second call was answered from the cache, so only one query was made.
    EXPECT_EQ(queriesFor("test.cache.none"), 1u);

    sim.workspace().installApp("test.cache.none", "/apps/late.desktop");
    sim.workspace().setIcon("/apps/late.desktop", Icon{pngFile("late.png", Qt::red), {}});
    // Installing the app afterwards changes nothing, because the cached absence is reused.
    EXPECT_FALSE(AppIcons::icon("test.cache.none"));  // the first answer stays
}

TEST_F(AppNamesAndIcons, isInstalled_keepsItsFirstAnswer) {
    EXPECT_FALSE(AppIcons::isInstalled("test.installed.late"));
    sim.workspace().installApp("test.installed.late", "/apps/late.desktop");
    EXPECT_FALSE(AppIcons::isInstalled("test.installed.late"));
    EXPECT_EQ(queriesFor("test.installed.late"), 1u);

    sim.workspace().installApp("test.installed.early", "/apps/early.desktop");
    EXPECT_TRUE(AppIcons::isInstalled("test.installed.early"));
    sim.workspace().uninstallApp("test.installed.early");
    // A true answer also stays after the app is uninstalled.
    EXPECT_TRUE(AppIcons::isInstalled("test.installed.early"));
}

// The icons the program keeps for packs whose apps are not installed, as the
// build puts them beside the program.
std::string shippedIcon(const std::string& file) {
    // Resolves the running executable through /proc/self/exe, so the Resources folder is found
    // beside the test binary.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources" / "PackIcons" / (file + ".png"))
        .string();
}

TEST_F(AppNamesAndIcons, shippedIcons_oneForEveryRowWithAMarginRoundTheArtwork) {
    for (const auto& [bundleID, file] : AppIcons::bundledFiles()) {
        QImage icon;
        ASSERT_TRUE(icon.load(QString::fromStdString(shippedIcon(file)))) << file;
        EXPECT_EQ(icon.width(), icon.height()) << file;
        EXPECT_GE(icon.width(), 128) << file;  // sharp on a tile of 48 points at twice the pixels
        // Tiles draw icons larger than themselves for the margin icons keep.
        EXPECT_EQ(icon.pixelColor(icon.width() / 16, icon.height() / 2).alpha(), 0) << file;
        // On a 128-pixel icon the checks are (8, 64), which must be fully transparent, and (64,
        // 106), which must be fully opaque.
        EXPECT_EQ(icon.pixelColor(icon.width() / 2, icon.height() / 2 + icon.height() / 3).alpha(), 255) << file;
    }
}

// What a pack's tile shows, through the shell's lookup: the installed app's
// icon, else the icon kept with the program, else the pack's symbol.
TEST_F(AppNamesAndIcons, packTile_showsTheInstalledIconThenTheShippedOneThenTheSymbol) {
    testing::qtApp();
    enum class Shows { installedIcon, shippedIcon, symbol };
    struct Case {
        const char* app;
        bool installed;
        bool iconFound;  // the icon its desktop entry names is in the icon theme
        Shows shows;
    };
    // With a usable installed icon, either app shows it. Without one, com.linear falls back to its
    // shipped image and Safari, which has none, falls back to the symbol. An installed app whose
    // icon file is missing counts as uninstalled.
    const Case cases[] = {
        {"com.linear", true, true, Shows::installedIcon},  {"com.linear", false, false, Shows::shippedIcon},
        {"com.linear", true, false, Shows::shippedIcon},   {"com.apple.Safari", true, true, Shows::installedIcon},
        {"com.apple.Safari", false, false, Shows::symbol}, {"com.apple.Safari", true, false, Shows::symbol},
    };
    for (const auto& [bundleID, file] : AppIcons::bundledFiles()) {
        // Registers every shipped file as a bundle resource, so AppIcons finds it by name.
        sim.bundle().addResource(file, "png", "PackIcons", shippedIcon(file));
    }
    const std::string installedPath = pngFile("installed.png", Qt::yellow);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + (c.installed ? " installed" : "") + (c.iconFound ? " with its icon" : ""));
        // Clears the caches between cases. Without this, the first answer for an app would be
        // reused by every later case for the same app.
        AppIcons::forget();
        // Uninstalls first, so a case with installed false starts with nothing installed.
        sim.workspace().uninstallApp(c.app);
        if (c.installed) {
            sim.workspace().installApp(c.app, "/usr/share/applications/app.desktop");
            sim.workspace().setIcon("/usr/share/applications/app.desktop",
                                    c.iconFound ? Icon{installedPath, {}} : Icon{"/nonexistent.png", {}});
        }
        Pack pack;
        pack.id = "pack";
        pack.symbol = "safari";
        pack.apps = pack.iconApps = {c.app};
        // The tile is built through the shell's appLookup, so its look follows the same AppIcons
        // answer checked below.
        const PackTile tile(appLookup(), pack, false, 44);
        const auto icon = AppIcons::icon(c.app);
        switch (c.shows) {
            case Shows::installedIcon:
                ASSERT_TRUE(icon);
                EXPECT_EQ(icon->pixelColor(0, 0), QColor(Qt::yellow));
                EXPECT_EQ(tile.look(), PackTile::Look::icon);
                break;
            case Shows::shippedIcon:
                ASSERT_TRUE(icon);
                // Converts both images to one format before comparing pixels, since the two loads
                // need not share a pixel format.
                EXPECT_EQ(icon->convertToFormat(QImage::Format_ARGB32),
                          QImage(QString::fromStdString(shippedIcon(AppIcons::bundledFiles().at(c.app))))
                              .convertToFormat(QImage::Format_ARGB32));
                EXPECT_EQ(tile.look(), PackTile::Look::icon);
                break;
            case Shows::symbol:
                EXPECT_FALSE(icon);
                EXPECT_EQ(tile.look(), PackTile::Look::symbol);
                break;
        }
        // A tile showing the symbol names no icon app.
        EXPECT_EQ(tile.iconApp(), c.shows == Shows::symbol ? "" : c.app);
    }
    // Clears the caches so later tests start without these answers.
    AppIcons::forget();
}

}  // namespace
}  // namespace velorin
