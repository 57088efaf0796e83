/*
 * Turns a presence's progress into a look of opacity, scale about the centre and a vertical drop,
 * and draws a view with it. `PresenceStyle::lookAt` computes the look, and `PresentedView` is a
 * `Presence` whose every move calls `apply()`. `apply()` installs a `PresenceEffect` on the view
 * while the look differs from the default one and removes the effect at rest. `setPresent` shows
 * or hides at once, or along an animation, hiding only when leaving finishes.
 */
#include "Velorin/Design/Effects/PresentedView.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "Velorin/Design/Display.h"

namespace velorin {

PresenceLook PresenceStyle::lookAt(double progress, bool reduceMotion) const {
    PresenceLook look;
    // Only the opacity is clamped to 0…1.
    look.opacity = std::clamp(progress, 0.0, 1.0);
    if (reduceMotion) return look;
    // A spring may overshoot: the scale and the drop follow it past the end.
    look.scale = scale + (1 - scale) * progress;
    look.dy = dy * (1 - progress);
    return look;
}

void PresenceEffect::setLook(const PresenceLook& look) {
    if (look == look_) return;
    look_ = look;
    update();
}

void PresenceEffect::draw(QPainter* painter) {
    // A nearly invisible look draws nothing at all.
    if (look_.opacity <= 0.001) return;
    QPoint offset;
    // Without padding the pixmap is just the source, and `offset` says where it belongs.
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    painter->save();
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    // Moving to the centre, scaling, then moving back scales about the centre, with the drop added
    // to the first move.
    painter->translate(centre.x(), centre.y() + look_.dy);
    painter->scale(look_.scale, look_.scale);
    painter->translate(-centre);
    // The presence's opacity multiplies any opacity already set on the painter.
    painter->setOpacity(painter->opacity() * look_.opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

PresentedView::PresentedView(QWidget* view, PresenceStyle style)
    : Presence(true, [this] { apply(); }), view_(view), style_(style) {}

PresenceLook PresentedView::viewLook() const { return style_.lookAt(progress(), Display::reduceMotion()); }

void PresentedView::apply() {
    if (!view_) return;
    const PresenceLook look = viewLook();
    auto* effect = dynamic_cast<PresenceEffect*>(view_->graphicsEffect());
    // The default look means the view is at rest, so it is drawn directly without an effect.
    if (look == PresenceLook{}) {
        if (effect) view_->setGraphicsEffect(nullptr);  // deletes it
        return;
    }
    if (!effect) {
        effect = new PresenceEffect(view_);
        view_->setGraphicsEffect(effect);
    }
    effect->setLook(look);
}

bool isPresent(const QWidget* view, const PresentedView& presence) {
    // A hidden view, or one on its way out, does not count as present.
    return !view->isHidden() && !presence.isLeaving();
}

void setPresent(QWidget* view, PresentedView& presence, bool present, const std::optional<Animation>& animation) {
    if (present == isPresent(view, presence)) return;
    if (!animation) {
        // Without an animation, the presence is reset with `show()` and the view's visibility is
        // switched at once.
        presence.show();
        view->setVisible(present);
    } else if (present) {
        view->show();
        presence.appear(*animation);
    } else {
        // The view stays visible while it leaves and is hidden by the callback that `leave` is
        // given.
        presence.leave(*animation, [view] { view->hide(); });
    }
}

}  // namespace velorin
