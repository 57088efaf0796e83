/*
 * Defines the Panel base and the panels that are nothing but a tile grid over every case of an
 * enum: window commands, media keys and system commands. GridPanel is configured with four
 * functions: one reads the current case from an action, one builds an action from a case, one
 * gives a title, and one gives an icon painter. showAction rebuilds every tile with the current
 * case on, and a tap turns the tile key back into a case with rawValue and hands the built action
 * to the composer's pick. makePanel picks the factory for a kind and shows the given action at
 * once.
 */
#include "Velorin/Editor/Composer/ComposerPanels.h"

#include <QVBoxLayout>

#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/Composer/ComposerWidgets.h"

namespace velorin::composer {
namespace {

// A panel that is nothing but a grid of tiles over every case of `E`, the
// current one on; a tap picks the tile's case.
template <typename E>
class GridPanel : public Panel {
public:
    using Current = std::function<std::optional<E>(const Action&)>;
    using Make = std::function<Action(E)>;
    using Title = std::function<std::string(E)>;
    using Icon = std::function<IconPainter(E, bool on)>;

    // Tiles bounce only when the icon size equals optionIconSize. The window panel passes
    // windowDiagramSize, so its diagrams stay still.
    GridPanel(ActionComposer& composer, QWidget* parent, QSizeF iconSize, Current current, Make make, Title title,
              Icon icon)
        : Panel(composer, parent),
          iconSize_(iconSize),
          bounces_(iconSize == optionIconSize),
          current_(std::move(current)),
          make_(std::move(make)),
          title_(std::move(title)),
          icon_(std::move(icon)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        grid_ = new TileGrid(this);
        column->addWidget(grid_);
        // The key is matched against rawValue of each case in turn, so each case's raw value must
        // be distinct for a tap to pick one action.
        connect(grid_, &TileGrid::tapped, this, [this](const std::string& key) {
            for (E value : allCases<E>()) {
                if (rawValue(value) == key) composer_.pick(make_(value));
            }
        });
    }

    void showAction(const Action& action) override {
        // current is empty when the action is of another kind. Then no tile is on, since an empty
        // optional never equals a case.
        const auto current = current_(action);
        std::vector<TileGrid::Item> items;
        for (E value : allCases<E>()) {
            const bool on = current == value;
            items.push_back(
                {std::string(rawValue(value)), qt(title_(value)), iconSize_, icon_(value, on), on, bounces_});
        }
        grid_->setItems(std::move(items));
    }

private:
    QSizeF iconSize_;
    bool bounces_;  // option symbols bounce; diagrams stay still
    Current current_;
    Make make_;
    Title title_;
    Icon icon_;
    TileGrid* grid_ = nullptr;
};

// Moves the symbol name into the painter, so the returned painter holds its own copy and stays
// usable after the caller's string is gone.
IconPainter symbolIcon(std::string symbol, bool on) {
    return [symbol = std::move(symbol), on](QPainter& painter, const QRectF& rect, const ColorEnvironment& env) {
        paintOptionIcon(painter, rect, symbol, on, env);
    };
}

}  // namespace

// The panel keeps only a reference to the composer, so the composer must outlive every panel it is
// given to.
Panel::Panel(ActionComposer& composer, QWidget* parent) : QWidget(parent), composer_(composer) {
    setObjectName("composer.panel");
}

Panel::~Panel() = default;

Panel* makeWindowPanel(ActionComposer& composer, QWidget* parent) {
    return new GridPanel<WindowCommand>(
        composer, parent, windowDiagramSize,
        [](const Action& a) -> std::optional<WindowCommand> {
            if (auto* w = a.as<Action::Window>()) return w->command;
            return std::nullopt;
        },
        [](WindowCommand c) { return Action::window(c); }, [](WindowCommand c) { return ComposerRules::shortName(c); },
        [](WindowCommand c, bool on) -> IconPainter {
            return [c, on](QPainter& painter, const QRectF& rect, const ColorEnvironment& env) {
                paintWindowDiagram(painter, rect, c, on, env);
            };
        });
}

Panel* makeMediaPanel(ActionComposer& composer, QWidget* parent) {
    return new GridPanel<MediaKey>(
        composer, parent, optionIconSize,
        [](const Action& a) -> std::optional<MediaKey> {
            if (auto* m = a.as<Action::Media>()) return m->key;
            return std::nullopt;
        },
        [](MediaKey k) { return Action::media(k); }, [](MediaKey k) { return std::string(displayName(k)); },
        [](MediaKey k, bool on) { return symbolIcon(std::string(ComposerRules::symbol(k)), on); });
}

Panel* makeSystemPanel(ActionComposer& composer, QWidget* parent) {
    return new GridPanel<SystemCommand>(
        composer, parent, optionIconSize,
        [](const Action& a) -> std::optional<SystemCommand> {
            if (auto* s = a.as<Action::System>()) return s->command;
            return std::nullopt;
        },
        [](SystemCommand c) { return Action::system(c); }, [](SystemCommand c) { return std::string(displayName(c)); },
        [](SystemCommand c, bool on) { return symbolIcon(std::string(symbol(c)), on); });
}

// Each ComposerKind maps to one factory. Calling showAction right away means a new panel is never
// on screen without its action.
Panel* makePanel(ComposerKind kind, ActionComposer& composer, const Action& action, QWidget* parent) {
    Panel* panel = nullptr;
    switch (kind) {
        case ComposerKind::app:
            panel = makeAppPanel(composer, parent);
            break;
        case ComposerKind::keys:
            panel = makeKeysPanel(composer, parent);
            break;
        case ComposerKind::menu:
            panel = makeMenuPanel(composer, parent);
            break;
        case ComposerKind::window:
            panel = makeWindowPanel(composer, parent);
            break;
        case ComposerKind::media:
            panel = makeMediaPanel(composer, parent);
            break;
        case ComposerKind::system:
            panel = makeSystemPanel(composer, parent);
            break;
        case ComposerKind::open:
            panel = makeLinkPanel(composer, parent);
            break;
        case ComposerKind::shortcut:
            panel = makeShortcutPanel(composer, parent);
            break;
    }
    panel->showAction(action);
    return panel;
}

}  // namespace velorin::composer
