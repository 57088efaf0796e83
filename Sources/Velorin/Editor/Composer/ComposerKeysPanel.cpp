// The keys panel of the composer: the combination as key caps, the button
// that records a new one from the keyboard, and the ready-made combinations.

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/Composer/ComposerPanels.h"
#include "Velorin/Editor/Composer/ComposerWidgets.h"
#include "Velorin/Editor/Composer/KeyListenButton.h"
#include "Velorin/Editor/Composer/Keycaps.h"

namespace velorin {
namespace composer {
namespace {

// Shows the current combination as key caps, a button that records a new combination from the
// keyboard, and tiles for the preset combinations. Recording and tapping both hand a keystroke
// action to the composer's pick, and the panel updates only when showAction is called again.
class KeysPanel : public Panel {
public:
    KeysPanel(ActionComposer& composer, QWidget* parent) : Panel(composer, parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        caps_ = new Keycaps(KeyCombo(), false, this);
        // Caps animate between combinations, so a recorded or tapped change is visible as it
        // happens.
        caps_->setAnimatesChanges(true);
        row->addWidget(caps_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        listen_ = new KeyListenButton(this);
        row->addWidget(listen_, 0, Qt::AlignVCenter);
        column->addLayout(row);
        grid_ = new TileGrid(this);
        column->addWidget(grid_);
        connect(listen_, &KeyListenButton::recorded, this,
                [this](const KeyCombo& combo) { composer_.pick(Action::keystroke(combo)); });
        // Tile keys are preset names, so a tap is mapped back by comparing each preset's name with
        // the key.
        connect(grid_, &TileGrid::tapped, this, [this](const std::string& key) {
            for (const auto& preset : ComposerRules::presets()) {
                if (ComposerRules::presetName(preset) == key) composer_.pick(Action::keystroke(preset));
            }
        });
    }

    void showAction(const Action& action) override {
        const auto* keystroke = action.as<Action::Keystroke>();
        // Any other kind of action shows an empty combination, and no preset tile is on.
        const KeyCombo combo = keystroke ? keystroke->combo : KeyCombo();
        caps_->setCombo(combo);
        std::vector<TileGrid::Item> items;
        for (const auto& preset : ComposerRules::presets()) {
            // A tile is on only for a combination equal to the preset, not one that merely shares
            // its name.
            const bool on = preset == combo;
            const std::string symbol(ComposerRules::presetSymbol(preset));
            // The preset name serves as both the tile's key and its title, which is what the tap
            // handler matches against.
            items.push_back({ComposerRules::presetName(preset),
                             QString::fromStdString(ComposerRules::presetName(preset)), optionIconSize,
                             [symbol, on](QPainter& painter, const QRectF& rect, const ColorEnvironment& env) {
                                 paintOptionIcon(painter, rect, symbol, on, env);
                             },
                             on, true});
        }
        grid_->setItems(std::move(items));
    }

private:
    Keycaps* caps_ = nullptr;
    KeyListenButton* listen_ = nullptr;
    TileGrid* grid_ = nullptr;
};

}  // namespace

Panel* makeKeysPanel(ActionComposer& composer, QWidget* parent) { return new KeysPanel(composer, parent); }

}  // namespace composer
}  // namespace velorin
