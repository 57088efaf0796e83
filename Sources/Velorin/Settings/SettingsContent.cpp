/*
 * Fills each of the six tab slots, the studio slot and the water slot with the program's own
 * widgets. Every factory builds a new widget on the given parent each time it is called.
 */
#include "Velorin/Settings/SettingsContent.h"

#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Editor/Studio/GestureStudio.h"
#include "Velorin/Packs/PacksTab.h"
#include "Velorin/Settings/About/AboutTab.h"
#include "Velorin/Settings/General/GeneralTab.h"
#include "Velorin/Settings/Sensitivity/SensitivityTab.h"
#include "Velorin/Settings/Shortcuts/ShortcutsTab.h"
#include "Velorin/Settings/Trackpad/TrackpadTab.h"

namespace velorin {

SettingsContent SettingsContent::standard() {
    SettingsContent content;
    content.tabs[SettingsTab::packs] = [](AppModel& model, QWidget* parent) { return new PacksTab(model, parent); };
    content.tabs[SettingsTab::sensitivity] = [](AppModel& model, QWidget* parent) {
        return new SensitivityTab(model, parent);
    };
    content.tabs[SettingsTab::trackpad] = [](AppModel& model, QWidget* parent) {
        return new TrackpadTab(model, parent);
    };
    content.tabs[SettingsTab::general] = [](AppModel& model, QWidget* parent) { return new GeneralTab(model, parent); };
    content.tabs[SettingsTab::shortcuts] = [](AppModel& model, QWidget* parent) {
        return new ShortcutsTab(model, parent);
    };
    content.studio = [](AppModel& model, std::function<void()> done, QWidget* parent) {
        // The studio receives `done` and can call it to close itself.
        return new GestureStudio(model, std::nullopt, std::move(done), parent);
    };
    content.tabs[SettingsTab::about] = [](AppModel& model, QWidget* parent) { return new AboutTab(model, parent); };
    // The water on the GPU where OpenGL works, an empty layer where it does not.
    content.water = [](QWidget* parent) {
        auto* layer = new WaterLayer(parent);
        // One WaterLayer is both the drawn widget and the surface that is fed, so the view updates
        // the same object it shows.
        return WaterSlot{layer, layer};
    };
    return content;
}

}  // namespace velorin
