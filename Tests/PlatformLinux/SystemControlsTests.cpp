// The system commands of a Linux desktop, each against a stand-in for its
// service: GSettings on GLib's in-memory backend over schemas compiled from
// Tests/data/gsettings, Mutter, the screen savers and logind on a private
// session bus, the desktops' programs recorded, DPMS on a private Xvfb.

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <QDBusContext>
#include <QMutex>
#include <QObject>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "FakeDesktopBus.h"
#include "Platform/Linux/QtServices.h"
#include "Platform/Linux/System/DesktopSystemControls.h"
#include "QtTestApp.h"
#include "RecordingProcesses.h"
#include "XSession.h"

using namespace velorin;
using namespace velorin::linux_platform;
using namespace velorin::testing;
namespace fs = std::filesystem;

namespace velorin::testing {

// org.gnome.Mutter.DisplayConfig's PowerSaveMode, written down.
class FakeMutter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.DisplayConfig")
    Q_PROPERTY(int PowerSaveMode READ powerSaveMode WRITE setPowerSaveMode)
public:
    // Read by the test on the main thread and written through the bus on the desktop thread that
    // serve() hands the object to, so both sides lock mutex_.
    int powerSaveMode() {
        QMutexLocker lock(&mutex_);
        return mode_;
    }
    void setPowerSaveMode(int mode) {
        QMutexLocker lock(&mutex_);
        mode_ = mode;
    }

private:
    QMutex mutex_;
    // Starts at 0; the Mutter test expects 3 here once the displays are put to sleep.
    int mode_ = 0;
};

// A screen saver's SetActive, answering `answer`.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // answer_ is what every SetActive returns; false stands for a saver that refuses, which the
    // tests expect to send the controls on to GNOME's saver.
    explicit FakeScreenSaver(bool answer) : answer_(answer) {}
    QStringList calls() {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
public Q_SLOTS:
    // The call is recorded before answering, with `on` formatted as a number, so the tests compare
    // against "SetActive 1".
    bool SetActive(bool on) {
        QMutexLocker lock(&mutex_);
        calls_ << QString("SetActive %1").arg(on);
        return answer_;
    }

private:
    bool answer_;
    QMutex mutex_;
    QStringList calls_;
};

// GNOME's screen saver returns nothing from SetActive, so it only records that it was asked.
class FakeGnomeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")
public:
    QStringList calls() {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
public Q_SLOTS:
    void SetActive(bool on) {
        QMutexLocker lock(&mutex_);
        calls_ << QString("SetActive %1").arg(on);
    }

private:
    QMutex mutex_;
    QStringList calls_;
};

// logind's manager: locks the one session it knows, refuses any other.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // known_ is the one session id LockSession accepts.
    explicit FakeLogind(QString known) : known_(std::move(known)) {}
    QStringList calls() {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
public Q_SLOTS:
    // Every call is recorded before the check, so refused ids show up in calls() too; any other id
    // gets a D-Bus error reply through QDBusContext, which the caller sees as a failed lock.
    void LockSession(const QString& id) {
        QMutexLocker lock(&mutex_);
        calls_ << "LockSession " + id;
        if (id != known_) sendErrorReply("org.freedesktop.login1.NoSuchSession", "No session '" + id + "' known");
    }

private:
    QString known_;
    QMutex mutex_;
    QStringList calls_;
};

}  // namespace velorin::testing

namespace {

// The path joins the process id and this object's address, so two folders alive in one test, or in
// parallel test processes, never share a path; the destructor removes it with everything in it.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("velorin-system-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// Polls up to 500 times, spinning the Qt event loop 10 ms each (about 5 s), so queued callbacks
// and bus replies get delivered; done() is asked once more so a condition met on the final spin
// still counts.
bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) spinEventLoop(10);
    return done();
}

