#pragma once
// A view that comes on screen and goes with a `Presence`, and a look worked
// out from its progress (opacity, scale about the centre, a drop from above).
// While the progress is short of 1 the view is drawn through an effect with
// that look; at rest it is drawn as it is, with no effect. Under Reduce Motion
// a view only fades, without scaling or sliding.

#include <QGraphicsEffect>
#include <QPointer>

#include <optional>

#include "Velorin/Design/Motion/Presence.h"
#include "Velorin/Design/Motion/Transition.h"

class QWidget;

namespace velorin {

// The same look as a view that stays in its layout while it comes and goes.
using PresenceLook = TransitionLook;

// How a view looks when it is gone; shown, it is as it is.
struct PresenceStyle {
    double scale = 1;  // 0.96: grows from 96 % of its size
    double dy = 0;     // -6: drops from 6 points above

    // The look at `progress`; without motion only the opacity follows it.
    PresenceLook lookAt(double progress, bool reduceMotion) const;
};

// Draws a view with a `PresenceLook`.
class PresenceEffect : public QGraphicsEffect {
public:
    explicit PresenceEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}
    void setLook(const PresenceLook& look);
    const PresenceLook& look() const { return look_; }

protected:
    void draw(QPainter* painter) override;

private:
    PresenceLook look_;
};

// The presence of `view`, which starts out there; each move draws the view with its look.
class PresentedView : public Presence {
public:
    PresentedView(QWidget* view, PresenceStyle style);

    PresenceLook viewLook() const;

private:
    void apply();

    QPointer<QWidget> view_;
    PresenceStyle style_;
};

// Whether `view` is on screen and not on its way out.
bool isPresent(const QWidget* view, const PresentedView& presence);
// Shows or hides `view`: along `animation` when one is given, else at once.
void setPresent(QWidget* view, PresentedView& presence, bool present, const std::optional<Animation>& animation);

}  // namespace velorin
