#pragma once
// The card that asks for input access (the Accessibility permission of this
// system): typing keys needs /dev/uinput, reading the pads their device
// nodes; opening apps and moving windows need neither. "Request Access"
// checks again at once and says what it found; "Show the Steps" opens the
// page that explains the steps.
// It shows the same texts and buttons wherever it is placed; its callers (the
// General tab, the shortcut list, the packs tab) show it only while the
// engine's `accessibilityTrusted` is false.

#include "Velorin/Design/Controls/GlassCard.h"

class QAbstractButton;

namespace velorin {

class AppModel;
class ThemedText;

class PermissionBanner : public GlassCard {
    Q_OBJECT
public:
    static constexpr const char* title = "Velorin needs input access";
    static constexpr const char* message =
        "Opening apps and moving windows work without it. Keystrokes, media keys and reading the touchpad need it.";

    explicit PermissionBanner(AppModel& model, QWidget* parent = nullptr);

    QAbstractButton* requestButton() const { return request_; }
    QAbstractButton* settingsButton() const { return settings_; }
    // What the last "Request Access" found; empty before it was clicked.
    QString resultText() const;

private:
    AppModel& model_;
    QAbstractButton* request_ = nullptr;
    QAbstractButton* settings_ = nullptr;
    ThemedText* result_ = nullptr;
};

}  // namespace velorin
