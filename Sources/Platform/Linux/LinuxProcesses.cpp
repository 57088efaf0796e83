/*
 * Starts child programs with posix_spawn and collects their exit statuses. Launched children get a
 * new session, default signal handling and /dev/null as input. They are then handed to a Reaper,
 * which waits on each child's pidfd from one background thread and posts the status to the main
 * queue. A child without a pidfd gets a detached waiting thread of its own. runAndReadOutput is
 * the synchronous path: it captures the child's standard output through a pipe and reaps the child
 * itself.
 */
#include "Platform/Linux/LinuxProcesses.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Linux/Logging.h"
#include "Platform/Linux/Translations.h"
#include "Support/UniqueFd.h"

// The process's environment, passed to children as is unless a launch sets some variables.
extern char** environ;

namespace velorin::linux_platform {
namespace {

// The pointers point into `texts`, which must outlive the returned array and stay unchanged; the
// array ends with the null entry that posix_spawn needs.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Ours, with `changes` set over it.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    // An entry is dropped when it starts with a changed name followed by '=', so a change to PATH
    // drops PATH=... but keeps PATHX=...; the changes come after the kept entries. Example:
    // environ {A=1, B=2} with change A=9 gives {B=2, A=9}.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : changes) {
            replaced = replaced || (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                                    entry[name.size()] == '=');
        }
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [name, value] : changes) env.push_back(name + "=" + value);
    return env;
}

// A path is run as given; a bare name is looked up in PATH.
int spawn(pid_t* pid, const std::string& executable, const std::vector<std::string>& arguments,
          const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes,
          const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    // argv[0] is the executable exactly as given, followed by the arguments.
    std::vector<std::string> argTexts{executable};
    argTexts.insert(argTexts.end(), arguments.begin(), arguments.end());
    auto args = pointers(argTexts);
    std::vector<std::string> envTexts;
    std::vector<char*> env;
    char** envp = environ;
    // Without changes the parent's environ is passed directly, with no copy made.
    if (!environment.empty()) {
        envTexts = environmentWith(environment);
        env = pointers(envTexts);
        envp = env.data();
    }
    if (executable.find('/') != std::string::npos) {
        return posix_spawn(pid, executable.c_str(), actions, attributes, args.data(), envp);
    }
    return posix_spawnp(pid, executable.c_str(), actions, attributes, args.data(), envp);
}

// Shell-style status. Example: exit(3) gives 3, a death by SIGKILL (9) gives 137, and anything
// else, such as a stopped child, gives 255.
int exitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}

}  // namespace

// One thread that waits for every started child through its pidfd, and a
// wake-up descriptor for new children and for the end.
class LinuxProcesses::Reaper {
public:
    explicit Reaper(std::shared_ptr<MainQueue> queue) : queue_(std::move(queue)) {}
    // A Reaper that never got a pidfd child has no thread and nothing to stop. Otherwise stopping_
    // is set under the lock, then the wake-up makes run() leave its poll and see the flag;
    // children still waited for are dropped with their callbacks.
    ~Reaper() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake();
        thread_.join();
    }

    void add(pid_t pid, std::function<void(int)> exited) {
        // pidfd_open is reached through syscall; a failure leaves the descriptor empty and sends
        // the child to the fallback below.
        UniqueFd pidfd{static_cast<int>(syscall(SYS_pidfd_open, pid, 0))};
        if (!pidfd) {
            qCDebug(logProcesses) << "no pidfd for" << pid << "- a thread waits for it";
            // No pidfd (an old kernel): this child gets a waiting thread of its own.
            std::thread([pid, exited = std::move(exited), queue = queue_] {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                // The exit callback runs on the main queue, just as for children reaped by the
                // shared thread.
                if (exited && queue) queue->async([exited, s = exitStatusOf(status)] { exited(s); });
            }).detach();
            return;
        }
        std::lock_guard lock(mutex_);
        // The thread and its wake-up eventfd are made on the first pidfd child, under the lock, so
        // a Reaper that never gets one starts no thread.
        if (!thread_.joinable()) {
            wake_.reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
            thread_ = std::thread([this] { run(); });
        }
        const int fd = pidfd.get();
        // Marked close-on-exec so children spawned later don't inherit it.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        children_[fd] = Child{std::move(pidfd), pid, std::move(exited)};
        // Makes run() rebuild its poll set so it includes the new pidfd; without this the thread
        // would keep sleeping on the old set.
        wake();
    }

