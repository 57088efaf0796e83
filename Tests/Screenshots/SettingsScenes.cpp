// The settings window at its own size, every tab, on the simulated desktop
// with the application model on it: the General tab with and without the
// input permission and without a compositing manager, the About tab with a
// cheat sheet, the save notice.

#include "SettingsScene.h"

#include "Velorin/App/InputAccess.h"

namespace velorin::screenshots {
namespace {

// The default config for tabScene: only the one pack enabled and no bindings of its own.
AppConfig everyday() {
    AppConfig config;
    config.enabledPacks = {"everyday-mac"};
    return config;
}

// The default `everyday()` is a temporary that lives until the full call ends, long enough for the
// SettingsScene constructor to save it.
std::unique_ptr<QWidget> tabScene(SceneContext& context, SettingsTab tab, bool trusted = true,
                                  QSize size = QSize(820, 580), const AppConfig& config = everyday()) {
    // Passing false gives the permission-missing scenes. Every other scene here keeps the default
    // of true.
    context.sim.accessibility().setTrusted(trusted);
    // The see-through setting starts unset. generalNoCompositing sets it again after construction.
    context.sim.defaults().remove("windowSeeThrough");
    return std::make_unique<SettingsScene>(context, tab, config, size);
}

const SceneRegistrar packs(
    "settings-1-packs", [](SceneContext& c) { return tabScene(c, SettingsTab::packs); }, settingsWindow);
const SceneRegistrar shortcuts(
    "settings-2-shortcuts", [](SceneContext& c) { return tabScene(c, SettingsTab::shortcuts); }, settingsWindow);
const SceneRegistrar sensitivity(
    "settings-3-sensitivity", [](SceneContext& c) { return tabScene(c, SettingsTab::sensitivity); }, settingsWindow);
const SceneRegistrar trackpad(
    "settings-4-trackpad", [](SceneContext& c) { return tabScene(c, SettingsTab::trackpad); }, settingsWindow);
const SceneRegistrar general(
    "settings-5-general", [](SceneContext& c) { return tabScene(c, SettingsTab::general); }, settingsWindow);
// On a desktop where nothing composites: the see-through row is off and says why.
const SceneRegistrar generalNoCompositing(
    "settings-5-general-no-compositing",
    [](SceneContext& c) {
        // The window is built first. Its see-through value of 0.35 and compositing turned off are
        // applied only afterwards.
        auto scene = tabScene(c, SettingsTab::general);
        c.sim.defaults().set("windowSeeThrough", PropertyValue(0.35));
        c.sim.displaySettings().setCompositing(false);
        return scene;
    },
    settingsWindow);
const SceneRegistrar generalMissing(
    "settings-5-general-permission-missing", [](SceneContext& c) { return tabScene(c, SettingsTab::general, false); },
    settingsWindow);
// The General tab for each missing input access, with the steps it gives.
std::unique_ptr<QWidget> missingScene(SceneContext& context, InputAccessFacts facts) {
    // The override is in place only while the scene is constructed. It is then cleared, so scenes
    // built later do not inherit it.
    installInputAccessFacts([facts] { return facts; });
    auto scene = tabScene(context, SettingsTab::general, false);
    installInputAccessFacts({});
    return scene;
}
// Only a false `padsReadable` adds the one unreadable device path, and `uinputLoadsAtBoot` is
// false in every case. For example, facts(true, false, false, false) gives: uinput present but not
// writable, that path unreadable, and no logind.
InputAccessFacts facts(bool uinputExists, bool uinputWritable, bool padsReadable, bool logind) {
    InputAccessFacts f;
    f.uinputExists = uinputExists;
    f.uinputWritable = uinputWritable;
    if (!padsReadable) f.unreadableTouchpads = {"/dev/input/event5"};
    f.logind = logind;
    f.uinputLoadsAtBoot = false;
    return f;
}
// The module is absent and therefore not writable. Touchpads are readable and logind is present,
// so uinput is the only gap.
const SceneRegistrar generalNoModule(
    "settings-5-general-no-uinput-module",
    [](SceneContext& c) { return missingScene(c, facts(false, false, true, true)); }, settingsWindow);
// The module exists but cannot be written. Touchpads are readable and logind is present.
const SceneRegistrar generalUinputRoot(
    "settings-5-general-uinput-owned-by-root",
    [](SceneContext& c) { return missingScene(c, facts(true, false, true, true)); }, settingsWindow);
const SceneRegistrar generalNoLogind(
    "settings-5-general-no-logind", [](SceneContext& c) { return missingScene(c, facts(true, false, false, false)); },
    settingsWindow);
// The About tab at the default 820 by 580, inside settingsWindow, which adds 56 to each dimension.
const SceneRegistrar about(
    "settings-6-about", [](SceneContext& c) { return tabScene(c, SettingsTab::about); }, settingsWindow);
// Each tab in the window at its smallest.
const SceneRegistrar smallShortcuts(
    "settings-min-2-shortcuts-empty-permission-missing",
    [](SceneContext& c) { return tabScene(c, SettingsTab::shortcuts, false, smallestView, AppConfig()); },
    smallestWindow);
// Content at smallestView (720 by 520) inside smallestWindow, which is 56 larger on each axis,
// matching the margin of settingsWindow.
const SceneRegistrar smallSensitivity(
    "settings-min-3-sensitivity",
    [](SceneContext& c) { return tabScene(c, SettingsTab::sensitivity, true, smallestView); }, smallestWindow);
const SceneRegistrar smallTrackpad(
    "settings-min-4-trackpad", [](SceneContext& c) { return tabScene(c, SettingsTab::trackpad, true, smallestView); },
    smallestWindow);
const SceneRegistrar smallGeneral(
    "settings-min-5-general", [](SceneContext& c) { return tabScene(c, SettingsTab::general, true, smallestView); },
    smallestWindow);
const SceneRegistrar smallAbout(
    "settings-min-6-about", [](SceneContext& c) { return tabScene(c, SettingsTab::about, true, smallestView); },
    smallestWindow);
const SceneRegistrar notice(
    "settings-save-notice",
    [](SceneContext& c) {
        auto scene = tabScene(c, SettingsTab::general);
        // The cast holds because tabScene only ever makes a SettingsScene. The error is set
        // straight on the model, so no save is actually attempted.
        static_cast<SettingsScene*>(scene.get())
            ->model()
            .saveError.set("Couldn't save settings: You don't have permission to save the file “config.json”.");
        return scene;
    },
    settingsWindow);

}  // namespace
}  // namespace velorin::screenshots
