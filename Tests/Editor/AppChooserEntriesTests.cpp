// The app chooser over the real reading of desktop entries: the session's
// data folders point at Tests/data/desktop-entries, whose entries name their
// apps and whose hicolor theme holds their icons. No window system is there,
// so no app runs.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QListWidget>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include "Platform/Linux/Apps/DesktopEntry.h"
#include "Platform/Linux/LinuxBasics.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/X11/X11Desktop.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Editor/AppChooser.h"
#include "Velorin/Editor/Composer/AppChoices.h"

namespace velorin {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the object's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class AppChooserOnDesktopEntries : public ::testing::Test {
protected:
    AppChooserOnDesktopEntries() {
        testing::qtApp();
        fs::create_directories(home_);
        // The workspace points Qt's icon loader at the session's folders, for the whole process.
        savedIcons_ = {QIcon::themeName(), QIcon::themeSearchPaths(), QIcon::fallbackSearchPaths()};
        InstalledApps::forget();
        // The Linux workspace, names and own identity; the rest simulated.
        Platform::Services s;
        s.workspace = std::make_unique<linux_platform::LinuxWorkspace>(std::make_shared<linux_platform::X11Desktop>(""),
                                                                       processes_, std::nullopt,
                                                                       linux_platform::applicationFolders());
        s.fileManager = std::make_unique<linux_platform::LinuxFileManager>();
        s.bundle = std::make_unique<linux_platform::LinuxBundle>();
        s.eventSystem = std::make_unique<sim::SimEventSystem>(failures_, journal_);
        s.accessibility = std::make_unique<sim::SimAccessibility>(failures_, journal_);
        s.screens = std::make_unique<sim::SimScreens>();
        s.processes = std::make_unique<sim::SimProcesses>(failures_, journal_);
        s.scripting = std::make_unique<sim::SimScripting>(failures_, journal_);
        auto clock = std::make_unique<sim::SimClock>();
        auto queue = std::make_unique<sim::SimMainQueue>(*clock);
        s.systemControls = std::make_unique<sim::SimSystemControls>(*queue, journal_);
        s.defaults = std::make_unique<sim::SimDefaults>(journal_);
        s.loginItems = std::make_unique<sim::SimLoginItems>(journal_);
        s.haptics = std::make_unique<sim::SimHaptics>(journal_);
        s.displaySettings = std::make_unique<sim::SimDisplaySettings>();
        s.pasteboard = std::make_unique<sim::SimPasteboard>(journal_);
        s.mainQueue = std::move(queue);
        s.clock = std::move(clock);
        installed_ = std::make_unique<platform::ScopedPlatform>(std::make_unique<Platform>(std::move(s)));
    }
    ~AppChooserOnDesktopEntries() override {
        installed_.reset();
        InstalledApps::forget();
        QIcon::setThemeName(savedIcons_.theme);
        QIcon::setThemeSearchPaths(savedIcons_.paths);
        QIcon::setFallbackSearchPaths(savedIcons_.fallback);
        fs::remove_all(home_);
    }

    const fs::path data_ = fs::path(VELORIN_SOURCE_DIR) / "Tests/data/desktop-entries";
    const fs::path home_ = fs::temp_directory_path() / ("velorin-chooser-" + std::to_string(getpid()));
    // Only the fixture's entries and theme: no user folder of this machine.
    ScopedVariable dataDirs_{"XDG_DATA_DIRS", data_.string()};
    ScopedVariable dataHome_{"XDG_DATA_HOME", (home_ / "share").string()};
    ScopedVariable homeVariable_{"HOME", home_.string()};
    sim::SimFailures failures_;
    sim::SimJournal journal_;
    sim::SimProcesses processes_{failures_, journal_};
    std::unique_ptr<platform::ScopedPlatform> installed_;
    struct {
        QString theme;
        QStringList paths, fallback;
    } savedIcons_;
};

// Names and icons come from the entries and the theme; an entry the desktop
// does not list (NoDisplay) and this app's own entry are left out.
TEST_F(AppChooserOnDesktopEntries, listsTheEntriesNamesWithTheirThemeIcons_neverHiddenOnesNorThisApp) {
    AppChooser chooser(true);
    ASSERT_EQ(chooser.rows().join(" | ").toStdString(), "marrow notes | Quill");

    // Each icon is the theme's picture, not the blank that keeps an empty slot.
    const std::map<QString, QColor> colours{{"marrow notes", QColor(0x15, 0x65, 0xc0)},
                                            {"Quill", QColor(0x2e, 0x7d, 0x32)}};
    for (int i = 0; i < chooser.list()->count(); ++i) {
        const QListWidgetItem* item = chooser.list()->item(i);
        const QImage picture = item->icon().pixmap(24, 24).toImage();
        ASSERT_FALSE(picture.isNull()) << item->text().toStdString();
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), colours.at(item->text()))
            << item->text().toStdString();
    }
}

}  // namespace
}  // namespace velorin
