/*
 * Serves Hyprland's command and event sockets from one background thread that polls both listening
 * sockets and a wake pipe. Each command connection carries one request, which is recorded and then
 * answered from the answers table, or parked in held_ until release() answers it. Event
 * connections stay in listeners_ for send() to write to. mutex_ guards every table shared by the
 * test thread and the poll thread. The destructor sets stopping_, wakes the poll, joins, and only
 * then closes every descriptor and removes the folder.
 */
#include "FakeHyprland.h"

#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velorin::testing {
namespace {

// A socket file left behind by an earlier run is unlinked first, so bind does not fail on it. The
// zeroed address keeps sun_path terminated, since at most sizeof - 1 bytes are copied. Returns -1
// when bind or listen fails.
int listenAt(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Loops because send may write only part of the bytes. MSG_NOSIGNAL turns a client that already
// closed into an error return instead of SIGPIPE. Any error ends the write silently.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

FakeHyprland::FakeHyprland(std::string folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    commands_ = listenAt(folder_ + "/.socket.sock");
    events_ = listenAt(folder_ + "/.socket2.sock");
    // Without a pipe both ends are -1: the destructor then skips the wake, and the thread sees
    // stopping_ within one 50 ms poll timeout.
    if (pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    // Started last, because run() reads the descriptors set just above.
    thread_ = std::thread([this] { run(); });
}

FakeHyprland::~FakeHyprland() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (wake_[1] >= 0) (void)write(wake_[1], "x", 1);
    thread_.join();
    // Closed only after the join, so the thread never polls a descriptor that is gone.
    for (int fd : {commands_, events_, wake_[0], wake_[1]}) {
        if (fd >= 0) close(fd);
    }
    for (int fd : listeners_) close(fd);
    for (const auto& [request, fds] : held_) {
        for (int fd : fds) close(fd);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void FakeHyprland::setAnswer(const std::string& request, std::string answer) {
    std::lock_guard lock(mutex_);
    answers_[request] = std::move(answer);
}

void FakeHyprland::hold(const std::string& request) {
    std::lock_guard lock(mutex_);
    // operator[] inserts an empty list, which marks the request as held; run() appends each
    // connection that asks it.
    held_[request];
}

void FakeHyprland::release(const std::string& request) {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(request);
    if (it == held_.end()) return;
    const auto answer = answers_.find(request);
    for (int fd : it->second) {
        // With no answer in the table, a released request gets "ok", even one that is not a
        // dispatch.
        writeAll(fd, answer != answers_.end() ? answer->second : "ok");
        close(fd);
    }
    held_.erase(it);
}

std::size_t FakeHyprland::waiting() {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (auto& [request, fds] : held_) {
        // A zero-timeout poll reports a client that hung up. Such a connection is closed and
        // dropped, so it is neither counted nor answered later.
        std::erase_if(fds, [](int fd) {
            pollfd p{fd, POLLRDHUP, 0};
            const bool gone = poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
            if (gone) close(fd);
            return gone;
        });
        count += fds.size();
    }
    return count;
}

std::vector<std::string> FakeHyprland::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeHyprland::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void FakeHyprland::send(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    for (int fd : listeners_) writeAll(fd, bytes);
}

std::size_t FakeHyprland::listeners() {
    std::lock_guard lock(mutex_);
    return listeners_.size();
}

void FakeHyprland::closeListeners() {
    std::lock_guard lock(mutex_);
    for (int fd : listeners_) close(fd);
    listeners_.clear();
}

void FakeHyprland::run() {
    while (true) {
        pollfd fds[3] = {{commands_, POLLIN, 0}, {events_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 3, 50) < 0) continue;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        if (fds[1].revents & POLLIN) {
            const int fd = accept4(events_, nullptr, nullptr, SOCK_CLOEXEC);
            std::lock_guard lock(mutex_);
            if (fd >= 0) listeners_.push_back(fd);
        }
        if (fds[0].revents & POLLIN) {
            const int fd = accept4(commands_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // One request per connection, as the compositor takes them.
            char buffer[8192];
            pollfd in{fd, POLLIN, 0};
            std::string request;
            // Waits up to one second and reads once, at most 8192 bytes; a client that sends
            // nothing is recorded as an empty request.
            if (poll(&in, 1, 1000) > 0) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n > 0) request.assign(buffer, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                if (const auto held = held_.find(request); held != held_.end()) {
                    held->second.push_back(fd);
                    // The connection stays open and unanswered, now owned by held_; continue
                    // leaves the lock scope and resumes polling.
                    continue;
                }
                const auto it = answers_.find(request);
                if (it != answers_.end()) {
                    answer = it->second;
                } else if (request.rfind("dispatch ", 0) == 0) {
                    answer = "ok";
                } else {
                    answer = "unknown request";
                }
            }
            // Written after the lock is released, so test-thread calls never wait on a slow
            // client.
            writeAll(fd, answer);
            close(fd);
        }
    }
}

}  // namespace velorin::testing
