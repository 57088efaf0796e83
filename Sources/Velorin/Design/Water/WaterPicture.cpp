/*
 * Renders a pad's water offscreen and paints it as a clipped image. The ticker calls `drawFrame`
 * at the model's frame rate. That call makes the picture's own context current, creating it and
 * building the renderer on first use, and sizes a framebuffer to the widget's pixels. It then runs
 * the model's frame through the renderer's steps and draw, reads the result into `image_` and asks
 * for a repaint. `paintEvent` draws that image inside the continuous rounded shape. Once a context
 * or program fails, `failed_` stops every later attempt.
 */
#include "Velorin/Design/Water/WaterPicture.h"

#include "Platform/Platform.h"
#include "Velorin/Design/Paint/ContinuousShape.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>

#include <cmath>

namespace velorin {

WaterPicture::WaterPicture(QWidget* parent, const QSurfaceFormat& format, double cornerRadius, Clock clock)
    : QWidget(parent),
      format_(format),
      cornerRadius_(cornerRadius),
      clock_(clock ? std::move(clock) : Clock([] { return platform::current().clock().systemUptime(); })),
      model_(clock_()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(&ticker_, &WaterTicker::tick, this, &WaterPicture::drawFrame);
}

// Deletes the renderer's GL objects and framebuffer with the picture's context current, before the
// context itself is destroyed.
WaterPicture::~WaterPicture() { releaseGL(); }

void WaterPicture::update(const WaterInput& input) {
    model_.update(input, clock_());
    // Lets the ticker adopt a rate the model just woke.
    ticker_.refresh();
}

void WaterPicture::setCornerRadius(double radius) {
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    // Only repaints: the same image is clipped to the new shape, and no new frame is drawn.
    QWidget::update();
}

bool WaterPicture::makeCurrent() {
    // Failure is permanent for the picture's lifetime.
    if (failed_) return false;
    if (!context_) {
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(format_);
        surface_ = std::make_unique<QOffscreenSurface>();
        bool made = context_->create() && WaterRenderer::suits(context_->format(), format_);
        if (made) {
            surface_->setFormat(context_->format());
            surface_->create();
            made = surface_->isValid() && context_->makeCurrent(surface_.get());
        }
        if (!made || !renderer_.build()) {
            // Without a context, or with programs that don't build (logged once
            // by the renderer), the picture stays empty for the whole run.
            if (made) context_->doneCurrent();
            failed_ = true;
            surface_.reset();
            context_.reset();
            return false;
        }
        return true;
    }
    // Later calls reuse the context; if this fails, the frame is skipped and the next tick tries
    // again.
    return context_->makeCurrent(surface_.get());
}

void WaterPicture::drawFrame() {
    const double ratio = devicePixelRatioF();
    // For example, 360×240 points at ratio 1.5 gives a 540×360 framebuffer.
    const QSize pixels(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    // Checked before `makeCurrent`, so a pad of 1 point or less never creates a context.
    if (width() <= 1 || height() <= 1 || !makeCurrent()) return;
    const QSizeF points(width(), height());
    // A new pixel size, from a resize or a change of screen density, replaces the framebuffer; the
    // old one goes first.
    if (!target_ || target_->size() != pixels) {
        target_.reset();
        auto made = std::make_unique<QOpenGLFramebufferObject>(pixels);
        if (made->isValid()) target_ = std::move(made);
    }
    // A framebuffer or texture that can't be made now is tried again on the next frame.
    if (!target_ || !renderer_.ensureState(WaterModel::gridSize(points))) {
        context_->doneCurrent();
        return;
    }
    // Reached only once the target and state are ready, so a skipped frame never calls `frame`;
    // the next call's interval then covers the skipped time, clamped by the model.
    const WaterModel::Frame frame = model_.frame(clock_(), points, renderer_.grid());
    renderer_.setUniforms(frame.uniforms);
    renderer_.step(frame.steps);
    renderer_.draw(target_->handle(), pixels);
    // Read back while the context is still current.
    image_ = target_->toImage();  // premultiplied, turned from OpenGL's bottom-up rows
    image_.setDevicePixelRatio(ratio);
    context_->doneCurrent();
    ++framesDrawn_;
    // Refreshed after each frame, so a rate the model chose in `frame` (idle or awake) takes
    // effect.
    ticker_.refresh();
    QWidget::update();
    emit frameDrawn();
}

void WaterPicture::releaseGL() {
    // With no context, or one that cannot be made current, nothing is deleted.
    if (!context_ || !context_->makeCurrent(surface_.get())) return;
    renderer_.release();
    target_.reset();
    context_->doneCurrent();
}

void WaterPicture::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With antialiasing on, the clip path's curved corners are drawn smooth.
    painter.setClipPath(continuousRoundedRect(QRectF(rect()), cornerRadius_));
    painter.drawImage(QRectF(rect()), image_);
}

}  // namespace velorin
