/*
 * Wraps one user-defaults key as a QObject. Reads and writes go straight to the platform defaults.
 * An observer registered at construction emits changed for every write to that key, whoever made
 * it, so listeners simply re-read stored. The destructor removes that observer, since its callback
 * captures this.
 */
#include "Velorin/Settings/SeeThroughPreference.h"

#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "Velorin/App/SettingsWindowWidget.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Settings/WindowLayers.h"

namespace velorin {

SeeThroughPreference::SeeThroughPreference(QObject* parent)
    : QObject(parent), defaults_(platform::current().defaults()) {
    // Changes to other keys are ignored, so unrelated default writes never emit changed.
    token_ = defaults_.addObserver([this](const std::string& key) {
        if (key == SeeThrough::defaultsKey) emit changed();
    });
}

SeeThroughPreference::~SeeThroughPreference() { defaults_.removeObserver(token_); }

double SeeThroughPreference::stored() const { return defaults_.doubleForKey(SeeThrough::defaultsKey); }

void SeeThroughPreference::set(double value) { defaults_.set(SeeThrough::defaultsKey, PropertyValue(value)); }

SeeThroughBlock SeeThroughPreference::block(const QWidget* view) {
    const auto* host = view ? qobject_cast<const SettingsWindowWidget*>(view->window()) : nullptr;
    // No view, or a window that is not a SettingsWindowWidget, counts as translucent. Only an
    // opaque backdrop counts as not translucent.
    const bool translucent = !host || host->backdrop() != WindowEffects::Backdrop::opaque;
    return SeeThrough::block(Display::reduceTransparency(), Display::compositing(), translucent);
}

}  // namespace velorin