// A key's value as GSettings holds it now.
std::string gsetting(const char* schemaId, const char* key) {
    // A new schema source over the compiled test schemas is built on each call, so the value is
    // read through the same in-memory backend the code under test writes to.
    GSettingsSchemaSource* source =
        g_settings_schema_source_new_from_directory(VELORIN_TEST_SCHEMA_DIR, nullptr, TRUE, nullptr);
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, FALSE);
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    gchar* value = g_settings_get_string(settings, key);
    std::string text = value;
    g_free(value);
    g_object_unref(settings);
    g_settings_schema_unref(schema);
    g_settings_schema_source_unref(source);
    return text;
}

// Puts color-scheme back to its default in both schemas; the in-memory backend keeps writes for
// the whole process, so without this one case would start from the previous case's value.
void resetGSettings() {
    for (const char* id : {"org.gnome.desktop.interface", "org.x.apps.portal"}) {
        GSettingsSchemaSource* source =
            g_settings_schema_source_new_from_directory(VELORIN_TEST_SCHEMA_DIR, nullptr, TRUE, nullptr);
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, FALSE);
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        g_settings_reset(settings, "color-scheme");
        g_object_unref(settings);
        g_settings_schema_unref(schema);
        g_settings_schema_source_unref(source);
    }
}

// Processes written down, whose reads answer from a table and whose exits a test decides.
class ScriptedProcesses : public RecordingProcesses {
public:
    // Keyed by executable, arguments ignored; an executable with no entry makes runAndReadOutput
    // return nullopt, standing for a tool that gives no answer.
    std::map<std::string, std::string> outputs;  // by executable
    std::optional<std::string> runAndReadOutput(const std::string& executable,
                                                const std::vector<std::string>&) override {
        auto it = outputs.find(executable);
        if (it == outputs.end()) return std::nullopt;
        return it->second;
    }
    // Ends the last started program with `status`.
    void exitLast(int status) {
        // Calls the exited callback of the last entry in options, if there is one and it set a
        // callback; otherwise nothing happens.
        if (!options.empty() && options.back().exited) options.back().exited(status);
    }
};

// Each case toggles twice: the first toggle writes the opposite of the first installed key's value
// to every installed key, the second goes back. Cinnamon's key is checked only after the first
// toggle; a missing schema is skipped, and with none installed the failure names it and nothing
// changes.
TEST(SystemControls, gsettingsSwitchesEveryInstalledKeyTheWayTheFirstOneSays) {
    // The in-memory backend keeps every write inside this process; the assertion stops the test if
    // the environment does not select it.
    ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "memory");
    const ColorSchemeKey missing{"org.example.none", "color-scheme", "prefer-dark", "default"};
    struct Case {
        const char* what;
        std::vector<ColorSchemeKey> keys;
        std::optional<std::string> failure;
        std::string gnomeAfterOne, gnomeAfterTwo, cinnamonAfterOne;
    };
    const Case cases[] = {
        {"GNOME", {gnomeColorScheme()}, std::nullopt, "prefer-dark", "default", "default"},
        {"Cinnamon: its own key and GNOME's",
         {cinnamonColorScheme(), gnomeColorScheme()},
         std::nullopt,
         "prefer-dark",
         "default",
         "prefer-dark"},
        {"a key that is not installed is passed over",
         {missing, gnomeColorScheme()},
         std::nullopt,
         "prefer-dark",
         "default",
         "default"},
        {"none installed fails",
         {missing},
         "the light/dark setting (org.example.none is not installed)",
         "default",
         "default",
         "default"},
    };
    for (const auto& c : cases) {
        // Reset per case so every case starts from "default".
        resetGSettings();
        auto lightDark = gsettingsLightDark(c.keys, VELORIN_TEST_SCHEMA_DIR);
        // An empty callback is passed: a failure here comes back from toggle itself, never later.
        EXPECT_EQ(lightDark->toggle({}), c.failure) << c.what;
        EXPECT_EQ(gsetting("org.gnome.desktop.interface", "color-scheme"), c.gnomeAfterOne) << c.what;
        EXPECT_EQ(gsetting("org.x.apps.portal", "color-scheme"), c.cinnamonAfterOne) << c.what;
        EXPECT_EQ(lightDark->toggle({}), c.failure) << c.what;
        EXPECT_EQ(gsetting("org.gnome.desktop.interface", "color-scheme"), c.gnomeAfterTwo) << c.what;
    }
    resetGSettings();
}

