// The editor's pickers on the simulated desktop: the gesture picker for each
// kind of gesture and its listening mark, the app scope picker with every app
// and with a list, and the menu command picker with an app's menus, a search,
// the app chooser and each of its guidance screens.

#include "Scene.h"

#include "Platform/Sim/SimMenus.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Editor/AppChooser.h"
#include "Velorin/Editor/AppScopePicker.h"
#include "Velorin/Editor/Composer/AppChoices.h"
#include "Velorin/Editor/GesturePicker.h"
#include "Velorin/Editor/ListeningRing.h"
#include "Velorin/Editor/MenuPicker/MenuCommandPicker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velorin::screenshots {
namespace {

using sim::MenuKey;

// Builds a row holding a gesture picker set to `gesture`, with a listening ring beside it only
// when `listening` is true; the trailing stretch keeps both packed against the left margin of the
// 520 by 90 window.
std::unique_ptr<QWidget> gestureScene(const Gesture& gesture, bool listening) {
    auto content = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(content.get());
    layout->setContentsMargins(24, 24, 24, 24);
    auto* picker = new GesturePicker(content.get());
    picker->setGesture(gesture);
    // Feeds each picked gesture back through setGesture, as an owning editor would, so a pick made
    // in the shown picker is what it then displays.
    QObject::connect(picker, &GesturePicker::gesturePicked, picker,
                     [picker](const Gesture& g) { picker->setGesture(g); });
    layout->addWidget(picker, 0, Qt::AlignVCenter);
    if (listening) layout->addWidget(new ListeningRing(content.get()), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return content;
}

// One fixed window for all four gesture scenes: wide enough for the picker and the ring side by
// side, and 90 high, which leaves 42 for content inside the 24 margins.
constexpr QSize gestureSize(520, 90);

const SceneRegistrar tap(
    "picker-gesture-tap", [](SceneContext&) { return gestureScene(Gesture::tap(3, 2), false); }, gestureSize);
const SceneRegistrar hold(
    "picker-gesture-hold", [](SceneContext&) { return gestureScene(Gesture::hold(4), false); }, gestureSize);
const SceneRegistrar corner(
    "picker-gesture-corner",
    [](SceneContext&) { return gestureScene(Gesture::cornerTap(Gesture::Corner::bottomRight), false); }, gestureSize);
const SceneRegistrar listening(
    "picker-gesture-listening", [](SceneContext&) { return gestureScene(Gesture::tap(2, 1), true); }, gestureSize);

// ---- The app scope picker

void installScopeApps(sim::SimPlatform& sim) {
    // Each pair is a bundle path and its identifier; the order here is the install order, not the
    // order any scene lists them in.
    const std::pair<const char*, const char*> apps[] = {{"/Applications/Notes.app", "com.apple.Notes"},
                                                        {"/Applications/Safari.app", "com.apple.Safari"},
                                                        {"/Applications/Mail.app", "com.apple.mail"}};
    for (const auto& [path, id] : apps) {
        // The app is made both a bundle on disk and an installed app of the simulated workspace,
        // so both of these calls stand behind what the pickers and the chooser show for it.
        sim.bundle().addBundleOnDisk(path, id);
        sim.workspace().installApp(id, path);
    }
}

// An empty `apps` list is what the every-app scene passes; the some-apps scene passes a list.
// Either way the three apps are installed first.
std::unique_ptr<QWidget> scopeScene(SceneContext& context, std::vector<std::string> apps) {
    installScopeApps(context.sim);
    auto content = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(content.get());
    layout->setContentsMargins(24, 24, 24, 24);
    // The open panel answers nothing: the scene only shows the list.
    auto* picker = new AppScopePicker(content.get(), [](QWidget*, auto) {});
    picker->setApps(std::move(apps));
    // Same feedback as the gesture picker: an edit made in the scene goes back into the picker
    // through setApps.
    QObject::connect(picker, &AppScopePicker::appsEdited, picker,
                     [picker](const std::vector<std::string>& edited) { picker->setApps(edited); });
    layout->addWidget(picker);
    layout->addStretch(1);
    return content;
}

constexpr QSize scopeSize(460, 340);

const SceneRegistrar everyApp(
    "picker-scope-every-app", [](SceneContext& context) { return scopeScene(context, {}); }, scopeSize);
const SceneRegistrar someApps(
    "picker-scope-some-apps",
    [](SceneContext& context) {
        // The list is given in a different order from the install order above.
        return scopeScene(context, {"com.apple.Safari", "com.apple.mail", "com.apple.Notes"});
    },
    scopeSize);

// ---- The app chooser behind "Other…" and "Add App…": names and icons, the
// running app first and marked.
const SceneRegistrar appChooser(
    "picker-app-chooser",
    [](SceneContext& context) -> std::unique_ptr<QWidget> {
        installScopeApps(context.sim);
        // Notes is made a running app with process id 40, so the chooser has a running app to put
        // first and mark.
        RunningApplication notes;
        notes.processIdentifier = 40;
        notes.bundleIdentifier = "com.apple.Notes";
        context.sim.workspace().addRunningApp(notes, false);
        // Called after the installs and the running app are in place, so the chooser is built from
        // this scene's desktop.
        InstalledApps::forget();
        auto chooser = std::make_unique<AppChooser>(true);
        // The chooser is owned by the returned unique_ptr; with delete-on-close left on, closing
        // it would make Qt delete a widget the pointer still owns.
        chooser->setAttribute(Qt::WA_DeleteOnClose, false);
        return chooser;
    },
    QSize(420, 360));

// ---- The menu command picker

std::vector<sim::SimElement> writerMenus() {
    // Writer's menu bar: four top-level menus, with an Export submenu under File. Every app the
    // menu scenes start gets these same menus.
    return {sim::menuBarItem(
                "Writer", {sim::menuItem("About Writer"), sim::menuItem("Settings…", MenuKey{",", 0.0, std::nullopt})}),
            sim::menuBarItem("File", {sim::menuItem("New Document", MenuKey{"N", 0.0, std::nullopt}),
                                      sim::menuItem("Open…", MenuKey{"O", 0.0, std::nullopt}),
                                      sim::submenuItem("Export", {sim::menuItem("PDF", MenuKey{"E", 0.0, std::nullopt}),
                                                                  sim::menuItem("Plain Text")})}),
            sim::menuBarItem("Edit", {sim::menuItem("Undo", MenuKey{"Z", 0.0, std::nullopt}),
                                      sim::menuItem("Copy", MenuKey{"C", 0.0, std::nullopt}),
                                      sim::menuItem("Paste", MenuKey{"V", 0.0, std::nullopt}),
                                      sim::menuItem("Paste and Match Style", {}, false)}),
            sim::menuBarItem("View", {sim::menuItem("Zoom In", MenuKey{"+", 0.0, std::nullopt}),
                                      sim::menuItem("Zoom Out", MenuKey{"-", 0.0, std::nullopt})})};
}

// The desktop as a menu scene wants it: the permission as given, and no app
// running but the ones the scene starts.
void menuDesk(sim::SimPlatform& sim, bool trusted) {
    // The permission is set as the scene asks; the no-permission scene passes false.
    sim.accessibility().setTrusted(trusted);
    // Removes every app already running, so apps left over from other scenes do not turn up in the
    // any-app chooser.
    for (const RunningApplication& app : sim.workspace().runningApplications()) {
        sim.workspace().removeRunningApp(app.processIdentifier, false);
    }
}

void runApp(sim::SimPlatform& sim, std::int32_t pid, const std::string& id, const std::string& name) {
    RunningApplication app;
    app.processIdentifier = pid;
    app.bundleIdentifier = id;
    app.localizedName = name;
    // The menu bar is installed under the app's process id before the app is added as running.
    sim::installMenuBar(sim.accessibility(), pid, sim::menuBar(writerMenus()));
    sim.workspace().addRunningApp(app, false);
}

// Both of the picker's callbacks do nothing. A non-empty `query` is typed into the search field
// only after the content is shown.
std::unique_ptr<QWidget> menuScene(SceneContext& context, std::vector<std::string> apps,
                                   const QString& query = QString()) {
    auto content = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(content.get());
    layout->setContentsMargins(20, 20, 20, 20);
    auto* picker = new MenuCommandPicker(
        std::move(apps), [](const MenuCommand&) {}, [] {}, content.get());
    layout->addWidget(picker, 0, Qt::AlignCenter);
    // After showing, the simulated desktop is run until idle before the picture is taken. With a
    // query, the text goes into the child named "menuPicker.search" and the desktop is run until
    // idle again so the filtered list shows. If no child has that name, the query is left unused.
    context.afterShow([&sim = context.sim, picker, query] {
        sim.runUntilIdle();
        if (query.isEmpty()) return;
        if (auto* search = picker->findChild<QLineEdit*>("menuPicker.search")) {
            search->setText(query);
            sim.runUntilIdle();
        }
    });
    return content;
}

// The picker's side plus 40 is twice the 20 margin set in menuScene; for a side of 400, for
// example, the window would be 440 by 440.
constexpr QSize menuSize(MenuCommandPicker::side + 40, MenuCommandPicker::side + 40);

const SceneRegistrar menuCommands(
    "picker-menu-commands",
    [](SceneContext& context) {
        menuDesk(context.sim, true);
        // Process id 41; the any-app scene gives its second app 42, so the two menu bars are kept
        // apart.
        runApp(context.sim, 41, "com.example.writer", "Writer");
        return menuScene(context, {"com.example.writer"});
    },
    menuSize);

const SceneRegistrar menuSearch(
    "picker-menu-search",
    [](SceneContext& context) {
        menuDesk(context.sim, true);
        runApp(context.sim, 41, "com.example.writer", "Writer");
        return menuScene(context, {"com.example.writer"}, "paste");
    },
    menuSize);

// Any app: the header's chooser lists every running app.
const SceneRegistrar menuAnyApp(
    "picker-menu-any-app",
    [](SceneContext& context) {
        menuDesk(context.sim, true);
        runApp(context.sim, 41, "com.example.writer", "Writer");
        runApp(context.sim, 42, "com.example.sketch", "Sketch");
        // An empty list of apps: the header's chooser then offers every running app, here Writer
        // and Sketch.
        return menuScene(context, {});
    },
    menuSize);

// In the default window, lower than the picker: it is bounded as every
// sheet is, its list scrolling.
const SceneRegistrar menuLowWindow(
    "picker-menu-low-window",
    [](SceneContext& context) {
        menuDesk(context.sim, true);
        runApp(context.sim, 41, "com.example.writer", "Writer");
        // A bare window at the default 820 by 580, with the picker presented over it through its
        // sheet host instead of sitting in a layout.
        auto window = std::make_unique<QWidget>();
        auto picker = std::make_unique<MenuCommandPicker>(
            std::vector<std::string>{"com.example.writer"}, [](const MenuCommand&) {}, [] {});
        SheetHost::over(window.get()).present(std::move(picker));
        // No query here; the step only runs the simulated desktop until idle.
        context.afterShow([&sim = context.sim] { sim.runUntilIdle(); });
        return window;
    },
    QSize(820, 580));

const SceneRegistrar menuNoPermission(
    "picker-menu-no-permission",
    [](SceneContext& context) {
        // The permission is withheld while Writer still runs with its menus, so the only
        // difference from the menu-commands scene is the permission.
        menuDesk(context.sim, false);
        runApp(context.sim, 41, "com.example.writer", "Writer");
        return menuScene(context, {"com.example.writer"});
    },
    menuSize);

const SceneRegistrar menuNotRunning(
    "picker-menu-not-running",
    [](SceneContext& context) {
        menuDesk(context.sim, true);
        // Safari is installed but never started, and the picker is asked for its menus.
        context.sim.workspace().installApp("com.apple.Safari", "/Applications/Safari.app");
        return menuScene(context, {"com.apple.Safari"});
    },
    menuSize);

const SceneRegistrar menuNotInstalled(
    "picker-menu-not-installed",
    [](SceneContext& context) {
        menuDesk(context.sim, true);
        // The picker is asked for an identifier that is neither installed nor running.
        return menuScene(context, {"com.example.gone"});
    },
    menuSize);

}  // namespace
}  // namespace velorin::screenshots
