#include "Support/DevicePoller.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using velorin::DevicePoller;
using velorin::isEventNodeName;
namespace fs = std::filesystem;

namespace {

// Devices stand in as FIFOs: one opened for reading with no writer is quiet,
// a write makes it readable, and the writer closing it is the device going.
class DevicePollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velorin-poller-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string node(const std::string& name) const { return (fs::path(folder_) / name).string(); }
    void makeDevice(const std::string& name) const { ASSERT_EQ(mkfifo(node(name).c_str(), 0600), 0); }

    DevicePoller::Handlers recording() {
        return {[this](int fd, const std::string&) {
                    struct stat st {};
                    const bool fifo = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
                    note(fifo ? "accept" : "refuse");
                    return fifo;
                },
                [this](int fd) {
                    char buffer[64];
                    const ssize_t n = ::read(fd, buffer, sizeof buffer);
                    if (n > 0) note("read " + std::string(buffer, static_cast<std::size_t>(n)));
                    return n != 0;
                },
                [this](int) { note("gone"); },
                [this](const std::string& node, int error) {
                    note("unopened " + fs::path(node).filename().string() + (error == ENOENT ? " ENOENT" : ""));
                }};
    }

    void note(const std::string& what) {
        {
            std::lock_guard lock(mutex_);
            log_.push_back(what);
        }
        changed_.notify_all();
    }

    // Waits for the poller's thread to have noted `count` things in all; the
    // limit only keeps a broken poller from hanging the suite.
    std::vector<std::string> logOnceItHas(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return log_.size() >= count; });
        return log_;
    }

    std::string folder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> log_;
};

}  // namespace

TEST(DevicePollerNames, onlyNumberedEventNodesAreDevices) {
    for (const char* name : {"event0", "event12"}) EXPECT_TRUE(isEventNodeName(name)) << name;
    for (const char* name : {"event", "mouse0", "mice", "by-id", "event1a", "xevent1"}) {
        EXPECT_FALSE(isEventNodeName(name)) << name;
    }
}

TEST_F(DevicePollerTest, followsDevicesAsTheyComeSpeakAndGo) {
    makeDevice("event0");
    makeDevice("mouse0");  // not an event node: never opened
    { std::ofstream(node("event1")) << "not a device"; }
    fs::create_symlink(node("gone-long-ago"), node("event9"));

    DevicePoller poller(folder_, recording());
    // The devices there are were looked at before the poller returned.
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> sorted = log_;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"accept", "refuse", "unopened event9 ENOENT"}));
    }
    // Each change of the folder looks at the nodes not read again; these two are
    // done with, so that what follows reads as one device at a time.
    fs::remove(node("event1"));
    fs::remove(node("event9"));

    const int writer = ::open(node("event0").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "a", 1), 1);
    EXPECT_EQ(logOnceItHas(4).back(), "read a");

    fs::remove(node("event0"));  // unplugged: its node goes, then its reader hears the end
    ::close(writer);
    EXPECT_EQ(logOnceItHas(5).back(), "gone");

    makeDevice("event7");  // one plugged in later
    EXPECT_EQ(logOnceItHas(6).back(), "accept");
    const int later = ::open(node("event7").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(later, 0);
    ASSERT_EQ(::write(later, "b", 1), 1);
    EXPECT_EQ(logOnceItHas(7).back(), "read b");
    fs::remove(node("event7"));
    ::close(later);
    EXPECT_EQ(logOnceItHas(8).back(), "gone");

    const auto log = logOnceItHas(8);
    EXPECT_EQ(log.size(), 8u) << "and nothing else: " << ::testing::PrintToString(log);
}

TEST_F(DevicePollerTest, closesItsDevicesWhenItGoes) {
    makeDevice("event3");
    int writer = -1;
    {
        DevicePoller poller(folder_, recording());
        // A writer opens only while someone holds the reading end.
        writer = ::open(node("event3").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    // Nobody reads the device any more: its writer is told so.
    pollfd end{writer, POLLOUT, 0};
    EXPECT_EQ(poll(&end, 1, 0), 1);
    EXPECT_TRUE(end.revents & POLLERR);
    ::close(writer);
    EXPECT_EQ(logOnceItHas(1), std::vector<std::string>{"accept"}) << "and nothing else";
}