// The scheme is read from ColorScheme under [General] in kdeglobals: BreezeDark leads to
// BreezeLight, anything else or no file to BreezeDark. A tool that cannot start fails toggle at
// once with its name; one that exits nonzero is told later through the callback.
TEST(SystemControls, plasmaAppliesTheBreezeSchemeOppositeToTheOneInKdeglobals) {
    using Start = RecordingProcesses::Start;
    struct Case {
        const char* what;
        std::optional<std::string> kdeglobals;
        bool starts;
        int exitStatus;
        std::vector<Start> started;
        std::optional<std::string> failure;
        std::vector<std::string> toldLater;
    };
    const std::string tool = "plasma-apply-colorscheme";
    const Case cases[] = {
        {"dark now", "[General]\nColorScheme=BreezeDark\n", true, 0, {{tool, {"BreezeLight"}}}, {}, {}},
        {"light now", "[General]\r\nColorScheme=BreezeClassic\r\n", true, 0, {{tool, {"BreezeDark"}}}, {}, {}},
        {"no kdeglobals: light", std::nullopt, true, 0, {{tool, {"BreezeDark"}}}, {}, {}},
        {"a ColorScheme in another group does not count",
         "[Colors:View]\nColorScheme=BreezeDark\n[General]\nName=x\n",
         true,
         0,
         {{tool, {"BreezeDark"}}},
         {},
         {}},
        {"the tool fails", std::nullopt, true, 1, {{tool, {"BreezeDark"}}}, {}, {tool}},
        {"the tool is missing", std::nullopt, false, 0, {{tool, {"BreezeDark"}}}, tool, {}},
    };
    for (const auto& c : cases) {
        TempFolder config;
        // The file is written only when the case has contents; the CRLF case checks that Windows
        // line endings still parse.
        if (c.kdeglobals) std::ofstream(config.path / "kdeglobals") << *c.kdeglobals;
        ScriptedProcesses processes;
        // A failing start stands for a tool that is not installed; the expected starts still list
        // it, so the attempt is recorded either way.
        processes.startsSucceed = c.starts;
        std::vector<std::string> told;
        auto lightDark = plasmaLightDark(processes, config.path.string());
        EXPECT_EQ(lightDark->toggle([&](const std::string& what) { told.push_back(what); }), c.failure) << c.what;
        // An exit is simulated only when the start succeeded, since only then would the tool run.
        if (c.starts) processes.exitLast(c.exitStatus);
        EXPECT_EQ(processes.starts, c.started) << c.what;
        EXPECT_EQ(told, c.toldLater) << c.what;
    }
}

