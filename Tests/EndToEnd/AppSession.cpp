/*
 * Runs the app end to end on a throwaway desktop. The constructor makes a fresh session folder,
 * starts Xvfb, openbox, an optional tray and compositing-manager selection, then the app, and
 * waits for its first window or tray icon. Tests then ask the app's probe socket where widgets
 * are, drive xdotool at those spots, feed touchpad FIFOs and read the files the app wrote.
 * shutDown() reaps the app, reports an unexpected exit with its log, stops the helpers in reverse
 * order and removes the folder; it runs from the destructor and from a constructor that throws.
 */
#include "AppSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

extern char** environ;

namespace velorin::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void pause(Seconds s) { std::this_thread::sleep_for(s); }

// A file that cannot be opened, such as a log or call record not yet written, reads as an empty
// string rather than throwing.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to `wait` for `pid` to end; its status, or none while it still runs.
std::optional<int> reap(pid_t pid, Seconds wait) {
    // Polls with WNOHANG every 20 ms. It gives the raw wait status once reaped, -1 when waitpid
    // fails (say, the pid is not our child), and no value when the deadline passes first.
    const auto until = Clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        if (Clock::now() >= until) return std::nullopt;
        pause(Seconds(0.02));
    }
}

// SIGTERM first, SIGKILL only if it outlives 5 s. The pid is set to -1 so a second call does
// nothing.
void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!reap(pid, Seconds(5))) {
        kill(pid, SIGKILL);
        reap(pid, Seconds(5));
    }
    pid = -1;
}

// The result points into `strings`, so they must outlive it; the trailing null ends the argv/envp
// array that posix_spawn expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Whether a system tray has taken the display's tray selection (what the app asks at start).
bool trayOwned(const std::string& display) {
    // xcb_connect gives a connection object even on failure, which is why it is disconnected on
    // every path below.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            free(owner);
            free(atom);
        }
    }
    xcb_disconnect(connection);
    return owned;
}

// Starts `argv` with exactly `env`; `redirect` adds the file actions (stdin, stdout, …).
// Throws when it cannot start.
pid_t startProcess(std::vector<std::string> argv, std::vector<std::string> env,
                   const std::function<void(posix_spawn_file_actions_t*)>& redirect) {
    // argv and env are taken by value, so the pointer arrays stay valid for the whole spawn call.
    auto argp = pointers(argv);
    auto envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    redirect(&actions);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno, hence
    // strerror(error).
    if (error != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    return pid;
}

}  // namespace

// ---- Touchpad

Touchpad::Touchpad(fs::path fifo) : path_(std::move(fifo)) {
    // EEXIST is tolerated so a pad plugged again under the same name reuses its FIFO.
    if (mkfifo(path_.c_str(), 0600) != 0 && errno != EEXIST) throw std::runtime_error("cannot make " + path_.string());
    // Read and write, so opening never waits for the app and the app never sees an end of file.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path_.string());
}

Touchpad::~Touchpad() {
    if (fd_ >= 0) close(fd_);
}

void Touchpad::play(const testing::EventScript& script) {
    const auto start = Clock::now();
    std::string batch;
    // -1 matches no event time, so the first event always opens a new batch.
    double batchTime = -1;
    auto flush = [&] {
        if (batch.empty()) return;
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(Seconds(batchTime)));
        if (::write(fd_, batch.data(), batch.size()) != ssize_t(batch.size()))
            throw std::runtime_error("the touchpad's FIFO took less than was written");
        batch.clear();
    };
    for (const input_event& e : script.events()) {
        const double t = double(e.input_event_sec) + double(e.input_event_usec) / 1e6;
        if (t != batchTime) {
            flush();
            batchTime = t;
        }
        batch += std::to_string(e.type) + " " + std::to_string(e.code) + " " + std::to_string(e.value) + "\n";
    }
    flush();
}

void Touchpad::unplug() {
    // The FIFO goes first: an app that looks at the folder between the two
    // steps would otherwise open it again, and that reader never ends.
    fs::remove(path_);
    // The descriptor stays open until the destructor; the app learns of the loss from this line. A
    // short write is ignored.
    const std::string gone = "gone\n";
    [[maybe_unused]] const auto n = ::write(fd_, gone.data(), gone.size());
}

// ---- AppSession

AppSession::AppSession() : AppSession(Options{}) {}

