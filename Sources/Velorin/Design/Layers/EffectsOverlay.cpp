/*
 * Implements the one overlay per window that paints effects reaching beyond their hosts. An
 * OverlayEffect joins the overlay of its host's window on refresh, leaving its old overlay if the
 * host changed window, and asks for its area to repaint. The overlay is a transparent child of the
 * window, found by object name and made on first use. It filters events of the window and of each
 * host's ancestry, and repaints on moves, resizes and visibility changes. When painting, each
 * effect is clipped to its scroll-area viewports, its own area and the damaged rect, minus any
 * covering widgets stacked above its host, and is drawn in host coordinates at the host's combined
 * opacity.
 */
#include "Velorin/Design/Layers/EffectsOverlay.h"

#include "Velorin/Design/Motion/Fade.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace velorin {

namespace {
constexpr const char* overlayName = "velorinEffectsOverlay";

// The part of `window` where `host` can be seen: inside every scroll-area
// viewport that holds it.
QRect visibleClip(const QWidget* host, const QWidget* window) {
    QRect clip = window->rect();
    for (const QWidget* w = host; w && w != window; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        // The viewport's rect is mapped into window coordinates; nested scroll areas narrow the
        // clip at each level.
        if (area && area->viewport() == w) clip &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    return clip;
}

// The widgets that cover the effects of what lies beneath them.
std::vector<QPointer<QWidget>>& coverers() {
    // A single list shared by all windows. QPointer entries turn null when their widget is
    // deleted; they are skipped while painting and pruned in setCoversEffects.
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

// Whether `above` is drawn over `host`: neither holds the other, and where
// their ancestries meet, `above`'s branch is the later child (later children
// lie on top).
bool stackedAbove(const QWidget* above, const QWidget* host) {
    if (above == host || above->isAncestorOf(host) || host->isAncestorOf(above)) return false;
    std::vector<const QWidget*> hostLine;
    // The list starts with the host itself, then its parents up to the top.
    for (const QWidget* w = host; w; w = w->parentWidget()) hostLine.push_back(w);
    // Walks up from `above`; the first of its parents found on the host's line is where the two
    // branches meet.
    for (const QWidget* a = above; a->parentWidget(); a = a->parentWidget()) {
        const QWidget* parent = a->parentWidget();
        const auto meet = std::find(hostLine.begin(), hostLine.end(), parent);
        if (meet == hostLine.end()) continue;
        // meet is never the first entry: that would make host a parent of `above`, which the first
        // check excludes.
        const QWidget* hostBranch = *(meet - 1);
        const QObjectList& children = parent->children();
        // Order in the children list is stacking order, and raise() moves a child to its end.
        return children.indexOf(a) > children.indexOf(hostBranch);
    }
    // The widgets share no parent, for example because they are in different windows.
    return false;
}
}  // namespace

OverlayEffect::OverlayEffect(QWidget* host) : host_(host) {}

OverlayEffect::~OverlayEffect() {
    // Leaving the overlay keeps it from holding a pointer to a destroyed effect.
    if (overlay_) overlay_->remove(this);
}

void OverlayEffect::refresh() {
    if (!host_) return;
    EffectsOverlay* overlay = EffectsOverlay::of(host_);
    // The host may have moved to another window, so the effect leaves the old overlay before
    // joining the new one.
    if (overlay != overlay_) {
        if (overlay_) overlay_->remove(this);
        overlay_ = overlay;
        if (overlay_) overlay_->add(this);
    }
    if (overlay_) overlay_->update(overlay_->areaOnOverlay(*this));
}

EffectsOverlay* EffectsOverlay::existing(const QWidget* widget) {
    if (!widget) return nullptr;
    // Only the window's direct children are searched, and the name check skips any other
    // EffectsOverlay among them.
    for (QObject* child : widget->window()->children()) {
        if (auto* overlay = qobject_cast<EffectsOverlay*>(child); overlay && overlay->objectName() == overlayName)
            return overlay;
    }
    return nullptr;
}

EffectsOverlay* EffectsOverlay::of(QWidget* widget) {
    if (!widget) return nullptr;
    if (EffectsOverlay* overlay = existing(widget)) return overlay;
    // The window becomes the overlay's Qt parent and owner.
    return new EffectsOverlay(widget->window());
}

void EffectsOverlay::refreshWithin(const QWidget* widget) {
    for (const OverlayEffect* effect : effects_) {
        const QWidget* host = effect->host();
        if (host && (host == widget || widget->isAncestorOf(host))) update(areaOnOverlay(*effect));
    }
}

void EffectsOverlay::setCoversEffects(QWidget* widget, bool covers) {
    if (!widget) return;
    auto& widgets = coverers();
    // Dropping dead entries and any earlier entry for this widget keeps each coverer listed at
    // most once.
    widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                 [widget](const QPointer<QWidget>& w) { return !w || w == widget; }),
                  widgets.end());
    if (covers) widgets.emplace_back(widget);
    // Covering can change the clip of any effect in the window, so the whole window repaints.
    if (widget->isVisible()) widget->window()->update();
}

