/*
 * Implements OverlayPanel as a frameless Qt window holding one TapBadge. It turns the panel's
 * bottom-left point coordinates into Qt window positions. alpha_ records each target alpha at
 * once, while opacity_ animates there and sets the window's opacity on every frame. Before each
 * showing, and whenever the display observer fires, the window clears its mask where the desktop
 * composites, or else masks itself to the badge's capsule.
 */
#include "Velorin/App/Overlay/TapOverlayWindow.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "Velorin/App/Overlay/TapBadge.h"

namespace velorin {

QPoint qtWindowPosition(Point origin, QSize window, const std::vector<QtScreenGeometry>& screens) {
    // With no screen known, y is flipped about Qt's origin: origin (10, 20) with a 120-high window
    // gives (10, −140).
    if (screens.empty()) return {int(std::lround(origin.x)), int(std::lround(-origin.y - window.height()))};
    // A ratio of zero or less counts as 1.
    const auto ratio = [](const QtScreenGeometry& s) { return s.devicePixelRatio > 0 ? s.devicePixelRatio : 1.0; };
    const QtScreenGeometry& primary = screens.front();
    // Points are the primary screen's: from its top left, y down, then in
    // device pixels of the whole desktop.
    const double scale = ratio(primary);
    // Flips y about the primary screen's top: on a 1080-high primary, origin y 48 and a 120-high
    // window give a top at 912.
    const double topLeftY = primary.geometry.height() - origin.y - window.height();
    const double px = primary.geometry.x() + origin.x * scale;
    const double py = primary.geometry.y() + topLeftY * scale;
    // Qt scales positions about the top left of the screen they fall on.
    const QtScreenGeometry* on = &primary;
    // The first screen whose device-pixel extent holds the point; the primary when none does.
    for (const auto& s : screens) {
        const double r = ratio(s);
        // The geometry's size is in scaled pixels; times the ratio it gives the screen's native
        // extent.
        const QRectF native(s.geometry.x(), s.geometry.y(), s.geometry.width() * r, s.geometry.height() * r);
        if (native.contains(px, py)) {
            on = &s;
            break;
        }
    }
    const double r = ratio(*on);
    // Back to Qt's pixels about that screen's top left: with ratio 2 and the screen at x 0, px 880
    // gives 440.
    return {int(std::lround(on->geometry.x() + (px - on->geometry.x()) / r)),
            int(std::lround(on->geometry.y() + (py - on->geometry.y()) / r))};
}

TapOverlayWindow::TapOverlayWindow(TapBadgeState& state)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setObjectName("tapOverlay");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The same size overlayOrigin centres with, so the badge lands centred.
    setFixedSize(int(TapOverlay::panelSize.width), int(TapOverlay::panelSize.height));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    badge_ = new TapBadge(state, this);
    layout->addWidget(badge_);

    // Every frame of the opacity animation is pushed to the native window.
    opacity_.setOnFrame([this] { setWindowOpacity(opacity_.value()); });
    // Shaped before the first show, so a non-compositing desktop never shows the black margins.
    updateShape();
}

TapOverlayWindow::~TapOverlayWindow() = default;

Size TapOverlayWindow::size() const { return {double(width()), double(height())}; }

void TapOverlayWindow::setFrameOrigin(Point origin) {
    std::vector<QtScreenGeometry> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.push_back({primary->geometry(), primary->devicePixelRatio()});
        // Primary first, as qtWindowPosition requires, then each other screen.
        for (const QScreen* s : QGuiApplication::screens()) {
            if (s != primary) screens.push_back({s->geometry(), s->devicePixelRatio()});
        }
    }
    move(qtWindowPosition(origin, QWidget::size(), screens));
}

void TapOverlayWindow::setAlphaValue(double alpha) {
    alpha_ = alpha;
    opacity_.setValue(alpha);
}

void TapOverlayWindow::fadeAlphaValue(double alpha, double durationSeconds) {
    // alpha_ holds the target at once, so alphaValue reads it while opacity_ is still catching up.
    alpha_ = alpha;
    opacity_.animateTo(alpha, Animation::easeOut(durationSeconds));
}

void TapOverlayWindow::orderFrontRegardless() {
    // The capsule is as wide as the new badge's texts.
    updateShape();
    show();
    raise();
}

void TapOverlayWindow::updateShape() {
    // A compositing desktop shows the translucent margins as they are, so no mask is needed.
    if (Display::compositing()) {
        clearMask();
        return;
    }
    // The badge fills the window; its place is settled before it is first shown.
    layout()->activate();
    // The capsule, moved into the window's coordinates, becomes an integer polygon region.
    setMask(QRegion(badge_->capsuleShape().translated(badge_->pos()).toFillPolygon().toPolygon()));
}

void TapOverlayWindow::orderOut() { hide(); }

}  // namespace velorin
