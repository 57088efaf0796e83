/*
 * Tests ConfigStore loading and saving the configuration file inside a fresh temporary root per
 * test, with the clock fixed by the fixture. Load returns the starter when the document will not
 * decode and moves those bytes aside under a time-stamped name. A file it cannot read, or a folder
 * in the file's place, is left for save to move aside. Save refuses non-finite numbers and invalid
 * UTF-8 without touching the old file, makes the folder first, keeps the old file's permissions
 * and leaves no temporary file on failure.
 */
#include "Config/ConfigStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "../Support/ScopedEnv.h"
#include "Config/ConfigFiles.h"
#include "ConfigTestSupport.h"

using namespace velorin;
namespace fs = std::filesystem;

namespace {

// Fixed clock value that the fixture's stores read; aside names embed it, as in
// config.corrupt-1700000000.json for the first attempt.
constexpr std::int64_t kNow = 1700000000;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates any missing parent folders first. The temporary stream closes at the end of the
// statement, so the bytes are on disk before the next line runs.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Names in a folder, sorted.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

const AppConfig& edited() {
    static const AppConfig c = [] {
        AppConfig c = AppConfig::starter();
        c.bindings = {fixtures::binding(Gesture::tap(3, 2), fixtures::press(8), {"com.apple.Safari"})};
        c.setPack("safari", true);
        c.recognizer.maxTravel = 0.04f;
        return c;
    }();
    return c;
}

class ConfigStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place and creates the directory, so each test gets its own
        // root; folder and file are only paths and do not exist yet.
        std::string pattern = (fs::temp_directory_path() / "velorin-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "Velorin";
        file = folder / "config.json";
    }
    void TearDown() override {
        std::error_code ec;
        // Restores the owner's rights on the folder so remove_all can delete inside it; the
        // error_code overloads keep teardown from throwing when the folder is missing.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    ConfigStore store() {
        // The lambda captures this and reads now on every call, so raising now later changes the
        // time seen by a store that already exists.
        return ConfigStore(file, [this] { return now; });
    }
    // Aside name for the current now: attempt 0 has no suffix and attempt n adds -n, as the
    // expected file names below show.
    fs::path aside(int attempt = 0) const { return configfiles::asideName(file, now, attempt); }

    fs::path root, folder, file;
    std::int64_t now = kNow;
};

}  // namespace

TEST_F(ConfigStoreFixture, missingFolderLoadsTheStarterAndCreatesNothingUntilSaved) {
    ConfigStore s = store();
    // With no folder, load returns the starter and creates nothing; the first save makes both the
    // folder and the file.
    EXPECT_EQ(s.load(), AppConfig::starter());
    EXPECT_FALSE(fs::exists(folder));
    s.save(edited());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(entries(folder), std::set<std::string>{"config.json"});  // no temporary file left
    EXPECT_EQ(store().load(), edited());
}

