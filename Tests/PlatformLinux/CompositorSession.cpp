/*
 * Runs a Wayland compositor (sway, KWin or GNOME Shell) for tests in a runtime folder under the
 * temp directory named after this process, and starts windows in it. start() makes or finds an
 * unprivileged user when run as root, readies the folder and a log beside it, then starts sway
 * directly, or a private dbus-daemon followed by KWin or GNOME Shell, and waits until their
 * sockets appear. The members folder_, user_, display_, bus_, compositor_ and clients_ carry that
 * state from start() to openClient(), stop() and the destructor. Call start() before openClient();
 * stop() ends clients before the compositor.
 */
#include "CompositorSession.h"

#include "XSession.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velorin::testing {
namespace fs = std::filesystem;
namespace {

// System account made once and then reused, for children started while running as root.
constexpr const char* testUser = "velorin-test";

// Root runs the compositor as this unprivileged user, made once per machine.
std::optional<RunAs> unprivilegedUser(std::string& error) {
    // Not root: no user and no error, so start() goes on and children run as the current user.
    if (geteuid() != 0) return std::nullopt;
    if (const passwd* p = getpwnam(testUser)) return RunAs{p->pw_uid, p->pw_gid};
    pid_t pid = -1;
    // The exit status of useradd is not checked; the lookups below decide whether the user exists.
    const int rc = startChild(pid, "useradd",
                              {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", testUser},
                              environmentWith({}), {{0, -1}, {1, -1}, {2, -1}});
    int status = 0;
    // A failed start is not returned at once; the loop below may still find a user that another
    // test made.
    if (rc == 0) waitpid(pid, &status, 0);
    // Tests that start at once each try to add the user; all but one find the
    // user database locked, and see the user once the one that won is done.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // The lookup runs at least once, then about every 100 ms until the 30 s deadline.
    do {
        if (const passwd* p = getpwnam(testUser)) return RunAs{p->pw_uid, p->pw_gid};
        // poll with no descriptors serves as a 100 ms sleep.
        poll(nullptr, 0, 100);
    } while (Clock::now() < deadline);
    // The only path that sets error; start() returns it as its failure.
    error = "could not make the unprivileged user " + std::string(testUser) + " that runs sway";
    return std::nullopt;
}

// Whether a server listens at `path`: its file is made a moment before it
// listens, and a client that comes between is refused.
bool accepts(const std::string& path) {
    sockaddr_un address{};
    // The path and its terminating NUL must fit in sun_path; a longer path counts as not listening
    // rather than being cut short.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    // Copies no NUL; the zero-initialised address supplies it.
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A socket file with no listener yet makes connect fail, so this is false until the server
    // listens.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Calls done about every 20 ms. It is always called at least once, even with a zero timeout. The
// deadline is checked only after a false result, so a done that turns true late still wins. With
// 10000 ms that is roughly 500 checks.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        poll(nullptr, 0, 20);
    }
    return true;
}

}  // namespace

CompositorSession::CompositorSession(Kind kind) : kind_(kind) {
    // Any kind other than sway or kwin takes the GNOME prefix.
    const char* name = kind == Kind::sway ? "velorin-sway-" : kind == Kind::kwin ? "velorin-kwin-" : "velorin-gnome-";
    // The pid keeps concurrent test processes apart, for example a folder "velorin-sway-4242"
    // under the temp directory.
    folder_ = (fs::temp_directory_path() / (name + std::to_string(getpid()))).string();
}