AppSession::AppSession(Options options) : options_(std::move(options)) {
    // mkdtemp replaces the XXXXXX in place, so `pattern` holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "velorin-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a session folder");
    root_ = pattern;
    home_ = root_ / "home";
    padFolder_ = root_ / "pads";
    probeSocket_ = root_ / "probe";
    for (const auto& folder : {home_, configHome(), home_ / ".local/share", home_ / ".cache", root_ / "runtime",
                               root_ / "tmp", root_ / "bin", root_ / "calls", padFolder_}) {
        fs::create_directories(folder);
    }
    // Owner-only access (0700), as the XDG base directory rules ask of XDG_RUNTIME_DIR.
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    // The FIFOs exist before the app starts, so it sees these pads at launch.
    for (const auto& name : options_.pads) pads_[name] = std::make_unique<Touchpad>(padFolder_ / (name + ".pad"));
    if (options_.config) {
        fs::create_directories(configFile().parent_path());
        std::ofstream(configFile()) << options_.config->dump(2);
    }
    // Order matters: the server yields display_, which every later client needs, and the
    // compositing selection must be owned before the app looks for it.
    try {
        startServer();
        startWindowManager();
        if (options_.tray) startTray();
        if (options_.compositingManager) startCompositingManager();
        startApp();
        waitFor(options_.tray ? trayIcon : "settingsView", startWait);
    } catch (...) {
        shutDown();
        throw;
    }
}

AppSession::~AppSession() { shutDown(); }

