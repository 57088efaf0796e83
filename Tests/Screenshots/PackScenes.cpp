// The packs tab on the simulated desktop with the application model on it:
// each of its pack tabs, a search, a card opened with its spare shortcuts, a
// row's popover, the pack editor (new and existing) with its delete
// confirmation and its shortcut editor, and a card with pictures behind it.

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Config/PackCatalog.h"

#include "QuietParts.h"
#include "Scene.h"

#include "Config/ConfigStore.h"
#include "Support/Uuid.h"
#include "TouchInput/TouchSource.h"
#include "Velorin/App/AppIcons.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Motion/FrameClock.h"
#include "Velorin/Packs/Card/PackCard.h"
#include "Velorin/Packs/Card/ShortcutRow.h"
#include "Velorin/Packs/PackEditor.h"
#include "Velorin/Packs/PacksTab.h"
#include "Velorin/Packs/SearchField.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace velorin::screenshots {
namespace {

constexpr QSize tabSize(820, 580);
// The settings window at its smallest.
constexpr QSize smallestSize(720, 520);

// The icon of that name in the icon theme, as a desktop entry's icon is found.
std::optional<Icon> themeIcon(const QString& name) {
    const QString chosen = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("Adwaita"));  // Debian's default theme
    const QIcon icon = QIcon::fromTheme(name);
    const QImage image = icon.isNull() ? QImage() : icon.pixmap(256).toImage();
    QIcon::setThemeName(chosen);
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Icon{{}, {bytes.begin(), bytes.end()}};
}

// The desktop the scenes show is a fresh Linux desktop: of the apps the packs
// name only a terminal is installed (Konsole, which stands for Terminal), with
// the icon its desktop entry names. Every other pack shows the icon the program
// keeps for its app, or its symbol: the tiles ask the program's own lookup, as
// the running app does, afresh for this desktop. The gallery's other scenes get
// their own desktop back afterwards.
class LinuxDesktop {
public:
    explicit LinuxDesktop(sim::SimPlatform& sim) : sim_(sim) {
        for (const std::string& id : sim_.workspace().installedApplications()) {
            if (auto path = sim_.workspace().urlForApplication(id)) before_.emplace_back(id, *path);
            sim_.workspace().uninstallApp(id);
        }
        const std::string konsole = "/usr/share/applications/org.kde.konsole.desktop";
        sim_.workspace().installApp("com.apple.Terminal", konsole);
        if (auto icon = themeIcon(QStringLiteral("utilities-terminal"))) sim_.workspace().setIcon(konsole, *icon);
        // Where the build puts the kept icons, beside the gallery as beside the program.
        const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/PackIcons/");
        for (const auto& [id, file] : AppIcons::bundledFiles()) {
            sim_.bundle().addResource(file, "png", "PackIcons",
                                      (kept + QString::fromStdString(file) + ".png").toStdString());
        }
        AppIcons::forget();
    }
    ~LinuxDesktop() {
        sim_.workspace().uninstallApp("com.apple.Terminal");
        for (const auto& [id, path] : before_) sim_.workspace().installApp(id, path);
        AppIcons::forget();
    }
    LinuxDesktop(const LinuxDesktop&) = delete;
    LinuxDesktop& operator=(const LinuxDesktop&) = delete;

private:
    sim::SimPlatform& sim_;
    std::vector<std::pair<std::string, std::string>> before_;
};