// Clients and compositor end before the bus they may use, and the folder is removed last; the
// ".log" file sits beside the folder and is kept.
CompositorSession::~CompositorSession() {
    stop();
    end(busDaemon_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

// Each kind checks the programs its start and its test windows need; KWin and GNOME also need the
// bus daemon and zenity.
std::optional<std::string> CompositorSession::missingProgram() const {
    if (kind_ == Kind::sway) return velorin::testing::missingProgram({"sway", "foot"});
    if (kind_ == Kind::kwin) return velorin::testing::missingProgram({"kwin_wayland", "dbus-daemon", "zenity"});
    return velorin::testing::missingProgram({"gnome-shell", "dbus-daemon", "zenity"});
}

std::optional<std::string> CompositorSession::start() {
    std::string error;
    // error is set only when root could not get the user; an empty user_ with no error means
    // running as self.
    user_ = unprivilegedUser(error);
    if (!error.empty()) return error;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The runtime folder is the compositor's own: its user's, closed to others.
    fs::permissions(folder_, fs::perms::owner_all, ec);
    // Under root the folder goes to the compositor's user, since it creates its sockets there.
    if (user_ && chown(folder_.c_str(), user_->uid, user_->gid) != 0) return "could not hand " + folder_ + " over";
    // Sockets left in a reused folder are removed so that the waits below cannot find stale ones.
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("sway-ipc.", 0) == 0 || name.rfind("wayland-", 0) == 0) fs::remove(entry.path(), ec);
    }
    // If opening fails, log is -1 and is not closed below.
    const int log = open((folder_ + ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Only sway starts without a bus; KWin and GNOME start their compositor only when the bus came
    // up without error.
    auto result = kind_ == Kind::sway ? startSway(log) : startBus(log);
    if (!result && kind_ == Kind::kwin) result = startKWin(log);
    if (!result && kind_ == Kind::gnomeShell) result = startGnomeShell(log);
    if (log >= 0) close(log);
    // No error but compositor_ below zero means a wait saw the compositor exit and reset it to -1.
    if (!result && compositor_ < 0) return "the compositor ended at start; see " + folder_ + ".log";
    return result;
}

std::optional<std::string> CompositorSession::startSway(int log) {
    std::ofstream(folder_ + "/config") << "output HEADLESS-1 resolution 1280x800 position 0 0\n"
                                       << "focus_on_window_activation focus\n";
    // These wlroots variables select the headless backend, the pixman software renderer and no
    // input devices.
    const int rc = startChild(compositor_, "sway", {"sway", "-c", folder_ + "/config"},
                              environmentWith({{"XDG_RUNTIME_DIR", folder_},
                                               {"HOME", folder_},
                                               {"WLR_BACKENDS", "headless"},
                                               {"WLR_RENDERER", "pixman"},
                                               {"WLR_LIBINPUT_NO_DEVICES", "1"}},
                                              {"WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK", "I3SOCK"}),
                              {{0, -1}, {1, log}, {2, log}}, user_, folder_);
    if (rc != 0) return "sway could not start";
    // Cleared so that only names found in this run count.
    socket_.clear();
    display_.clear();
    std::error_code ec;
    const bool up = waitUntil(
        [&] {
            // An exit ends the wait with success; start() then reports it through compositor_
            // being -1.
            if (exited(compositor_)) {
                compositor_ = -1;
                return true;
            }
            for (const auto& entry : fs::directory_iterator(folder_, ec)) {
                const std::string name = entry.path().filename().string();
                // sway's socket name carries a suffix, so it is matched by prefix; for the
                // display, the "wayland-N.lock" file is skipped.
                if (name.rfind("sway-ipc.", 0) == 0) socket_ = entry.path().string();
                if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) display_ = name;
            }
            // Listening, not only there: an adapter made before any platform is
            // installed does not try again once refused, and nor does foot.
            return !socket_.empty() && !display_.empty() && accepts(socket_) && accepts(folder_ + "/" + display_);
        },
        10000);
    // Also the result when both sockets do not accept within 10 s.
    if (!up) return "sway's IPC socket never appeared";
    return std::nullopt;
}

std::optional<std::string> CompositorSession::startBus(int log) {
    // The bus is started at most once per session.
    if (busDaemon_ >= 0) return std::nullopt;
    std::error_code ec;
    // A bus that the compositor's user and this test's may both use.
    const std::string socket = folder_ + "/bus";
    // "allow user=*" lets both the compositor's user and this process connect; EXTERNAL
    // authenticates by the peer's credentials.
    std::ofstream(folder_ + "/bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        << "<busconfig><type>session</type><listen>unix:path=" << socket << "</listen><auth>EXTERNAL</auth>"
        << "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        << "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    if (startChild(busDaemon_, "dbus-daemon",
                   {"dbus-daemon", "--config-file=" + folder_ + "/bus.conf", "--nofork", "--nopidfile"},
                   environmentWith({{"HOME", folder_}}), {{0, -1}, {1, log}, {2, log}}, user_, folder_) != 0) {
        return "dbus-daemon could not start";
    }
    // Unlike sway, only the socket file's existence is checked.
    if (!waitUntil([&] { return fs::exists(socket, ec); }, 10000)) return "the bus never made its socket";
    // bus_ is the address that startKWin and startGnomeShell hand to their compositor.
    bus_ = "unix:path=" + socket;
    return std::nullopt;
}

std::optional<std::string> CompositorSession::startKWin(int log) {
    std::error_code ec;
    // The installed binary carries a file capability that a container may
    // refuse to run; a copy without it runs, under its own name so that its
    // platform plugin is found.
    fs::create_directories(folder_ + "/bin", ec);
    const std::string kwin = folder_ + "/bin/kwin_wayland";
    // Any copy error, including kwin_wayland not being found, is reported.
    fs::copy_file(onPath("kwin_wayland"), kwin, fs::copy_options::overwrite_existing, ec);
    if (ec) return "could not copy kwin_wayland: " + ec.message();
    const int rc = startChild(
        compositor_, kwin,
        {kwin, "--virtual", "--width", "1280", "--height", "800", "--no-lockscreen", "--no-global-shortcuts"},
        environmentWith({{"XDG_RUNTIME_DIR", folder_}, {"HOME", folder_}, {"DBUS_SESSION_BUS_ADDRESS", bus_}},
                        // Its own Qt platform, not the tests' offscreen one.
                        {"WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM"}),
        {{0, -1}, {1, log}, {2, log}}, user_, folder_);
    if (rc != 0) return "kwin_wayland could not start";
    // 20 s, since KWin is given longer than sway's 10 s.
    return waitForDisplay("kwin_wayland", 20000);
}

// Assumes the first display name, wayland-0, because the folder was cleared of wayland- files. A
// compositor exit also returns no error here; start() turns it into one.
std::optional<std::string> CompositorSession::waitForDisplay(const std::string& program, int timeoutMs) {
    std::error_code ec;
    display_ = "wayland-0";
    const bool up = waitUntil(
        [&] {
            if (exited(compositor_)) {
                compositor_ = -1;
                return true;
            }
            return fs::exists(folder_ + "/" + display_, ec);
        },
        timeoutMs);
    if (!up) return program + "'s display never appeared";
    return std::nullopt;
}

// Clients end before the compositor; the cleared list makes a later closeClient of an old pid do
// nothing.
void CompositorSession::stop() {
    for (auto& pid : clients_) end(pid);
    clients_.clear();
    end(compositor_);
}

std::optional<std::string> CompositorSession::startGnomeShell(int log) {
    std::error_code ec;
    // Our extension, as the build made it for this GNOME Shell, where the
    // Shell looks for its user's extensions.
    const fs::path extensions = fs::path(folder_) / ".local/share/gnome-shell/extensions";
    fs::create_directories(extensions, ec);
    // VELORIN_GNOME_EXTENSION_DIR is given by the build; the extension is copied under its uuid
    // folder name.
    fs::copy(fs::path(VELORIN_GNOME_EXTENSION_DIR) / "velorin@velorin.app", extensions / "velorin@velorin.app",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return "could not copy the extension: " + ec.message();
    if (user_) {
        // The iteration covers everything below .local but not .local itself, hence the separate
        // chown after it.
        for (const auto& p : fs::recursive_directory_iterator(fs::path(folder_) / ".local", ec)) {
            if (chown(p.path().c_str(), user_->uid, user_->gid) != 0) return "could not hand the extension over";
        }
        if (chown((fs::path(folder_) / ".local").c_str(), user_->uid, user_->gid) != 0) return "could not hand over";
    }
    // The Shell asks logind on the system bus; the private bus stands in.
    const int rc = startChild(compositor_, "gnome-shell",
                              {"gnome-shell", "--headless", "--wayland", "--virtual-monitor", "1280x800"},
                              environmentWith({{"XDG_RUNTIME_DIR", folder_},
                                               {"HOME", folder_},
                                               {"DBUS_SESSION_BUS_ADDRESS", bus_},
                                               {"DBUS_SYSTEM_BUS_ADDRESS", bus_},
                                               {"GSETTINGS_BACKEND", "memory"},
                                               {"NO_AT_BRIDGE", "1"}},
                                              {"WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM"}),
                              {{0, -1}, {1, log}, {2, log}}, user_, folder_);
    if (rc != 0) return "gnome-shell could not start";
    // The longest wait, 30 s.
    return waitForDisplay("gnome-shell", 30000);
}

// Returns -1 if the client could not start, and does not record it.
pid_t CompositorSession::openClient(const std::string& appId) {
    pid_t pid = -1;
    // foot stops with a division by zero on the virtual outputs of KWin and
    // GNOME Shell (they have no physical size); a GTK window that can be
    // resized, whose program name is its app id, serves.
    const std::vector<std::string> args =
        kind_ == Kind::sway ? std::vector<std::string>{"foot", "--app-id=" + appId, "sleep", "600"}
                            : std::vector<std::string>{"zenity", "--text-info", "--title=" + appId, "--name=" + appId};
    // args.front() is the program, the same as argv[0].
    const int rc = startChild(pid, args.front(), args,
                              environmentWith({{"XDG_RUNTIME_DIR", folder_},
                                               {"HOME", folder_},
                                               {"WAYLAND_DISPLAY", display_},
                                               {"GDK_BACKEND", "wayland"},
                                               {"NO_AT_BRIDGE", "1"}},
                                              {"DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"}),
                              {{0, -1}, {1, -1}, {2, -1}}, user_, folder_);
    if (rc != 0) return -1;
    // Recorded so that stop() ends it if the test does not.
    clients_.push_back(pid);
    return pid;
}

void CompositorSession::closeClient(pid_t pid) {
    auto it = std::find(clients_.begin(), clients_.end(), pid);
    // Unknown or already closed pids are ignored, so each client is ended at most once.
    if (it == clients_.end()) return;
    end(*it);
    clients_.erase(it);
}

}  // namespace velorin::testing
