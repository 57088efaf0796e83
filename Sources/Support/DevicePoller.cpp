/*
 * Watches one folder for evdev event nodes, opens each and lets the owner's accept handler decide
 * whether to keep it. The constructor scans once on the caller's thread; run then loops on its own
 * thread, polling an eventfd for shutdown, an inotify watch for folder changes and every kept
 * descriptor. open_ maps each node path to its descriptor, so a scan skips nodes already open.
 */
#include "Support/DevicePoller.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velorin {

// Needs at least one digit after the prefix: "event3" and "event12" pass, "event" and "event-1"
// don't.
bool isEventNodeName(const std::string& name) {
    constexpr std::string_view prefix = "event";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

DevicePoller::DevicePoller(std::string folder, Handlers handlers)
    : folder_(std::move(folder)), handlers_(std::move(handlers)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Scanning before the thread starts lets the thread use open_ without locking, since starting
    // it orders it after this scan.
    scan();
    // Without a way to wake it, the thread could never be stopped.
    if (wake_) thread_ = std::thread([this] { run(); });
}

DevicePoller::~DevicePoller() {
    const std::uint64_t one = 1;
    if (wake_ && write(wake_.get(), &one, sizeof one) < 0) {
        // The thread then ends at its next wake-up; nothing else can be done.
    }
    if (thread_.joinable()) thread_.join();
}

void DevicePoller::scan() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that can't be listed, or an error partway through, ends the scan quietly.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string node = it->path().string();
        if (!isEventNodeName(it->path().filename().string()) || open_.count(node)) continue;
        UniqueFd fd{::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
        if (!fd) {
            if (handlers_.unopened) handlers_.unopened(node, errno);
            continue;
        }
        if (!handlers_.accept(fd.get(), node)) continue;
        open_.emplace(node, std::move(fd));
    }
}

void DevicePoller::run() {
    const UniqueFd watch{inotify_init1(IN_CLOEXEC | IN_NONBLOCK)};
    if (watch) inotify_add_watch(watch.get(), folder_.c_str(), IN_CREATE | IN_ATTRIB);
    for (;;) {
        // nodes parallels fds from index 2, so a ready descriptor maps back to its path; both are
        // rebuilt each round as open_ changes. If inotify failed, poll ignores the -1 in slot 1.
        std::vector<pollfd> fds{{wake_.get(), POLLIN, 0}, {watch.get(), POLLIN, 0}};
        std::vector<std::string> nodes;
        for (const auto& [node, fd] : open_) {
            fds.push_back({fd.get(), POLLIN, 0});
            nodes.push_back(node);
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            // Drains the queued events until the non-blocking read finds none; which node changed
            // doesn't matter, since scan rechecks the whole folder.
            while (read(watch.get(), buffer, sizeof buffer) > 0) {
            }
            // A new node, or one whose permissions changed so it may open now.
            scan();
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents || handlers_.readable(fds[i].fd)) continue;
            // Unplugged: it may come back under a new node.
            if (handlers_.gone) handlers_.gone(fds[i].fd);
            open_.erase(nodes[i - 2]);
        }
    }
}

}  // namespace velorin