// The current theme is read through xfconf-query, a "-dark" folder is looked for in the theme
// folders, and the theme and GNOME's color-scheme are set to match. The work runs through
// QtMainQueue, so toggle returns nullopt and results arrive on the event loop.
TEST(SystemControls, xfceSwitchesItsThemeToTheVariantAndGSettingsAlong) {
    // QtMainQueue needs the Qt application whose event loop until() spins.
    qtApp();
    using Start = RecordingProcesses::Start;
    const std::vector<std::string> query{"-c", "xsettings", "-p", "/Net/ThemeName"};
    auto setTo = [&](const std::string& theme) {
        auto arguments = query;
        arguments.insert(arguments.end(), {"-s", theme});
        return Start{"xfconf-query", arguments};
    };
    struct Case {
        const char* what;
        std::optional<std::string> theme;  // what xfconf-query answers
        std::vector<Start> started;
        std::string gnomeAfter;
        std::vector<std::string> toldLater;
    };
    const Case cases[] = {
        {"light to dark", "Greybird\n", {setTo("Greybird-dark")}, "prefer-dark", {}},
        {"dark to light", "Greybird-Dark\n", {setTo("Greybird")}, "default", {}},
        {"a theme without a dark variant", "Adwaita\n", {}, "default", {"a dark variant of the theme \"Adwaita\""}},
        {"no answer from xfconf", std::nullopt, {}, "default", {"xfconf-query"}},
    };
    for (const auto& c : cases) {
        resetGSettings();
        TempFolder themes;
        // Only Greybird-dark exists, so Adwaita has no dark variant; the first folder, "none", is
        // never created, so a missing theme folder must be passed over.
        fs::create_directories(themes.path / "Greybird-dark");
        ScriptedProcesses processes;
        // Answers end in a newline as a real tool's would; the expected theme names show it is
        // stripped. "Greybird-Dark" going to "Greybird" shows the suffix is matched whatever its
        // case.
        if (c.theme) processes.outputs["xfconf-query"] = *c.theme;
        std::vector<std::string> told;
        // Set by any failure told, one of the two ways until() below ends.
        bool heard = false;
        auto lightDark =
            xfceLightDark(processes, std::make_shared<QtMainQueue>(),
                          {(themes.path / "none").string(), themes.path.string()}, VELORIN_TEST_SCHEMA_DIR);
        EXPECT_EQ(lightDark->toggle([&](const std::string& what) {
            told.push_back(what);
            heard = true;
        }),
                  std::nullopt)
            << c.what;
        // Done once the theme is set, or a failure was told.
        EXPECT_TRUE(until([&] { return heard || !processes.starts.empty(); })) << c.what;
        EXPECT_EQ(processes.starts, c.started) << c.what;
        EXPECT_EQ(gsetting("org.gnome.desktop.interface", "color-scheme"), c.gnomeAfter) << c.what;
        EXPECT_EQ(told, c.toldLater) << c.what;
    }
    resetGSettings();
}

// The string is a colon-separated desktop list. Any GNOME entry, and Unity, choose GNOME's
// setting, but Cinnamon or XFCE anywhere in the list win over GNOME; "GNOME-Flashback" gives none,
// so names match whole, not as prefixes.
TEST(SystemControls, eachDesktopGetsItsOwnLightDarkSetting) {
    using S = LightDarkSetting;
    const struct {
        const char* currentDesktop;
        S expected;
    } cases[] = {
        {"GNOME", S::gnome},
        {"ubuntu:GNOME", S::gnome},
        {"Budgie:GNOME", S::gnome},
        {"Unity", S::gnome},
        {"KDE", S::plasma},
        {"X-Cinnamon", S::cinnamon},
        {"XFCE", S::xfce},
        // Desktops that name GNOME as well keep their own setting.
        {"Cinnamon:GNOME", S::cinnamon},
        {"XFCE:GNOME", S::xfce},
        {"sway", S::none},
        {"Hyprland", S::none},
        {"", S::none},
        {"GNOME-Flashback", S::none},
    };
    for (const auto& c : cases) EXPECT_EQ(lightDarkSettingFor(c.currentDesktop), c.expected) << c.currentDesktop;
}

// Both placeholders fail with exactly the text they were built with.
TEST(SystemControls, elsewhereEachFailsWithWhatIsMissing) {
    EXPECT_EQ(noLightDarkSwitch("a light/dark setting on this desktop")->toggle({}),
              "a light/dark setting on this desktop");
    EXPECT_EQ(noDisplaySleep("display sleep on this Wayland desktop")->sleep({}),
              "display sleep on this Wayland desktop");
}

