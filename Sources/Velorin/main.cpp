// The process entry: one instance per user, the desktop's platform, then the
// application until it quits.

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include <unistd.h>

#include "Actions/KeyNames.h"
#include "Platform/Linux/DesktopEffects.h"
#include "Platform/Linux/Input/TouchpadAccess.h"
#include "Platform/Linux/Keys/KeyRules.h"
#include "Platform/Linux/LinuxPlatform.h"
#include "Platform/Platform.h"
#include "Support/LoginSession.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/InputAccess.h"
#include "Velorin/App/SingleInstance.h"
#include "Velorin/App/VelorinApp.h"
#include "Velorin/App/WindowEffects.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Settings/SettingsContent.h"
#include "Velorin/Settings/SettingsView.h"

// Under LeakSanitizer: libraries that keep their allocations until the process
// ends (the session bus connection, the font caches) are not our leaks; the app
// quits without tearing anything down.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }

namespace {

// What the desktop's compositor gives behind the settings window.
velorin::WindowEffects desktopEffects() {
    using velorin::linux_platform::CompositorBackdrop;
    using velorin::linux_platform::DesktopEffects;
    velorin::WindowEffects effects;
    effects.backdrop = [] {
        switch (DesktopEffects::backdrop()) {
            case CompositorBackdrop::none:
                return velorin::WindowEffects::Backdrop::opaque;
            case CompositorBackdrop::translucent:
                return velorin::WindowEffects::Backdrop::translucent;
            case CompositorBackdrop::blurred:
                return velorin::WindowEffects::Backdrop::blurred;
        }
        return velorin::WindowEffects::Backdrop::opaque;
    };
    effects.setBlurBehind = [](QWidget* window, bool on) {
        DesktopEffects::setBlurBehind(static_cast<std::uintptr_t>(window->winId()), on);
    };
    return effects;
}

// Keys are shown as the Linux key rules press them on the desktop found.
void installDesktopKeys() {
    namespace lp = velorin::linux_platform;
    using M = velorin::KeyCombo::Modifiers;
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    const lp::DesktopKind desktop = lp::desktopKind(current ? current : "");
    velorin::DesktopKeys keys;
    keys.systemShortcut = [desktop](const velorin::KeyCombo& combo) -> std::optional<std::vector<std::string>> {
        std::uint64_t flags = 0;
        if (combo.modifiers.contains(M::command)) flags |= velorin::event_flags::command;
        if (combo.modifiers.contains(M::control)) flags |= velorin::event_flags::control;
        if (combo.modifiers.contains(M::option)) flags |= velorin::event_flags::alternate;
        if (combo.modifiers.contains(M::shift)) flags |= velorin::event_flags::shift;
        if (auto shortcut = lp::desktopShortcut(combo.keyCode, flags, desktop)) return lp::keyCapNames(*shortcut);
        return std::nullopt;
    };
    keys.isTerminal = [](const std::string& app) { return lp::keyStyle(app) == lp::KeyStyle::terminal; };
    velorin::installDesktopKeys(std::move(keys));
}

bool anyExists(std::initializer_list<const char*> paths) {
    std::error_code error;
    for (const char* p : paths) {
        if (std::filesystem::exists(p, error)) return true;
    }
    return false;
}

// What input access this session has, read afresh each time it is asked.
void installInputAccessFacts() {
    velorin::installInputAccessFacts([] {
        velorin::InputAccessFacts facts;
        std::error_code error;
        facts.uinputExists = std::filesystem::exists("/dev/uinput", error);
        facts.uinputWritable = facts.uinputExists && ::access("/dev/uinput", W_OK) == 0;
        facts.unreadableTouchpads = velorin::linux_platform::unreadableTouchpads();
        facts.logind = velorin::LoginSession::current().has_value();
        // The package puts the uaccess rule where udev reads it; an install
        // under another prefix leaves it beside the program's folder.
        if (!anyExists({"/usr/lib/udev/rules.d/70-velorin.rules", "/lib/udev/rules.d/70-velorin.rules",
                        "/etc/udev/rules.d/70-velorin.rules"})) {
            const std::filesystem::path beside =
                std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                "../udev/rules.d/70-velorin.rules";
            facts.uaccessRuleToCopy = std::filesystem::exists(beside, error)
                                          ? std::filesystem::weakly_canonical(beside, error).string()
                                          : std::string("packaging/udev/70-velorin.rules");
        }
        auto& bundle = velorin::platform::current().bundle();
        facts.groupRule =
            bundle.pathForResource("70-velorin-uinput", "rules", "").value_or("packaging/udev/70-velorin-uinput.rules");
        facts.uinputLoadsAtBoot = anyExists({"/usr/lib/modules-load.d/velorin.conf", "/lib/modules-load.d/velorin.conf",
                                             "/etc/modules-load.d/velorin.conf"});
        return facts;
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The water's OpenGL contexts take their format from the default, which must be set first.
    velorin::WaterLayer::useSurfaceFormat();
    QApplication application(argc, argv);
    velorin::VelorinApp::setApplicationIdentity();

    velorin::SingleInstance instance("velorin");
    if (instance.handOverToRunningInstance()) return 0;

    installDesktopKeys();
    velorin::platform::ScopedPlatform platform(velorin::linux_platform::makeLinuxPlatform());
    installInputAccessFacts();
    velorin::VelorinApp app(
        [](velorin::AppModel& model, QWidget* parent) -> QWidget* {
            return new velorin::SettingsView(model, velorin::SettingsContent::standard(), parent);
        },
        desktopEffects());
    QObject::connect(&instance, &velorin::SingleInstance::showRequested,
                     [&app] { app.model().showSettings(std::nullopt); });
    QApplication::exec();
    return 0;
}
