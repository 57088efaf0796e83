/*
 * Checks the Linux platform pieces one by one: process running and launching (arguments without a
 * shell, a detached session, working folder, environment and exit statuses delivered on the Qt
 * event loop), autostart entries and which program login starts, mouse button tracking from input
 * events, conversion between X root pixels and points, window size hints and decorations, and a
 * virtual keyboard with no uinput device. Tests make their own temporary folders, fork a helper
 * process where a process group is needed, and poll for asynchronous results in bounded loops.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "Platform/Linux/Input/PointerButtons.h"
#include "Platform/Linux/Keys/VirtualKeyboard.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxLoginItems.h"
#include "Platform/Linux/LinuxProcesses.h"
#include "Platform/Linux/QtServices.h"
#include "Platform/Linux/X11/DesktopGeometry.h"
#include "Platform/Linux/X11/X11Desktop.h"
#include "QtTestApp.h"

using namespace velorin;
using namespace velorin::linux_platform;
using velorin::testing::qtApp;
using velorin::testing::spinEventLoop;
namespace fs = std::filesystem;

namespace {
// Unique per process and per object address, removed with its contents on destruction.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("velorin-test-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};
}  // namespace

// echo's output shows each argument passed as given: no word splitting, no $HOME expansion, no ";"
// or "*" handling. printf is found through PATH, and a missing tool gives nullopt, not an empty
// string.
TEST(LinuxProcesses, argumentsArriveAsGivenWithoutAShell) {
    LinuxProcesses p;
    EXPECT_EQ(p.runAndReadOutput("/bin/echo", {"a b", "$HOME", ";", "*"}), "a b $HOME ; *\n");
    EXPECT_EQ(p.runAndReadOutput("printf", {"%s|", "x"}), "x|");
    EXPECT_FALSE(p.runAndReadOutput("/no/such/tool", {}));
}

// start returns before the program finishes, so the marker is polled for up to 2 s; the second
// start uses a path the test expects not to exist and must report false.
TEST(LinuxProcesses, startReportsWhetherTheProgramStarted) {
    LinuxProcesses p;
    TempFolder tmp;
    const auto marker = tmp.path / "ran";
    EXPECT_TRUE(p.start("/usr/bin/touch", {marker.string()}));
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) usleep(10000);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(p.start("/usr/bin/shortcuts", {"run", "x"}));
}

// A process that is not a zombie: started and not yet ended.
bool running(pid_t pid) {
    // In /proc/<pid>/stat the state letter is two characters after the last ')', searched from the
    // end because the command name may itself hold ')'. For "1234 (sleep) S ..." the ')' is at 11
    // and the state 'S' at 13; a gone process leaves the text empty and gives false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The launcher is forked into a group of its own; a program it starts must get a session of its
// own so that SIGINT to the group does not reach it.
TEST(LinuxProcesses, aStartedProgramOutlivesASignalToOurProcessGroup) {
    TempFolder tmp;
    const auto pidFile = tmp.path / "pid";
    // A launcher in a process group of its own stands for us started from a
    // terminal; Ctrl-C signals the whole group.
    const pid_t launcher = fork();
    ASSERT_GE(launcher, 0);
    if (launcher == 0) {
        // Both child and parent set the group, so it exists before kill() whichever runs first.
        setpgid(0, 0);
        LinuxProcesses p;
        // The path after the script becomes $0, so sh writes its pid there; exec keeps that pid
        // for sleep.
        const bool started = p.start("/bin/sh", {"-c", "echo $$ > \"$0\"; exec sleep 30", pidFile.string()});
        if (!started) _exit(1);
        // Keeps the launcher alive until SIGINT ends it by default, which WIFSIGNALED checks.
        pause();
        _exit(0);
    }
    setpgid(launcher, launcher);
    pid_t child = 0;
    // Polls up to 5 s; an empty or half-written file reads as 0 and is tried again.
    for (int i = 0; i < 500 && child == 0; ++i) {
        std::ifstream in(pidFile);
        if (!(in >> child)) child = 0;
        if (child == 0) usleep(10000);
    }
    ASSERT_NE(child, 0) << "the program never started";
    // A negative pid signals every process in the launcher's group.
    kill(-launcher, SIGINT);
    int status = 0;
    waitpid(launcher, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    // 100 ms for the signal to reach anything it might.
    usleep(100000);
    EXPECT_TRUE(running(child)) << "the program ended with its launcher's process group";
    // A session id equal to the pid makes the program its own session leader.
    EXPECT_EQ(getsid(child), child);
    // The sleep would run 30 s otherwise.
    kill(child, SIGKILL);
}

// Statuses arrive on the Qt event loop; a death by signal is reported as 128 plus the signal, so
// the second launch gives 100 + 128 + 15 = 243. They are sorted since the two exits may come in
// either order.
TEST(LinuxProcesses, aLaunchHasItsFolderItsEnvironmentAndHearsOfItsExit) {
    qtApp();
    LinuxProcesses p(std::make_shared<QtMainQueue>());
    TempFolder tmp;
    const auto out = tmp.path / "out";
    std::vector<int> statuses;
    LaunchOptions options;
    options.workingDirectory = tmp.path.string();
    options.environment = {{"VELORIN_TEST_VALUE", "a b"}, {"HOME", "/nowhere"}};
    options.exited = [&](int s) { statuses.push_back(s); };
    ASSERT_TRUE(
        p.launch("/bin/sh", {"-c", "{ pwd; echo \"$VELORIN_TEST_VALUE\"; echo \"$HOME\"; } > out; exit 3"}, options));
    // The first launch is expected to keep the callback it was given, so its exit still arrives as
    // 3.
    options.exited = [&](int s) { statuses.push_back(100 + s); };
    ASSERT_TRUE(p.launch("/bin/sh", {"-c", "kill -TERM $$"}, options));
    for (int i = 0; i < 500 && statuses.size() < 2; ++i) spinEventLoop(10);
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{3, 100 + 128 + SIGTERM}));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The canonical path is compared, so a temporary folder reached through a symlink still
    // matches what pwd prints.
    EXPECT_EQ(text.str(), fs::canonical(tmp.path).string() + "\na b\n/nowhere\n");
    EXPECT_FALSE(p.launch("/no/such/tool", {}, options));
}

// Exec quotes the path because it holds a space; removing an entry that is already gone must not
// throw.
TEST(LinuxLoginItems, registersAndRemovesAnAutostartEntry) {
    TempFolder tmp;
    LinuxLoginItems items((tmp.path / "autostart").string(), "/opt/My Apps/velorin");
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    items.registerMainApp();
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    std::ifstream in(items.entryPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Exec=\"/opt/My Apps/velorin\"\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Type=Application\n"), std::string::npos);
    items.unregisterMainApp();
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_NO_THROW(items.unregisterMainApp());
}

// Hidden=true, X-GNOME-Autostart-enabled=false, or text that is no entry all count as not
// registered.
TEST(LinuxLoginItems, anEntrySwitchedOffByTheSessionSettingsIsNotRegistered) {
    TempFolder tmp;
    LinuxLoginItems items(tmp.path.string(), "/usr/bin/velorin");
    const std::pair<const char*, LoginItemStatus> cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=velorin\n", LoginItemStatus::enabled},
        {"[Desktop Entry]\nType=Application\nExec=velorin\nHidden=true\n", LoginItemStatus::notRegistered},
        {"[Desktop Entry]\nType=Application\nExec=velorin\nX-GNOME-Autostart-enabled=false\n",
         LoginItemStatus::notRegistered},
        {"not an entry", LoginItemStatus::notRegistered},
    };
    for (const auto& [text, expected] : cases) {
        // trunc replaces the file, so each case sees only its own text.
        std::ofstream(items.entryPath(), std::ios::trunc) << text;
        EXPECT_EQ(items.status(), expected) << text;
    }
    // Registering again puts back an entry that is on.
    items.registerMainApp();
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
}

// Login starts the installed program where there is one, else the running one.
TEST(LinuxLoginItems, theAutostartProgram_isTheInstalledOneWhenItIsThere) {
    // Here any program under /usr/ counts as installed. The user folder comes first; an entry
    // whose program is not installed is passed over, and a Hidden user entry hides the system one,
    // leaving the running program.
    TempFolder tmp;
    const std::string running = "/home/me/velorin/build/default/Sources/Velorin/velorin";
    const std::string user = (tmp.path / "user").string();
    const std::string system = (tmp.path / "system").string();
    const std::vector<std::string> folders = {user, system};
    const auto installed = [](const std::string& program) { return program.rfind("/usr/", 0) == 0; };
    struct Case {
        const char* name;
        const char* userEntry;    // nullptr: none
        const char* systemEntry;  // nullptr: none
        std::string expected;
    };
    const Case cases[] = {
        {"nothing installed", nullptr, nullptr, running},
        {"installed", nullptr, "[Desktop Entry]\nType=Application\nExec=/usr/local/bin/velorin\n",
         "/usr/local/bin/velorin"},
        {"a quoted path with a space", nullptr, "[Desktop Entry]\nType=Application\nExec=\"/usr/my apps/velorin\"\n",
         "/usr/my apps/velorin"},
        {"the user's own entry comes first", "[Desktop Entry]\nType=Application\nExec=/usr/bin/velorin\n",
         "[Desktop Entry]\nType=Application\nExec=/usr/local/bin/velorin\n", "/usr/bin/velorin"},
        {"an entry whose program is gone", "[Desktop Entry]\nType=Application\nExec=/opt/gone/velorin\n",
         "[Desktop Entry]\nType=Application\nExec=/usr/local/bin/velorin\n", "/usr/local/bin/velorin"},
        {"removed by the user", "[Desktop Entry]\nType=Application\nExec=/usr/bin/velorin\nHidden=true\n",
         "[Desktop Entry]\nType=Application\nExec=/usr/local/bin/velorin\n", running},
        {"not an entry", nullptr, "garbage", running},
    };
    for (const auto& c : cases) {
        // Wiped per case so entries from an earlier case cannot leak in.
        fs::remove_all(tmp.path);
        for (const auto& [folder, text] : {std::pair{user, c.userEntry}, std::pair{system, c.systemEntry}}) {
            fs::create_directories(folder);
            if (text) std::ofstream(folder + "/velorin.desktop") << text;
        }
        EXPECT_EQ(autostartProgram(running, folders, installed), c.expected) << c.name;
    }
}

// A file stands where a folder must be made, so registering throws LoginItemError instead.
TEST(LinuxLoginItems, aFolderThatCannotBeMadeIsAnError) {
    TempFolder tmp;
    std::ofstream(tmp.path / "file") << "x";
    LinuxLoginItems items((tmp.path / "file" / "autostart").string(), "/usr/bin/velorin");
    try {
        items.registerMainApp();
        FAIL() << "registered under a file";
    } catch (const LoginItemError& e) {
        EXPECT_NE(e.description().find("Couldn't create"), std::string::npos) << e.description();
    }
}

// A press is reported per device, so device 2 pressing a button already down on device 1 is
// reported again; a repeat (value 2), a release and keys that are not buttons report nothing.
// forget() drops a device's buttons. A middle press is tracked by isDown but not reported.
TEST(ButtonState, pressesAreNoticedOncePerButtonAndDevice) {
    ButtonState s;
    auto key = [](int code, int value) {
        input_event e{};
        e.type = EV_KEY;
        e.code = static_cast<std::uint16_t>(code);
        e.value = value;
        return e;
    };
    EXPECT_EQ(s.feed(1, key(BTN_LEFT, 1)), MouseButton::left);
    EXPECT_TRUE(s.isDown(MouseButton::left));
    EXPECT_EQ(s.feed(1, key(BTN_LEFT, 2)), std::nullopt);       // repeat
    EXPECT_EQ(s.feed(2, key(BTN_LEFT, 1)), MouseButton::left);  // another device
    EXPECT_EQ(s.feed(1, key(BTN_LEFT, 0)), std::nullopt);
    EXPECT_TRUE(s.isDown(MouseButton::left));  // still down on device 2
    s.forget(2);
    EXPECT_FALSE(s.isDown(MouseButton::left));
    EXPECT_EQ(s.feed(1, key(BTN_RIGHT, 1)), MouseButton::right);
    EXPECT_EQ(s.feed(1, key(BTN_MIDDLE, 1)), std::nullopt);
    EXPECT_TRUE(s.isDown(MouseButton::center));
    EXPECT_EQ(s.feed(1, key(KEY_A, 1)), std::nullopt);
}

TEST(ButtonState, aButtonHeldWhenTheDeviceOpensIsDownWithoutANotice) {
    ButtonState s;
    auto key = [](int code, int value) {
        input_event e{};
        e.type = EV_KEY;
        e.code = static_cast<std::uint16_t>(code);
        e.value = value;
        return e;
    };
    // seed sets a device's state as read at open; the first two flags are left and right, as the
    // checks show. A press of an already-down button reports nothing.
    s.seed(3, true, false, false);
    EXPECT_TRUE(s.isDown(MouseButton::left));
    EXPECT_FALSE(s.isDown(MouseButton::right));
    EXPECT_EQ(s.feed(3, key(BTN_LEFT, 1)), std::nullopt);  // already down
    EXPECT_EQ(s.feed(3, key(BTN_LEFT, 0)), std::nullopt);
    EXPECT_EQ(s.feed(3, key(BTN_LEFT, 1)), MouseButton::left);
    // Seeding again (after lost events) takes the device's word for it.
    s.seed(3, false, true, false);
    EXPECT_FALSE(s.isDown(MouseButton::left));
    EXPECT_TRUE(s.isDown(MouseButton::right));
}

// DesktopUnits holds the primary screen's rectangle in root pixels and a scale. Bottom-left y is
// primary height minus the rectangle's bottom, in points: 800 − (50 + 300) = 450; with the primary
// at 1920,0, 800 − 1080 = −280; at scale 2, 900 − (50 + 300) = 550.
TEST(DesktopUnits, rootPixelsBecomeTheSystemsPoints) {
    struct Case {
        const char* name;
        DesktopUnits units;
        Rect rootPixels;
        Point topLeft;    // of the rectangle, from the primary screen's top left
        Rect bottomLeft;  // from the primary screen's bottom left, y up
    };
    const Case cases[] = {
        {"primary at the root's corner",
         {{{0, 0}, {1280, 800}}, 1},
         {{100, 50}, {400, 300}},
         {100, 50},
         {{100, 450}, {400, 300}}},
        {"a screen left of the primary",
         {{{1920, 0}, {1280, 800}}, 1},
         {{0, 0}, {1920, 1080}},
         {-1920, 0},
         {{-1920, -280}, {1920, 1080}}},
        {"a screen above the primary",
         {{{0, 1080}, {1280, 800}}, 1},
         {{0, 0}, {1920, 1080}},
         {0, -1080},
         {{0, 800}, {1920, 1080}}},
        {"two device pixels per point",
         {{{0, 0}, {2880, 1800}}, 2},
         {{200, 100}, {800, 600}},
         {100, 50},
         {{100, 550}, {400, 300}}},
        {"no scale counts as one", {{{0, 0}, {100, 100}}, 0}, {{10, 10}, {20, 20}}, {10, 10}, {{10, 70}, {20, 20}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.units.topLeftPoint(c.rootPixels.origin), c.topLeft) << c.name;
        EXPECT_EQ(c.units.rootPixel(c.topLeft), c.rootPixels.origin) << c.name;
        // Pixels to points and back must give the same size.
        EXPECT_EQ(c.units.pixels(c.units.points(c.rootPixels.size)), c.rootPixels.size) << c.name;
        EXPECT_EQ(c.units.bottomLeftRect(c.rootPixels), c.bottomLeft) << c.name;
    }
}

// A terminal sizes in character cells above a base; a fixed dialog not at all.
TEST(DesktopUnits, aRequestedSizeIsConstrainedAsWindowManagersDo) {
    // Hints are minimum, maximum, base and increment. Width is base plus whole steps not above the
    // request: (640 − 4) / 9 = 70 steps, 4 + 630 = 634; (800 − 4) / 17 = 46 steps, 4 + 782 = 786.
    // With no base the minimum counts from: 10 + 46·17 = 792.
    struct Case {
        const char* name;
        SizeHints hints;
        Size requested, expected;
    };
    const Case cases[] = {
        {"no hints", {}, {640, 800}, {640, 800}},
        {"cells of 9x17 above a base of 4x4",
         {std::nullopt, std::nullopt, Size{4, 4}, Size{9, 17}},
         {640, 800},
         {634, 786}},
        {"cells counted from the minimum without a base",
         {Size{10, 10}, std::nullopt, std::nullopt, Size{9, 17}},
         {640, 800},
         {640, 792}},
        {"a fixed size", {Size{300, 200}, Size{300, 200}, std::nullopt, std::nullopt}, {640, 800}, {300, 200}},
        {"below the minimum", {Size{400, 300}, std::nullopt, std::nullopt, std::nullopt}, {100, 100}, {400, 300}},
    };
    for (const auto& c : cases) EXPECT_EQ(constrainedClientSize(c.requested, c.hints), c.expected) << c.name;

    // Decorations outside, a client-drawn shadow inside: what is seen.
    const WindowParts parts{{{100, 100}, {400, 300}}, {1, 1, 20, 1}, {10, 10, 5, 15}};
    EXPECT_EQ(parts.visibleFrame(), (Rect{{109, 85}, {382, 301}}));
    EXPECT_EQ(parts.visibleSize(parts.clientSize({640, 800})), (Size{640, 800}));
    EXPECT_EQ(parts.outerOrigin({0, 0}), (Point{-10, -5}));
}

// The client at 30,60 (400x300) inside its window manager's frame window.
TEST(DesktopUnits, decorationsAreWhatTheWindowManagerDeclaresWithinItsFrame) {
    // Each declared edge is cut to the frame's reach beyond the client; with nothing declared the
    // reach is used. Reach in the first case is left 30 − 25 = 5, top 60 − 30 = 30; the narrower
    // frame reaches 60 − 50 = 10 at the top, so 30 becomes 10.
    struct Case {
        const char* name;
        Rect outer;
        std::optional<FrameEdges> declared;
        FrameEdges expected;
    };
    const Rect client{{30, 60}, {400, 300}};
    const Case cases[] = {
        {"a frame exactly around its decorations", {{25, 30}, {410, 335}}, FrameEdges{5, 5, 30, 5}, {5, 5, 30, 5}},
        {"invisible borders for resizing around the visible frame",
         {{4, 14}, {452, 372}},
         FrameEdges{0, 0, 37, 0},
         {0, 0, 37, 0}},
        {"a declaration left over once the frame went away", client, FrameEdges{0, 0, 37, 0}, {0, 0, 0, 0}},
        {"a frame narrower on one side than declared", {{25, 50}, {410, 315}}, FrameEdges{5, 5, 30, 5}, {5, 5, 10, 5}},
        {"nothing declared: the frame window's reach", {{25, 30}, {410, 335}}, std::nullopt, {5, 5, 30, 5}},
        {"nothing declared, no frame", client, std::nullopt, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(decorationsWithin(client, c.outer, c.declared), c.expected) << c.name;
}

// A missing path and /dev/null both give a keyboard that cannot open, write or name a device node,
// and accessibility reports the process as not trusted.
TEST(VirtualKeyboard, withoutAUinputDeviceNothingIsTrustedAndNothingPosts) {
    // Missing, and present but not a uinput device.
    for (const char* path : {"/nonexistent/uinput", "/dev/null"}) {
        auto keyboard = std::make_shared<VirtualKeyboard>(path);
        EXPECT_FALSE(keyboard->ensure()) << path;
        EXPECT_FALSE(keyboard->write({{KEY_C, 1}})) << path;
        EXPECT_FALSE(keyboard->deviceNode()) << path;
        // Built with an empty display name and default units.
        LinuxAccessibility ax(std::make_shared<X11Desktop>(""), keyboard, [] { return DesktopUnits{}; });
        EXPECT_FALSE(ax.isProcessTrusted()) << path;
        EXPECT_FALSE(ax.isProcessTrustedWithPrompt()) << path;
        // Without an X server window attributes cannot be read.
        EXPECT_EQ(ax.copyAttributeValue(ax.applicationElement(1), "AXFocusedWindow"),
                  AttributeValue{AXFailure{AXError::cannotComplete}});
    }
}