// Soft coloured bands, standing for the pictures a user puts in a pack's folder.
std::vector<QImage> sceneArt(const std::string& packId) {
    if (packId != "figma") return {};
    std::vector<QImage> images;
    const QColor colors[] = {QColor(0xFF, 0x71, 0x39), QColor(0xA2, 0x59, 0xFF), QColor(0x13, 0xA8, 0x9E)};
    for (const QColor& c : colors) {
        QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        QLinearGradient g(0, 0, 240, 160);
        g.setColorAt(0, c);
        g.setColorAt(1, c.darker(160));
        p.fillRect(image.rect(), g);
        p.setBrush(QColor(255, 255, 255, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(60, 30, 110, 110));
        images.push_back(image);
    }
    return images;
}

// The packs tab in a window of its own, with the window's sheet host over it
// and a model in a fresh configuration folder; the tab goes before the model.
class PacksScene final : public QWidget {
public:
    PacksScene(SceneContext& context, const AppConfig& config, QSize size = tabSize) : desktop_(context.sim) {
        folder_ = std::filesystem::temp_directory_path() / ("velorin-packs-" + Uuid::generate().lowercased());
        std::filesystem::create_directories(folder_ / "Velorin");
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        ConfigStore(folder_ / "Velorin" / "config.json").save(config);
        context.sim.accessibility().setTrusted(true);
        context.sim.defaults().remove(PacksTab::tabDefaultsKey);
        AppModel::Parts parts;
        parts.makeSettingsWindow = [](AppModel&) { return std::make_unique<testing::NoWindow>(); };
        parts.makeEngine = [](AppConfig loaded) {
            Engine::Parts engineParts;
            engineParts.touches = std::make_unique<testing::QuietTouchpad>();
            return std::make_unique<Engine>(std::move(loaded), std::move(engineParts));
        };
        model_ = std::make_unique<AppModel>(std::move(parts));
        context.sim.runUntilIdle();

        PacksTabParts tabParts;
        tabParts.art = sceneArt;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(28, 20, 28, 0);
        tab_ = new PacksTab(*model_, this, std::move(tabParts));
        layout->addWidget(tab_);
        host_ = new SheetHost(this);
        setFixedSize(size);
    }
    ~PacksScene() override {
        delete host_;
        delete tab_;
        model_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PacksTab& tab() { return *tab_; }

private:
    LinuxDesktop desktop_;
    std::filesystem::path folder_;
    std::unique_ptr<AppModel> model_;
    PacksTab* tab_ = nullptr;
    SheetHost* host_ = nullptr;
};

Pack videoPack() {
    Pack p = Pack::newCustom({"com.figma.Desktop", "com.apple.Safari"});
    p.id = "custom-video";
    p.name = "Video editing";
    p.summary = "Cut, mark and export without reaching for the keyboard.";
    p.accent = 0xFF375F;
    p.bindings = {
        Binding{Uuid::generate(), Gesture::tap(3, 1), Action::keystroke(KeyCombo(11, KeyCombo::Modifiers::command)),
                true, p.apps, std::string("Blade")},
        Binding{Uuid::generate(), Gesture::hold(4), Action::menuItem(MenuCommand({"File", "Export…"})), true, p.apps,
                std::nullopt},
        Binding{Uuid::generate(),
                Gesture::cornerTap(Gesture::Corner::topRight),
                Action::openApp("com.apple.Safari"),
                true,
                {},
                std::nullopt},
    };
    return p;
}

AppConfig sceneConfig() {
    AppConfig config;
    config.customPacks = {videoPack()};
    config.enabledPacks = {"everyday-mac", "safari", "custom-video", "figma"};
    return config;
}

std::unique_ptr<PacksScene> scene(SceneContext& context, const AppConfig& config = sceneConfig(),
                                  QSize size = tabSize) {
    return std::make_unique<PacksScene>(context, config, size);
}

const SceneRegistrar all(
    "packs-tab-all", [](SceneContext& c) { return scene(c); }, tabSize);

const SceneRegistrar on(
    "packs-tab-on",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().selectTab("on");
        return s;
    },
    tabSize);

const SceneRegistrar onEmpty(
    "packs-tab-on-empty",
    [](SceneContext& c) {
        auto s = scene(c, AppConfig{});
        s->tab().selectTab("on");
        return s;
    },
    tabSize);

const SceneRegistrar mine(
    "packs-tab-mine",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().selectTab("mine");
        return s;
    },
    tabSize);

const SceneRegistrar category(
    "packs-tab-browsers",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().setShowAll(true);
        s->tab().selectTab("browsers");
        return s;
    },
    tabSize);

const SceneRegistrar search(
    "packs-search",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().setQuery("code");
        return s;
    },
    tabSize);

// Safari with a spare shortcut given a gesture, opened; then one row's popover.
AppConfig customizedSafari() {
    AppConfig config = sceneConfig();
    std::vector<Binding> list = config.shortcuts("safari");
    for (Binding& b : list)
        if (!b.enabled) {
            b.enabled = true;
            b.gesture = PackCatalog::spare()[0];
            break;
        }
    config.setShortcuts(list, "safari");
    return config;
}

void openSafari(PacksScene& s, SceneContext& c, bool popover) {
    s.tab().selectTab("on");
    PackCard* card = s.tab().card("safari");
    card->setExpanded(true);
    c.afterShow([&s, card, popover] {
        // The expanded card at the top of the view.
        if (auto* bar = s.tab().scrollArea()->verticalScrollBar())
            bar->setValue(card->mapTo(s.tab().scrollArea()->widget(), QPoint(0, 0)).y());
        if (popover && !card->rows().empty()) card->rows()[1]->choose();
    });
}

