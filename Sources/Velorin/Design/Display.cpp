/*
 * Turns the platform's display settings into the colour environment and motion flags the design
 * draws with. A widget may force its appearance through a dynamic property, which
 * `colorEnvironmentFor` finds by walking up the widget and its parents. `designPalette` maps Qt's
 * palette roles onto theme colours for that environment. `DisplayObserver` registers a callback
 * when it is constructed and removes it by token when it is destroyed.
 */
#include "Velorin/Design/Display.h"

#include "Platform/Platform.h"

#include <QVariant>
#include <QWidget>

#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {
// The dynamic property that marks a forced appearance; a widget holding any valid value counts as
// forced.
constexpr const char* appearanceProperty = "velorinAppearance";

// Splits a packed 0xRRGGBB value into channels; for example, 0x3366CC gives (51, 102, 204).
QColor fromHex(std::uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }
}  // namespace

ColorEnvironment Display::colorEnvironment() {
    DisplaySettings& settings = platform::current().displaySettings();
    return {settings.darkAppearance() ? Appearance::dark : Appearance::light, fromHex(settings.accentColor())};
}

bool Display::reduceMotion() { return platform::current().displaySettings().reduceMotion(); }
bool Display::reduceTransparency() { return platform::current().displaySettings().reduceTransparency(); }
bool Display::compositing() { return platform::current().displaySettings().compositing(); }

void forceAppearance(QWidget* widget, std::optional<Appearance> appearance) {
    if (!widget) return;
    if (appearance) {
        widget->setProperty(appearanceProperty,
                            *appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    } else {
        // An empty QVariant removes the property, so the lookup passes on to the parents again.
        widget->setProperty(appearanceProperty, QVariant());
    }
    widget->update();
}

ColorEnvironment colorEnvironmentFor(const QWidget* widget) {
    ColorEnvironment environment = Display::colorEnvironment();
    // The nearest widget with the property wins, and ancestors above it are ignored; the accent
    // always stays the display's.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant forced = w->property(appearanceProperty);
        if (forced.isValid()) {
            // Any stored string other than "dark" reads as light.
            environment.appearance = forced.toString() == QLatin1String("dark") ? Appearance::dark : Appearance::light;
            break;
        }
    }
    return environment;
}

QPalette designPalette(const QWidget* widget, QPalette palette) {
    const ColorEnvironment env = colorEnvironmentFor(widget);
    for (auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button})
        palette.setColor(role, Theme::warmWhite.resolve(env));
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, Theme::ink.resolve(env));
    palette.setColor(QPalette::PlaceholderText, Theme::inkMuted.resolve(env));
    palette.setColor(QPalette::Highlight, Theme::honey.resolve(env));
    palette.setColor(QPalette::HighlightedText, Theme::onAccent.resolve(env));
    // What can't be used now reads as such.
    QColor disabled = Theme::ink.resolve(env);
    // Disabled text is the ink at 35 % opacity.
    disabled.setAlphaF(0.35f);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The settings object is kept so that the destructor removes the token from the same object it was
// added to.
DisplayObserver::DisplayObserver(std::function<void()> changed)
    : settings_(&platform::current().displaySettings()), token_(settings_->addObserver(std::move(changed))) {}

DisplayObserver::~DisplayObserver() { settings_->removeObserver(token_); }

}  // namespace velorin
