#pragma once
// The window's see-through strength as one observable preference over the
// user defaults ("windowSeeThrough", default 0): the General tab's slider
// writes it and the window follows at once, because both read the defaults
// and hear every change of that key, whoever made it.

#include <QObject>

#include "Platform/ObserverToken.h"
#include "Velorin/Settings/WindowLayers.h"

class QWidget;

namespace velorin {

class Defaults;

class SeeThroughPreference : public QObject {
    Q_OBJECT
public:
    explicit SeeThroughPreference(QObject* parent = nullptr);
    ~SeeThroughPreference() override;

    // The stored value, unclamped (the defaults' coercions apply: absent is 0).
    double stored() const;
    void set(double value);

    // Why the settings window that holds `view` can't show the desktop
    // through, from the display settings and the window's kind. A view
    // outside that window (tests, the gallery) counts as in a translucent one.
    static SeeThroughBlock block(const QWidget* view);

signals:
    void changed();

private:
    Defaults& defaults_;
    ObserverToken token_ = 0;
};

}  // namespace velorin