EffectsOverlay::EffectsOverlay(QWidget* window) : QWidget(window) {
    setObjectName(overlayName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    // Watching the window lets the overlay follow its size and stay above children added later.
    window->installEventFilter(this);
    show();
    raise();
}

void EffectsOverlay::add(OverlayEffect* effect) {
    // follow runs on every add, because the host's ancestry may have changed since its last
    // refresh.
    if (std::find(effects_.begin(), effects_.end(), effect) == effects_.end()) effects_.push_back(effect);
    follow(effect->host());
    raise();
}

void EffectsOverlay::remove(OverlayEffect* effect) {
    const auto it = std::find(effects_.begin(), effects_.end(), effect);
    if (it == effects_.end()) return;
    effects_.erase(it);
    // The whole overlay repaints, since the removed effect's area is no longer known.
    update();
}

void EffectsOverlay::follow(QWidget* host) {
    // The host and every parent up to the window: a move of any of them moves the effect.
    for (QWidget* w = host; w && w != parentWidget(); w = w->parentWidget()) w->installEventFilter(this);
}

QRect EffectsOverlay::areaOnOverlay(const OverlayEffect& effect) const {
    QWidget* host = effect.host();
    if (!host || !parentWidget()) return {};
    const QPointF origin = host->mapTo(parentWidget(), QPoint(0, 0));
    // The one-pixel margin covers antialiased edges lost when the area is rounded to whole pixels.
    return effect.area().translated(origin).toAlignedRect().adjusted(-1, -1, 1, 1);
}

double EffectsOverlay::seenOpacity(const QWidget* host) {
    double opacity = fadeOf(host);
    // Opacity effects of the host's parents fade what they draw, but not the
    // overlay above them: their effects fade here, and repaint as they change.
    for (const QWidget* w = host; w && w != parentWidget(); w = w->parentWidget()) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (!effect || !effect->isEnabled()) continue;
        opacity *= effect->opacity();
        // UniqueConnection keeps repeated paints from piling up connections to the same effect.
        connect(effect, &QGraphicsOpacityEffect::opacityChanged, this, qOverload<>(&QWidget::update),
                Qt::UniqueConnection);
    }
    return opacity;
}

bool EffectsOverlay::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize && watched == parentWidget()) setGeometry(parentWidget()->rect());
    // A newly added child would stack above the overlay, so the overlay is raised again.
    if (type == QEvent::ChildAdded && watched == parentWidget()) raise();
    if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide ||
        type == QEvent::ParentChange) {
        // Any of these changes on the window or on a host's ancestry can move an effect, so the
        // whole overlay repaints.
        update();
    }
    // Returns the base result, so the watched widgets still receive all their events.
    return QWidget::eventFilter(watched, event);
}

void EffectsOverlay::paintEvent(QPaintEvent* event) {
    QWidget* window = parentWidget();
    if (!window) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<OverlayEffect*> effects = effects_;  // an effect may leave while painting
    for (OverlayEffect* effect : effects) {
        QWidget* host = effect->host();
        // Effects are skipped if their host is hidden or sits in another window than this
        // overlay's.
        if (!host || host->window() != window || !host->isVisible()) continue;
        const double fade = seenOpacity(host);
        if (fade <= 0) continue;
        QRegion clip(visibleClip(host, window) & event->rect() & areaOnOverlay(*effect));
        for (const QPointer<QWidget>& cover : coverers()) {
            if (!cover || cover->window() != window || !cover->isVisible() || !stackedAbove(cover, host)) continue;
            // Each cover removes only the part of itself that is visible in the window.
            clip -= QRect(cover->mapTo(window, QPoint(0, 0)), cover->size()) & visibleClip(cover, window);
        }
        if (clip.isEmpty()) continue;
        painter.save();
        painter.setClipRegion(clip);
        // The clip was set in overlay coordinates before this translation, so it stays where it
        // was computed.
        painter.translate(host->mapTo(window, QPoint(0, 0)));
        painter.setOpacity(fade);
        effect->paint(painter);
        painter.restore();
    }
}

}  // namespace velorin