// A started program succeeds at once; exit 0 tells nothing, a nonzero exit tells the program's
// name later, and a start that fails returns the name at once.
TEST(SystemControls, aProgramOrACompositorPutsTheDisplaysToSleep) {
    ScriptedProcesses processes;
    std::vector<std::string> told;
    auto later = [&](const std::string& what) { told.push_back(what); };
    auto kscreen = programDisplaySleep(processes, "kscreen-doctor", {"--dpms", "off"});
    EXPECT_EQ(kscreen->sleep(later), std::nullopt);
    processes.exitLast(0);
    EXPECT_EQ(processes.starts, (std::vector<RecordingProcesses::Start>{{"kscreen-doctor", {"--dpms", "off"}}}));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(kscreen->sleep(later), std::nullopt);
    processes.exitLast(3);
    EXPECT_EQ(told, std::vector<std::string>{"kscreen-doctor"});
    processes.startsSucceed = false;
    EXPECT_EQ(kscreen->sleep(later), "kscreen-doctor");

    // takes is captured by reference, so changing it after construction changes what the
    // compositor control sees; false makes sleep return the description it was given.
    bool takes = true;
    auto compositor = compositorDisplaySleep([&] { return takes; }, "sway's IPC (output * dpms off)");
    EXPECT_EQ(compositor->sleep({}), std::nullopt);
    takes = false;
    EXPECT_EQ(compositor->sleep({}), "sway's IPC (output * dpms off)");
}

// Xvfb has the DPMS extension but no display to power down: what it answers
// is a failure told, as is a server that is gone. (A real X server powers its
// displays down; nothing here has one.)
TEST(SystemControls, x11DisplaySleepAsksDpmsOnOurOwnConnectionAndTellsWhatIsMissing) {
    // Skips rather than fails on a machine without these programs.
    if (auto missing = missingProgram({"Xvfb", "openbox"})) GTEST_SKIP() << *missing << " is not installed";
    XSession x;
    if (auto error = x.start()) FAIL() << *error;
    // A separate connection of the test's own reads DPMS state independently of the connection
    // x11DisplaySleep opens.
    xcb_connection_t* c = xcb_connect(x.display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr);
    // The reply is null if the request failed, which counts as not capable.
    const bool canSleep = capable && capable->capable;
    free(capable);
    EXPECT_EQ(x11DisplaySleep(x.display())->sleep({}),
              canSleep ? std::nullopt : std::optional<std::string>("the X server's DPMS extension (not available)"));
    if (canSleep) {
        xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->power_level, XCB_DPMS_DPMS_MODE_OFF);
        free(info);
    }
    xcb_disconnect(c);

    // With the server gone the connection cannot be made, and the failure says so.
    x.killServer();
    EXPECT_EQ(x11DisplaySleep(x.display())->sleep({}), "the X server's DPMS extension (no X server)");
}

class SessionServicesTest : public ::testing::Test {
protected:
    // A bus that cannot start skips the test; GTEST_SKIP in SetUp skips the test body.
    void SetUp() override {
        qtApp();
        std::string error;
        if (!bus_.start(error)) GTEST_SKIP() << error;
    }

