// The installed entries are read again on the catalog's own thread when a
// folder changes; the caller keeps the last table until a newer one is done.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "Platform/Linux/Apps/EntryCatalog.h"

using namespace velorin::linux_platform;
namespace fs = std::filesystem;
using Ids = std::vector<std::string>;

namespace {

// The fixture puts the watched folders under a temporary root named by process id and removes the
// whole root after each test.
class EntryCatalogTest : public ::testing::Test {
protected:
    // Only the system folder is made; the user's own folder is left missing so a test can create
    // it later.
    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& file, const std::string& name) {
        std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << name << "\n";
    }
    // Lists the catalog's current ids in sorted order, so a comparison does not depend on the
    // order of reading.
    static Ids ids(EntryCatalog& catalog) {
        Ids out;
        const auto entries = catalog.entries();  // held: a newer reading may drop the catalog's own
        for (const auto& e : *entries) out.push_back(e.id);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Until `done`, at most ten seconds: the reading is the catalog thread's.
    static bool eventually(const std::function<bool()>& done) {
        // At most 1000 tries 10 ms apart, which gives the ten seconds, and then one last check
        // once the time is up.
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    fs::path root_ = fs::temp_directory_path() / ("velorin-catalog-" + std::to_string(getpid()));
    fs::path folder_ = root_ / "share/applications";
    fs::path ownFolder_ = root_ / "home/.local/share/applications";  // not there at first
};

TEST_F(EntryCatalogTest, changesToTheFoldersAreReadOffTheCallersThread) {
    write(folder_ / "org.example.First.desktop", "First");
    std::mutex mutex;
    std::vector<std::thread::id> readers;
    // The reader records which thread each reading runs on, under the mutex because that thread is
    // not the test's.
    EntryCatalog catalog({ownFolder_.string(), folder_.string()}, [&](const std::vector<std::string>& folders) {
        {
            std::lock_guard lock(mutex);
            readers.push_back(std::this_thread::get_id());
        }
        return installedEntries(folders);
    });
    // The first table already holds the entry written before the catalog was made.
    EXPECT_EQ(ids(catalog), (Ids{"org.example.First"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        Ids expected;
    };
    // Each step changes the folders once, and the table is then expected to settle on the listed
    // ids.
    const Step steps[] = {
        {"an entry added",
         [&] { write(folder_ / "org.example.Second.desktop", "Second"); },
         {"org.example.First", "org.example.Second"}},
        {"a subfolder made with an entry in it",
         [&] {
             // The new subfolder must itself be watched, so the later write into it (next step) is
             // picked up too.
             fs::create_directories(folder_ / "kde4");
             write(folder_ / "kde4/tool.desktop", "Tool");
         },
         {"kde4-tool", "org.example.First", "org.example.Second"}},
        {"an entry added to that subfolder later",
         [&] { write(folder_ / "kde4/more.desktop", "More"); },
         {"kde4-more", "kde4-tool", "org.example.First", "org.example.Second"}},
        {"an entry removed",
         [&] { fs::remove(folder_ / "org.example.Second.desktop"); },
         {"kde4-more", "kde4-tool", "org.example.First"}},
        {"an entry written aside and renamed into place",
         [&] {
             // Writes under a name without the .desktop suffix, then renames it, so the entry only
             // appears through the rename.
             write(folder_ / ".org.example.Third.tmp", "Third");
             fs::rename(folder_ / ".org.example.Third.tmp", folder_ / "org.example.Third.desktop");
         },
         {"kde4-more", "kde4-tool", "org.example.First", "org.example.Third"}},
        {"the user's own folder made, with an entry",
         [&] {
             // The user's folder did not exist when the catalog was made, yet its new entry must
             // still show up.
             fs::create_directories(ownFolder_);
             write(ownFolder_ / "org.example.Mine.desktop", "Mine");
         },
         {"kde4-more", "kde4-tool", "org.example.First", "org.example.Mine", "org.example.Third"}},
        {"a subfolder removed",
         [&] { fs::remove_all(folder_ / "kde4"); },
         {"org.example.First", "org.example.Mine", "org.example.Third"}},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_TRUE(eventually([&] { return ids(catalog) == step.expected; })) << step.what;
    }
    std::lock_guard lock(mutex);
    ASSERT_FALSE(readers.empty());
    // Every reading, the first one included, ran on a thread other than the test's.
    for (const auto& reader : readers) EXPECT_NE(reader, std::this_thread::get_id());
}

// A reading that a change overtakes never replaces the table: the one after it does.
TEST_F(EntryCatalogTest, aReadingOvertakenByAChangeIsThrownAway) {
    write(folder_ / "org.example.First.desktop", "First");
    std::mutex mutex;
    std::condition_variable moved;
    int started = 0, released = 0;
    bool ending = false;
    // Each reading lists the folders before taking the lock, then numbers itself and adds a
    // "reading-N" marker entry, so the table shows which reading produced it. It then blocks until
    // the test releases that number, or for ten seconds at most.
    EntryCatalog catalog({folder_.string()}, [&](const std::vector<std::string>& folders) {
        auto entries = installedEntries(folders);
        std::unique_lock lock(mutex);
        const int reading = ++started;
        DesktopEntry marker;
        marker.id = "reading-" + std::to_string(reading);
        entries.push_back(marker);
        moved.notify_all();
        // Reading N continues once released reaches N, or once ending is set.
        moved.wait_for(lock, std::chrono::seconds(10), [&] { return ending || released >= reading; });
        return entries;
    });
    auto reachStarted = [&](int n) {
        std::unique_lock lock(mutex);
        return moved.wait_for(lock, std::chrono::seconds(10), [&] { return started >= n; });
    };
    auto release = [&](int n) {
        std::lock_guard lock(mutex);
        released = n;
        moved.notify_all();
    };

    // Lets the first reading finish so the first table appears.
    release(1);
    EXPECT_EQ(ids(catalog), (Ids{"org.example.First", "reading-1"}));

    write(folder_ / "org.example.Second.desktop", "Second");
    // The second reading has started, so it has already listed the folders and cannot see Third.
    ASSERT_TRUE(reachStarted(2));
    // Changed again while the second reading runs.
    write(folder_ / "org.example.Third.desktop", "Third");
    EXPECT_EQ(ids(catalog), (Ids{"org.example.First", "reading-1"})) << "the old table stands meanwhile";
    // Reading 2 finishes without Third. Because Third was written after it began, its table is
    // thrown away and reading 3 starts.
    release(2);
    ASSERT_TRUE(reachStarted(3));
    EXPECT_EQ(ids(catalog), (Ids{"org.example.First", "reading-1"})) << "the overtaken reading was kept";
    release(3);
    // Reading 3 saw both new files, so its table is the one that lands.
    EXPECT_TRUE(eventually([&] {
        return ids(catalog) == Ids{"org.example.First", "org.example.Second", "org.example.Third", "reading-3"};
    }));
    {
        std::lock_guard lock(mutex);
        // Any reading still waiting, or one started after this, returns at once instead of after
        // the ten-second timeout.
        ending = true;
        moved.notify_all();
    }
}

}  // namespace