private:
    struct Child {
        UniqueFd pidfd;
        pid_t pid = 0;
        std::function<void(int)> exited;
    };

    // Adding 1 to the eventfd counter makes it readable; several wakes before one read collapse
    // into a single wake-up.
    void wake() {
        if (!wake_) return;
        const std::uint64_t one = 1;
        (void)!write(wake_.get(), &one, sizeof one);
    }

    // Each pass rebuilds the poll set from children_ under the lock, then polls without the lock
    // and without a timeout. Slot 0 is always the eventfd and the other slots are pidfds in map
    // order; a pidfd turns readable when its child ends.
    void run() {
        for (;;) {
            std::vector<pollfd> fds;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                fds.push_back({wake_.get(), POLLIN, 0});
                for (const auto& [fd, child] : children_) fds.push_back({fd, POLLIN, 0});
            }
            // An interrupted poll just starts a new pass; any other failure ends the thread.
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
            // The counter is drained so the eventfd doesn't report readable again at the next
            // poll.
            if (fds[0].revents & POLLIN) {
                std::uint64_t count = 0;
                (void)!read(wake_.get(), &count, sizeof count);
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                // The child is taken out of the map under the lock, then waited for without it, so
                // add() never blocks behind waitpid.
                Child child;
                {
                    std::lock_guard lock(mutex_);
                    auto it = children_.find(fds[i].fd);
                    if (it == children_.end()) continue;
                    child = std::move(it->second);
                    children_.erase(it);
                }
                int status = 0;
                // The pidfd already reported the end, so this waitpid returns promptly and reaps
                // the zombie.
                while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
                }
                child.pidfd.reset();
                qCDebug(logProcesses) << "pid" << child.pid << "ended with status" << exitStatusOf(status);
                if (child.exited && queue_) {
                    queue_->async([exited = std::move(child.exited), s = exitStatusOf(status)] { exited(s); });
                }
            }
        }
    }

    std::shared_ptr<MainQueue> queue_;
    std::mutex mutex_;
    std::map<int, Child> children_;  // by pidfd
    bool stopping_ = false;
    UniqueFd wake_;
    std::thread thread_;
};

LinuxProcesses::LinuxProcesses(std::shared_ptr<MainQueue> queue)
    : queue_(std::move(queue)), reaper_(std::make_unique<Reaper>(queue_)) {}

LinuxProcesses::~LinuxProcesses() = default;

// Same as launch with empty options.
bool LinuxProcesses::start(const std::string& executable, const std::vector<std::string>& arguments) {
    return launch(executable, arguments, {});
}

bool LinuxProcesses::launch(const std::string& executable, const std::vector<std::string>& arguments,
                            const LaunchOptions& options) {
    const std::string& program = executable;
    const std::vector<std::string>& args = arguments;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so the child can't read our input; standard output and error
    // stay shared with this process.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory->c_str());
    // A session of its own: no controlling terminal, no share in our process
    // group's signals. The signals we ignore or block are the child's defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = spawn(&pid, program, args, &actions, &attributes, options.environment);
    // Actions and attributes are freed whatever the result; posix_spawn no longer needs them once
    // it returns.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno, so rc is what gets described.
    if (rc != 0) {
        qCDebug(logProcesses) << "couldn't start" << program.c_str() << "-"
                              << std::generic_category().message(rc).c_str();
        return false;
    }
    qCDebug(logProcesses) << "started" << program.c_str() << "pid" << pid;
    // Every child that started is registered with the reaper, even without an exit callback, so
    // each one is reaped.
    reaper_->add(pid, options.exited);
    return true;
}

// Blocks until the child closes its standard output and has exited. The exit status is read but
// not used, so a failing command still returns what it printed; nullopt comes only from a failed
// pipe or spawn.
std::optional<std::string> LinuxProcesses::runAndReadOutput(const std::string& executable,
                                                            const std::vector<std::string>& arguments) {
    int fds[2];
    // Both ends are close-on-exec; the dup2 action gives the child its own copy at standard
    // output, which doesn't carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd{fds[0]}, writeEnd{fds[1]};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    pid_t pid = 0;
    const int rc = spawn(&pid, executable, arguments, &actions, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.reset();  // the child's now: the output ends when the child does
    if (rc != 0) {
        qCDebug(logProcesses) << "couldn't run" << executable.c_str() << "-"
                              << std::generic_category().message(rc).c_str();
        return std::nullopt;
    }
    std::string output;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(readEnd.get(), buf, sizeof buf);
        if (n > 0) {
            output.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    readEnd.reset();
    int status = 0;
    // Reaped here rather than by the reaper, since this child is never registered with it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return output;
}

}  // namespace velorin::linux_platform