TEST_F(ConfigStoreFixture, savedFileIsPrettyWithSortedKeys) {
    store().save(edited());
    const std::string text = readText(file);
    std::vector<std::size_t> at;
    for (const char* key : {"\"bindings\"", "\"customPacks\"", "\"enabledPacks\"", "\"isEnabled\"", "\"packOverrides\"",
                            "\"recognizer\"", "\"version\""}) {
        // Each top-level key is searched after a newline and a two-space indent, which proves
        // pretty printing; the positions must then come out in sorted order.
        at.push_back(text.find(std::string("\n  ") + key));
        EXPECT_NE(at.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_NE(text.find("\"maxTravel\": 0.04"), std::string::npos);  // a float keeps its short text
}

TEST_F(ConfigStoreFixture, documentsThatDoNotDecodeAreMovedAsideAndTheStarterUsed) {
    // A JSON null, empty text, a wrong value type, a truncated document and raw bytes that do not
    // parse.
    const char* const bad[] = {"null", "", "{\"isEnabled\": \"no\"}", "{\"bindings\": [", "\xff\xfe"};
    for (const char* text : bad) {
        writeText(file, text);
        EXPECT_EQ(store().load(), AppConfig::starter()) << text;
        EXPECT_FALSE(fs::exists(file)) << text;
        EXPECT_EQ(readText(aside()), text);
        // Removing the backup frees attempt 0 again, so every pass expects its copy at aside().
        fs::remove(aside());
    }
    EXPECT_EQ(aside().filename(), "config.corrupt-1700000000.json");
}

TEST_F(ConfigStoreFixture, emptyObjectIsAValidDocument) {
    writeText(file, "{}");
    // An empty object decodes, so it is not moved aside.
    EXPECT_EQ(store().load(), AppConfig::decode("{}"));
    EXPECT_EQ(entries(folder), std::set<std::string>{"config.json"});
}

TEST_F(ConfigStoreFixture, loadingWritesNothing) {
    writeText(file, R"({"enabledPacks": ["browser"], "version": 4, "recognizer": {"holdDuration": 1.5}})");
    const std::string before = readText(file);
    const AppConfig c = store().load();
    // The retired browser id is expanded to its successors in memory while the file's bytes stay
    // as they were.
    EXPECT_EQ(c.enabledPacks, (std::vector<std::string>{"chrome", "safari", "dia", "arc", "brave"}));
    EXPECT_EQ(readText(file), before);
}

TEST_F(ConfigStoreFixture, movingAsideNeverReplacesAnEarlierBackup) {
    writeText(aside(0), "first backup");
    writeText(aside(1), "second backup");
    writeText(file, "not json");
    // Attempts 0 and 1 are taken, so the broken file goes to attempt 2 and both earlier backups
    // keep their bytes.
    EXPECT_EQ(store().load(), AppConfig::starter());
    EXPECT_EQ(readText(aside(0)), "first backup");
    EXPECT_EQ(readText(aside(1)), "second backup");
    EXPECT_EQ(readText(aside(2)), "not json");
    EXPECT_EQ(aside(2).filename(), "config.corrupt-1700000000-2.json");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ConfigStoreFixture, twoFailuresInOneSecondKeepBothFiles) {
    for (const char* text : {"one", "two"}) {
        writeText(file, text);
        // Both loads happen in the same second, so the second failure takes attempt 1.
        store().load();
    }
    EXPECT_EQ(readText(aside(0)), "one");
    EXPECT_EQ(readText(aside(1)), "two");
}

TEST_F(ConfigStoreFixture, corruptFileThatCannotBeMovedAsideIsNeverOverwritten) {
    // Takes every aside name this second allows, so load cannot move the broken file and leaves it
    // in place.
    for (int i = 0; i < configfiles::maxAsideAttempts; ++i) writeText(aside(i), "taken");
    writeText(file, "precious but broken");
    ConfigStore s = store();
    EXPECT_EQ(s.load(), AppConfig::starter());
    EXPECT_EQ(readText(file), "precious but broken");

    // Every name of this second is taken, so there is nowhere to keep it: the save refuses.
    EXPECT_THROW(s.save(edited()), ConfigStoreError);
    EXPECT_EQ(readText(file), "precious but broken");
    EXPECT_EQ(entries(folder).size(), static_cast<std::size_t>(configfiles::maxAsideAttempts) + 1);

    // A second later there is a free name: the old bytes move there, then the new file is written.
    now += 1;
    s.save(edited());
    EXPECT_EQ(readText(aside(0)), "precious but broken");
    EXPECT_EQ(store().load(), edited());
}

TEST_F(ConfigStoreFixture, folderInTheFilesPlaceIsKeptAsideBySave) {
    // A folder with content sits where the file goes. Load only returns the starter; it is save
    // that moves the whole folder aside.
    fs::create_directories(file);
    writeText(file / "notes.txt", "mine");
    ConfigStore s = store();
    EXPECT_EQ(s.load(), AppConfig::starter());
    EXPECT_TRUE(fs::is_directory(file));  // loading moves nothing

    s.save(edited());
    EXPECT_EQ(readText(aside() / "notes.txt"), "mine");
    EXPECT_EQ(store().load(), edited());
    // The new file takes the permissions of a new file, not those of the folder it replaced.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
}

TEST_F(ConfigStoreFixture, unreadableFileIsKeptAsideBySave) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
    writeText(file, R"({"isEnabled": false})");
    // With no permissions the read fails, load falls back to the starter, and save then moves the
    // unreadable file aside.
    fs::permissions(file, fs::perms::none);
    ConfigStore s = store();
    EXPECT_EQ(s.load(), AppConfig::starter());
    s.save(edited());
    // The aside copy keeps the empty permissions, so it is made owner-readable before reading.
    fs::permissions(aside(), fs::perms::owner_read);
    EXPECT_EQ(readText(aside()), R"({"isEnabled": false})");
}

TEST_F(ConfigStoreFixture, fileReplacedSinceLoadingIsSimplyOverwritten) {
    // Load saw a folder here, but a good file replaces it before save; save then overwrites that
    // file and makes no backup.
    fs::create_directories(file);
    ConfigStore s = store();
    s.load();
    // Someone puts a good file there meanwhile (made while the folder still exists, so it is another file).
    writeText(root / "replacement.json", R"({"isEnabled": false})");
    fs::remove(file);
    fs::rename(root / "replacement.json", file);
    s.save(edited());
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_EQ(store().load(), edited());
}

TEST_F(ConfigStoreFixture, goodFileIsReplacedWithoutABackup) {
    ConfigStore s = store();
    s.save(AppConfig::starter());
    EXPECT_EQ(s.load(), AppConfig::starter());
    s.save(edited());
    EXPECT_EQ(entries(folder), std::set<std::string>{"config.json"});
    EXPECT_EQ(s.load(), edited());
}

TEST_F(ConfigStoreFixture, pathThroughAFileFailsToSaveAndKeepsTheFile) {
    writeText(folder.parent_path() / "Velorin", "a file, not a folder");
    fs::remove_all(folder);
    std::ofstream(folder) << "a file, not a folder";
    ConfigStore s = store();
    EXPECT_EQ(s.load(), AppConfig::starter());
    // The folder path is a regular file, so the folder cannot be made: save throws and that file
    // keeps its bytes.
    EXPECT_THROW(s.save(edited()), ConfigStoreError);
    EXPECT_EQ(readText(folder), "a file, not a folder");
}

TEST_F(ConfigStoreFixture, numbersThatAreNotFiniteAreRefusedAndNothingIsWritten) {
    ConfigStore s = store();
    s.save(AppConfig::starter());
    const std::string before = readText(file);
    AppConfig bad = edited();
    // The NaN is refused before anything is written: the old file is unchanged and no temporary is
    // left.
    bad.recognizer.multiTapInterval = NAN;
    try {
        s.save(bad);
        FAIL() << "saved a NaN";
    } catch (const ConfigStoreError& e) {
        EXPECT_NE(e.description().find("not finite"), std::string::npos) << e.description();
    }
    EXPECT_EQ(readText(file), before);
    EXPECT_EQ(entries(folder), std::set<std::string>{"config.json"});
}

TEST_F(ConfigStoreFixture, textThatIsNotUtf8IsRefusedAndNothingIsWritten) {
    ConfigStore s = store();
    s.save(AppConfig::starter());
    const std::string before = readText(file);
    AppConfig bad = edited();
    bad.bindings[0].title = "caf\xe9";  // Latin-1, not UTF-8
    EXPECT_THROW(s.save(bad), ConfigStoreError);
    EXPECT_EQ(readText(file), before);
    EXPECT_EQ(entries(folder), std::set<std::string>{"config.json"});
}

TEST_F(ConfigStoreFixture, folderIsMadeBeforeTheDocumentIsWritten) {
    // When both the folder and the document fail, the folder's error is the one reported.
    std::ofstream(root / "Velorin") << "a file, not a folder";
    AppConfig bad = edited();
    // The document fails too, so the error reported must come from the folder step.
    bad.recognizer.holdDuration = NAN;
    try {
        store().save(bad);
        FAIL() << "saved through a file";
    } catch (const ConfigStoreError& e) {
        EXPECT_NE(e.description().find("Couldn't create the folder"), std::string::npos) << e.description();
    }

    // A missing folder is made even when the document then cannot be written.
    fs::remove(root / "Velorin");
    EXPECT_THROW(store().save(bad), ConfigStoreError);
    EXPECT_TRUE(fs::is_directory(folder));
    // The folder now exists but is empty, because the document check fails before any file is
    // created.
    EXPECT_TRUE(entries(folder).empty());
}

TEST_F(ConfigStoreFixture, failedReplaceLeavesNoTemporaryFile) {
    ConfigStore s = store();
    s.load();                                 // nothing there yet
    fs::create_directories(file / "inside");  // appears after loading, so it is not known to the store
    // Replacing a folder that holds a subfolder fails; the folder survives and no temporary file
    // is left beside it.
    EXPECT_THROW(s.save(edited()), ConfigStoreError);
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(entries(folder), std::set<std::string>{"config.json"});
}

TEST_F(ConfigStoreFixture, saveKeepsTheFilesPermissions) {
    ConfigStore s = store();
    s.save(AppConfig::starter());
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
    fs::permissions(file, fs::perms(0600));
    s.save(edited());
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    fs::permissions(file, fs::perms(0640));
    s.save(edited());
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    // Its owner can always read and write the new file, whatever the old one allowed.
    for (const auto old : {fs::perms::none, fs::perms(0444), fs::perms(0040)}) {
        fs::permissions(file, old);
        s.save(edited());
        // Owner read and write are added to the old mode: none gives 0600, 0444 gives 0644 and
        // 0040 gives 0640.
        EXPECT_EQ(fs::status(file).permissions(), old | fs::perms(0600));
    }
}

TEST_F(ConfigStoreFixture, keepCopyNeverReplacesAnything) {
    fs::create_directories(folder);
    writeText(aside(0), "older");
    // keepCopy writes the bytes under the first free aside name for now. aside(0) is taken, so it
    // returns aside(1) and leaves the older copy alone.
    const auto kept = configfiles::keepCopy(file, "bytes", now);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, aside(1));
    EXPECT_EQ(readText(aside(0)), "older");
    EXPECT_EQ(readText(aside(1)), "bytes");
}

using ::velorin::testing::ScopedEnv;

TEST(ConfigStoreLocation, standardPathFollowsTheConfigurationHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_CONFIG_HOME counts only when it is set, non-empty and absolute; otherwise the path falls
    // back to HOME/.config. nullptr stands for an unset variable, as the trace label shows.
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf/Velorin/config.json"},
        {nullptr, "/home/u", "/home/u/.config/Velorin/config.json"},
        {"", "/home/u", "/home/u/.config/Velorin/config.json"},
        {"relative/conf", "/home/u", "/home/u/.config/Velorin/config.json"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ConfigStore::standard().url(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}