const SceneRegistrar expanded(
    "packs-card-expanded",
    [](SceneContext& c) {
        auto s = scene(c, customizedSafari());
        openSafari(*s, c, false);
        return s;
    },
    tabSize);

const SceneRegistrar popover(
    "packs-row-popover",
    [](SceneContext& c) {
        auto s = scene(c, customizedSafari());
        openSafari(*s, c, true);
        return s;
    },
    tabSize);

const SceneRegistrar editor(
    "packs-editor",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().openEditor(videoPack());
        return s;
    },
    tabSize);

// In the smallest window the editor's body scrolls, and shows that it does.
const SceneRegistrar editorSmallest(
    "packs-editor-smallest",
    [](SceneContext& c) {
        auto s = scene(c, sceneConfig(), smallestSize);
        s->tab().openEditor(videoPack());
        return s;
    },
    smallestSize);

// A built-in pack that is on, copied to be edited: the editor says the copy
// takes the original's place.
const SceneRegistrar editorDuplicate(
    "packs-editor-duplicate",
    [](SceneContext& c) {
        auto s = scene(c);
        PacksTab* tab = &s->tab();
        c.afterShow([tab] {
            if (PackCard* card = tab->card("safari")) {
                std::unique_ptr<QMenu> menu(card->makeMenu(nullptr));
                if (!menu->actions().isEmpty()) menu->actions()[0]->trigger();
            }
        });
        return s;
    },
    tabSize);

// The menu command sheet of a card, in the smallest window.
const SceneRegistrar cardMenuCommands(
    "packs-card-menu-commands-smallest",
    [](SceneContext& c) {
        auto s = scene(c, customizedSafari(), smallestSize);
        PacksTab* tab = &s->tab();
        c.afterShow([tab] {
            if (PackCard* card = tab->card("safari")) card->addFromMenus();
        });
        return s;
    },
    smallestSize);

// Deleting from a card's menu asks as the editor does.
const SceneRegistrar cardDelete(
    "packs-card-delete",
    [](SceneContext& c) {
        auto s = scene(c);
        PacksTab* tab = &s->tab();
        c.afterShow([tab] { tab->askToDelete("custom-video"); });
        return s;
    },
    tabSize);

const SceneRegistrar editorNew(
    "packs-editor-new",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().openEditor(Pack::newCustom({}));
        return s;
    },
    tabSize);

const SceneRegistrar editorDelete(
    "packs-editor-delete",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().openEditor(videoPack());
        PacksTab* tab = &s->tab();
        c.afterShow([tab] {
            if (tab->editor()) tab->editor()->askToDelete();
        });
        return s;
    },
    tabSize);

const SceneRegistrar editorShortcut(
    "packs-editor-shortcut",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().openEditor(videoPack());
        PacksTab* tab = &s->tab();
        c.afterShow([tab] {
            if (tab->editor()) tab->editor()->addShortcut();
        });
        return s;
    },
    tabSize);

const SceneRegistrar art(
    "packs-card-art",
    [](SceneContext& c) {
        auto s = scene(c);
        s->tab().setQuery("figma");
        return s;
    },
    tabSize);

// The pointer over the new-pack card: grown about its centre past its own
// bounds, on a brighter fill.
const SceneRegistrar newPackHover(
    "packs-new-card-hover",
    [](SceneContext& c) {
        auto s = scene(c);
        NewPackCard* card = s->tab().newPackCard();
        c.afterShow([card] {
            QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QCoreApplication::sendEvent(card, &enter);
        });
        return s;
    },
    tabSize);

// Midway through a change: a search that brings cards in and sends others out
// while the cards that stay glide, and an opened card whose rows cascade in.
const SceneRegistrar midway(
    "packs-motion-midway",
    [](SceneContext& c) {
        auto s = scene(c, customizedSafari());
        s->tab().selectTab("on");
        c.afterShow([&s = *s] {
            static ManualFrameClock clock;
            Motion::setInstant(false);
            FrameClock::install(&clock);
            s.tab().setQuery("a");
            if (PackCard* card = s.tab().card("safari")) card->setExpanded(true);
            clock.advance(0.07);
            // What moves stays where it is for the picture.
            FrameClock::install(nullptr);
            Motion::setInstant(true);
        });
        return s;
    },
    tabSize);

}  // namespace
}  // namespace velorin::screenshots