void AppSession::startCompositingManager() {
    xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
    // Stored before the error check, so shutDown() disconnects even a failed connection.
    compositingManager_ = c;
    if (xcb_connection_has_error(c)) throw std::runtime_error("no X connection for the compositing manager");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // A 1×1 input-only window serves only as the selection's owner; it is never mapped.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom) throw std::runtime_error("no _NET_WM_CM_S0 atom");
    // X drops a selection when its owner's connection closes, so the connection stays open until
    // shutDown().
    xcb_set_selection_owner(c, window, atom->atom, XCB_CURRENT_TIME);
    free(atom);
    // Owned once the server has answered a later request.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// An appStatus_ of -1 means the app was never reaped, so it was still running or never started.
// root_ is cleared at the end, so a second call neither reports nor removes anything.
void AppSession::shutDown() {
    // An app that ended by itself, not at the session's end, crashed or quit: a fault.
    if (!root_.empty() && !appRunning() && appStatus_ != -1 &&
        !(WIFEXITED(appStatus_) && WEXITSTATUS(appStatus_) == 0)) {
        std::string log = appLog();
        // Only the last 4000 bytes of the log are kept, counted in bytes.
        if (log.size() > 4000) log = "…" + log.substr(log.size() - 4000);
        ADD_FAILURE() << "the app ended with status " << appStatus_ << "\n--- the app's log:\n" << log;
    }
    if (app_ > 0) {
        kill(app_, SIGTERM);
        if (!reap(app_, Seconds(5))) {
            kill(app_, SIGKILL);
            reap(app_, Seconds(5));
        }
        app_ = -1;
    }
    // Clearing the pads closes their FIFO descriptors after the app is gone.
    pads_.clear();
    if (compositingManager_) xcb_disconnect(compositingManager_);
    compositingManager_ = nullptr;
    stop(tray_);
    stop(windowManager_);
    // The server goes last, since the tray and window manager are its clients.
    stop(server_);
    const char* keep = std::getenv("VELORIN_E2E_KEEP");
    // Only the first character is checked, so any value starting with '1' keeps the folder. The
    // error_code overload keeps the destructor from throwing.
    if (!root_.empty() && !(keep && *keep == '1')) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    root_.clear();
}

// stdin is /dev/null, and stdout and stderr both append to `logName` in the session folder. A
// second launch therefore logs to its own file without clobbering app.log.
pid_t AppSession::spawn(const std::vector<std::string>& argv, const std::string& logName) {
    const std::string log = (root_ / logName).string();
    return startProcess(argv, appEnvironment(), [&](posix_spawn_file_actions_t* actions) {
        posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(actions, 1, 2);
    });
}

std::vector<std::string> AppSession::appEnvironment() const {
    // Built from scratch rather than inherited, so the app sees only the session's folders and the
    // few variables copied below.
    std::vector<std::string> env = {
        "HOME=" + home_.string(),
        "XDG_CONFIG_HOME=" + configHome().string(),
        "XDG_DATA_HOME=" + (home_ / ".local/share").string(),
        "XDG_CACHE_HOME=" + (home_ / ".cache").string(),
        "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
        "XDG_SESSION_TYPE=x11",
        "TMPDIR=" + (root_ / "tmp").string(),
        "QT_QPA_PLATFORM=xcb",
        "QT_ACCESSIBILITY=0",
        "NO_AT_BRIDGE=1",
        "VELORIN_TEST_TOUCHPADS=" + padFolder_.string(),
        "VELORIN_PROBE=" + probeSocket_.string(),
    };
    // Empty until startServer() has read the display number.
    if (!display_.empty()) env.push_back("DISPLAY=" + display_);
    // What the tools and the sanitizers need from the test's own environment.
    const char* path = std::getenv("PATH");
    // The session's bin folder comes first, so stubs made by recordProgram() shadow the real
    // programs. Without a PATH, /usr/bin:/bin is used.
    env.push_back("PATH=" + (root_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    for (const char* name : {"LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_LIBRARY_PATH",
                             "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    // Test options come last, after every fixed entry.
    for (const auto& [name, value] : options_.environment) env.push_back(name + "=" + value);
    return env;
}

void AppSession::startServer() {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of the child; dup2 to fd 3 below gives Xvfb a copy without
    // that flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    const std::string log = (root_ / "xvfb.log").string();
    try {
        server_ = startProcess(
            {"Xvfb", "-displayfd", "3", "-screen", "0",
             std::to_string(options_.screenWidth) + "x" + std::to_string(options_.screenHeight) + "x24", "-nolisten",
             "tcp", "-noreset"},
            {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin")},
            [&](posix_spawn_file_actions_t* actions) {
                posix_spawn_file_actions_addopen(actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                posix_spawn_file_actions_adddup2(actions, 1, 2);
                // With -displayfd 3, Xvfb writes its chosen display number to fd 3 once it accepts
                // clients.
                posix_spawn_file_actions_adddup2(actions, pipeFds[1], 3);
            });
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    // The parent's write end must close, or the read below would never see end of file if Xvfb
    // died before writing.
    close(pipeFds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start: " + readWhole(root_ / "xvfb.log"));
    // A reply of "99\n" gives ":99".
    display_ = ":" + number;
}

void AppSession::startWindowManager() {
    windowManager_ = spawn({"openbox", "--sm-disable"}, "openbox.log");
    const bool ready = waitUntil(
        [&] {
            // xprop prints "window id" only once a window manager has set _NET_SUPPORTING_WM_CHECK
            // on the root window.
            return runClient({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).output.find("window id") !=
                   std::string::npos;
        },
        Seconds(10));
    if (!ready) throw std::runtime_error("openbox did not start: " + readWhole(root_ / "openbox.log"));
}

void AppSession::startTray() {
    tray_ = spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                   "--SetDockType", "true", "--transparent", "false"},
                  "trayer.log");
    // Ready once some client owns _NET_SYSTEM_TRAY_S0 on this display, polled for up to 10 s.
    const bool ready = waitUntil([&] { return trayOwned(display_); }, Seconds(10));
    if (!ready) throw std::runtime_error("trayer did not start: " + readWhole(root_ / "trayer.log"));
}

// VELORIN_E2E_APP is a build-time path to the app binary.
void AppSession::startApp() { app_ = spawn({VELORIN_E2E_APP}, "app.log"); }

// Throwing a runtime_error fails the gtest case with the tail of the app's log, noting whether the
// app had already ended.
[[noreturn]] void AppSession::fail(const std::string& what) {
    std::string log = appLog();
    if (log.size() > 4000) log = "…" + log.substr(log.size() - 4000);
    throw std::runtime_error(what + (appRunning() ? "" : " (the app has ended)") + "\n--- the app's log:\n" + log);
}

nlohmann::json AppSession::readConfig() const {
    std::error_code error;
    if (!fs::exists(configFile(), error)) return nullptr;
    // Parsing without exceptions gives a discarded value for partial or invalid JSON, mapped to
    // null as for a missing file.
    nlohmann::json parsed = nlohmann::json::parse(readWhole(configFile()), nullptr, false);
    return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
}

std::optional<std::string> AppSession::defaultsValue(const std::string& key) const {
    std::istringstream lines(readWhole(defaultsFile()));
    std::string line;
    bool general = false;
    // Only keys in the [General] group count; any other bracketed line ends it.
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            general = line == "[General]";
            continue;
        }
        // Matching "key=" at the start keeps "tap" from matching "tapSpeed=". The value is
        // returned exactly as written, without unquoting.
        if (general && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

std::string AppSession::probe(const std::string& request) {
    // One connection per request: one line out, one line back.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path longer than sun_path is cut to fit, leaving the final null byte.
    std::strncpy(address.sun_path, probeSocket_.c_str(), sizeof address.sun_path - 1);
    // An app that is not up yet, or has ended, gives an empty reply instead of an error.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {};
    }
    const std::string line = request + "\n";
    std::string reply;
    if (::write(fd, line.data(), line.size()) == ssize_t(line.size())) {
        char c;
        // A 10 s receive timeout keeps a hung app from blocking the test; the reply then holds
        // whatever came before the timeout.
        timeval timeout{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        while (::read(fd, &c, 1) == 1 && c != '\n') reply += c;
    }
    close(fd);
    return reply;
}

std::optional<Rect> AppSession::find(const std::string& path) {
    std::istringstream reply(probe("find " + path));
    Rect r;
    // The reply must start with four integers, "x y width height"; anything else, such as "none"
    // or empty, means not found.
    if (reply >> r.x >> r.y >> r.width >> r.height) return r;
    return std::nullopt;
}

Rect AppSession::waitFor(const std::string& path, Seconds wait) {
    std::optional<Rect> found;
    // Stops early when the app has ended, so fail() can report that without waiting out the full
    // wait.
    waitUntil([&] { return bool(found = find(path)) || !appRunning(); }, wait);
    if (!found) fail("\"" + path + "\" did not show");
    return *found;
}

Rect AppSession::waitForSteady(const std::string& path, Seconds wait) {
    Rect last = waitFor(path, wait);
    // Samples every 100 ms and stops at the first two equal rectangles; after 5 s of motion the
    // latest one is taken. Each sample uses waitFor, so a widget that vanishes here throws.
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
        pause(Seconds(0.1));
        const Rect now = waitFor(path, wait);
        if (now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height) break;
        last = now;
    }
    return last;
}

bool AppSession::waitUntilGone(const std::string& path, Seconds wait) {
    return waitUntil([&] { return !find(path); }, wait);
}

bool AppSession::waitUntil(const std::function<bool()>& done, Seconds wait) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
    for (;;) {
        // done() is tried before the deadline check, so it runs at least once even with a zero
        // wait.
        if (done()) return true;
        if (Clock::now() >= until) return false;
        pause(Seconds(0.05));
    }
}

std::vector<std::string> AppSession::windowTitles() {
    std::vector<std::string> titles;
    // Titles arrive tab-separated on one line.
    std::istringstream reply(probe("windows"));
    std::string title;
    while (std::getline(reply, title, '\t')) titles.push_back(title);
    return titles;
}

std::optional<std::string> AppSession::property(const std::string& path, const std::string& name) {
    const std::string reply = probe("property " + path + " " + name);
    // The probe answers "none" for a missing property; an empty reply means no answer at all.
    if (reply == "none" || reply.empty()) return std::nullopt;
    return reply;
}

fs::path AppSession::screenshot(const std::string& path, const std::string& fileName) {
    const fs::path file = root_ / fileName;
    // The app writes the PNG itself and answers "ok" on success.
    if (probe("grab " + path + " " + file.string()) != "ok") fail("cannot grab \"" + path + "\"");
    return file;
}

AppSession::Run AppSession::runClient(const std::vector<std::string>& argv) {
    int out[2];
    // Close-on-exec keeps the read end out of the child; the write end reaches it through dup2
    // onto fd 1.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    pid_t pid = -1;
    try {
        pid = startProcess(argv, appEnvironment(), [&](posix_spawn_file_actions_t* actions) {
            posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_adddup2(actions, out[1], 1);
            // stderr is discarded, so `output` holds stdout only.
            posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
        });
    } catch (...) {
        close(out[0]);
        close(out[1]);
        throw;
    }
    // The parent's write end must close, or the reads below never see end of file.
    close(out[1]);
    Run run;
    // Output is drained before waitpid, so a client writing more than a pipe buffer holds cannot
    // block forever.
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(out[0], chunk, sizeof chunk)) > 0) run.output.append(chunk, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A client ended by a signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void AppSession::click(const std::string& path) {
    // Clicks the centre only after the widget stops moving, so a sliding entrance is not missed.
    const Rect r = waitForSteady(path);
    clickAt(r.centerX(), r.centerY());
}

void AppSession::chooseItem(const std::string& path, const std::string& text) {
    std::optional<Rect> r;
    // The menu item is polled for the default wait; the app ending stops the loop early.
    waitUntil([&] {
        std::istringstream reply(probe("item " + path + " " + text));
        Rect found;
        if (reply >> found.x >> found.y >> found.width >> found.height) r = found;
        return r.has_value() || !appRunning();
    });
    if (!r) fail("no item \"" + text + "\" in \"" + path + "\"");
    clickAt(r->centerX(), r->centerY());
}

void AppSession::clickAt(int x, int y) {
    // A pause between the move and the press: the widget sees the pointer enter first.
    runClient({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.1", "click", "1"});
}

void AppSession::scrollUntilShown(const std::string& area, const std::string& path) {
    const Rect r = waitForSteady(area);
    // The pointer is moved once; the wheel only scrolls what lies under it.
    runClient({"xdotool", "mousemove", std::to_string(r.centerX()), std::to_string(r.centerY())});
    const bool shown = waitUntil([&] {
        if (find(path) || !appRunning()) return true;
        // X button 5 is one wheel step down, sent only while `path` is not yet found.
        runClient({"xdotool", "click", "5"});
        return false;
    });
    // find() is asked again because the loop also ends when the app exits.
    if (!shown || !find(path)) fail("\"" + path + "\" did not show below \"" + area + "\"");
}

void AppSession::drag(const std::string& path, double from, double to) {
    const Rect r = waitForSteady(path);
    // Fractions of the width at mid height: for x 100, width 200, from 0.2 and to 0.9, the drag
    // runs from x 140 to x 280.
    dragBetween(r.x + int(r.width * from), r.centerY(), r.x + int(r.width * to), r.centerY());
}

void AppSession::dragBetween(int x1, int y1, int x2, int y2) {
    std::vector<std::string> args = {"xdotool", "mousemove", std::to_string(x1), std::to_string(y1),
                                     "sleep",   "0.1",       "mousedown",        "1"};
    // Twelve moves 20 ms apart let the widget see a drag, not a jump. Integer division rounds
    // down: 140 to 280 gives 151 at the first step and 280 at the last.
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        args.insert(args.end(), {"sleep", "0.02", "mousemove", std::to_string(x1 + (x2 - x1) * i / steps),
                                 std::to_string(y1 + (y2 - y1) * i / steps)});
    }
    args.insert(args.end(), {"sleep", "0.1", "mouseup", "1"});
    runClient(args);
}

void AppSession::waitForFocus() {
    // Keys go to the window with the focus, which the window manager hands over a
    // moment after it showed a window.
    if (!waitUntil([&] { return probe("focus") == "yes" || !appRunning(); }) || !appRunning())
        fail("no window of the app has the keyboard focus");
}

void AppSession::key(const std::string& keys) {
    waitForFocus();
    // --clearmodifiers releases held modifiers during the keys so they do not combine with them.
    runClient({"xdotool", "key", "--clearmodifiers", keys});
}

void AppSession::type(const std::string& text) {
    waitForFocus();
    // 30 ms between characters.
    runClient({"xdotool", "type", "--clearmodifiers", "--delay", "30", text});
}

int AppSession::launchAgain() {
    const pid_t second = spawn({VELORIN_E2E_APP}, "second-launch.log");
    // A second instance that hands over should end on its own; after 20 s it is killed and the
    // test fails.
    const auto status = reap(second, Seconds(20));
    if (!status) {
        kill(second, SIGKILL);
        reap(second, Seconds(5));
        fail("the second launch did not end");
    }
    // Ending by a signal gives -1.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

bool AppSession::appRunning() {
    if (app_ <= 0) return false;
    int status = 0;
    // Reaping here is how appStatus_ gets set; once reaped, app_ is -1 and later calls return
    // false without calling waitpid.
    if (waitpid(app_, &status, WNOHANG) == app_) {
        appStatus_ = status;
        app_ = -1;
        return false;
    }
    return true;
}

void AppSession::recordProgram(const std::string& name) {
    const fs::path program = root_ / "bin" / name;
    // The stub appends "$*", its arguments joined by spaces, as one line to calls/<name>; the path
    // is single-quoted for the shell.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << (root_ / "calls" / name).string() << "'\n";
    // owner_all includes the execute bit, so the stub can run from PATH.
    fs::permissions(program, fs::perms::owner_all);
}

std::vector<std::string> AppSession::recordedCalls(const std::string& name) const {
    std::vector<std::string> calls;
    // A program never called has no calls file and gives an empty list.
    std::istringstream lines(readWhole(root_ / "calls" / name));
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
}

std::string AppSession::appLog() const { return readWhole(root_ / "app.log"); }

Touchpad& AppSession::pad(const std::string& name) {
    auto it = pads_.find(name);
    // Only pads from Options::pads or plugPad() exist.
    if (it == pads_.end()) throw std::runtime_error("no pad \"" + name + "\"");
    return *it->second;
}

Touchpad& AppSession::plugPad(const std::string& name) {
    auto& pad = pads_[name];
    // Assigning over an existing pad destroys the old one, closing its descriptor; mkfifo accepts
    // a FIFO still on disk.
    pad = std::make_unique<Touchpad>(padFolder_ / (name + ".pad"));
    return *pad;
}

}  // namespace velorin::e2e