    // Puts `object` on the bus under `name` at `path`, answering on the desktop's thread.
    void serve(QObject* object, const QString& name, const QString& path) {
        // Each served name gets its own connection, so several fake services can be on the bus in
        // one test.
        QDBusConnection connection = bus_.connect(name);
        ASSERT_TRUE(connection.registerService(name));
        // The object is moved to thread_ before it is exported, so its slots and properties answer
        // there, which is why the fakes guard their state with mutexes.
        thread_.adopt(object);
        ASSERT_TRUE(connection.registerObject(path, object,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }

    // A fresh set of controls per call. The session and system connections both go to the one
    // private bus, the light/dark part is a fixed failure these tests never use, and "7" matches
    // the session FakeLogind knows.
    std::unique_ptr<DesktopSystemControls> controls(std::string sessionId = "7") {
        DesktopSystemControls::Parts parts;
        parts.lightDark = noLightDarkSwitch("none");
        parts.displaySleep = mutterDisplaySleep(bus_.connect("velorin-session"));
        parts.sessionBus = bus_.connect("velorin-session");
        parts.systemBus = bus_.connect("velorin-system");
        parts.sessionId = std::move(sessionId);
        parts.processes = &processes_;
        return std::make_unique<DesktopSystemControls>(std::move(parts));
    }

    PrivateBus bus_;
    DesktopThread thread_;
    ScriptedProcesses processes_;
};

// With no Mutter on the bus the failure starts with the service name followed by a reason in
// parentheses; once it is served, sleep sets PowerSaveMode to 3.
TEST_F(SessionServicesTest, mutterTurnsTheDisplaysOffOrTheFailureSaysWhy) {
    auto without = controls();
    const auto failure = without->sleepDisplay({});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->rfind("org.gnome.Mutter.DisplayConfig (", 0), 0u) << *failure;

    auto* mutter = new FakeMutter;
    serve(mutter, "org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig");
    // New controls are built after serving, so nothing from the first lookup carries over.
    EXPECT_EQ(controls()->sleepDisplay({}), std::nullopt);
    EXPECT_EQ(mutter->powerSaveMode(), 3);
}

// lockSession returns whether logind locked the session; an empty id is sent as "auto", as the
// recorded calls show.
TEST_F(SessionServicesTest, logindLocksOurSessionAndWithoutItTheShortcutIsPressed) {
    EXPECT_FALSE(controls()->lockSession()) << "no logind";
    auto* logind = new FakeLogind("7");
    serve(logind, "org.freedesktop.login1", "/org/freedesktop/login1");
    EXPECT_TRUE(controls("7")->lockSession());
    EXPECT_FALSE(controls("8")->lockSession()) << "a session logind does not know";
    EXPECT_FALSE(controls("")->lockSession()) << "\"auto\" means the caller's, which the stand-in has none of";
    EXPECT_EQ(logind->calls(), (QStringList{"LockSession 7", "LockSession 8", "LockSession auto"}));
}

// The freedesktop saver is asked first, then GNOME's, and only with neither on the bus is
// xdg-screensaver started, whose failures follow the program rules: nonzero exit told later,
// failed start returned at once.
TEST_F(SessionServicesTest, theScreenSaverIsAskedThenGnomesThenXdgScreensaverRuns) {
    using Start = RecordingProcesses::Start;
    const std::vector<Start> fallback{{"xdg-screensaver", {"activate"}}};
    std::vector<std::string> told;
    auto later = [&](const std::string& what) { told.push_back(what); };

    EXPECT_EQ(controls()->startScreenSaver(later), std::nullopt) << "none on the bus";
    EXPECT_EQ(processes_.starts, fallback);
    processes_.exitLast(1);
    EXPECT_EQ(told, std::vector<std::string>{"xdg-screensaver"});
    processes_.startsSucceed = false;
    EXPECT_EQ(controls()->startScreenSaver(later), "xdg-screensaver");
    // Starts are restored and the record cleared so the checks below see only new starts.
    processes_.startsSucceed = true;
    processes_.starts.clear();

    auto* gnome = new FakeGnomeScreenSaver;
    serve(gnome, "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver");
    EXPECT_EQ(controls()->startScreenSaver(later), std::nullopt);
    EXPECT_EQ(gnome->calls(), QStringList{"SetActive 1"});
    EXPECT_TRUE(processes_.starts.empty());

    // A freedesktop saver that answers false is served next to GNOME's; the controls are expected
    // to ask both and start no program.
    auto* refusing = new FakeScreenSaver(false);
    serve(refusing, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver");
    EXPECT_EQ(controls()->startScreenSaver(later), std::nullopt);
    EXPECT_EQ(refusing->calls(), QStringList{"SetActive 1"});
    EXPECT_EQ(gnome->calls(), (QStringList{"SetActive 1", "SetActive 1"})) << "a refusal asks GNOME's";
}

// A freedesktop saver that answers true is enough: nothing else is asked and no program starts.
TEST_F(SessionServicesTest, theFreedesktopScreenSaverIsEnough) {
    auto* saver = new FakeScreenSaver(true);
    serve(saver, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver");
    EXPECT_EQ(controls()->startScreenSaver({}), std::nullopt);
    EXPECT_EQ(saver->calls(), QStringList{"SetActive 1"});
    EXPECT_TRUE(processes_.starts.empty());
}

}  // namespace

#include "SystemControlsTests.moc"
