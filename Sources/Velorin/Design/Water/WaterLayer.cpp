/*
 * Builds the water background widget and picks what fills it. The window's water gets a GL
 * `WaterView`, but only on a platform that composes OpenGL widgets. A pad's clipped water gets an
 * offscreen `WaterPicture`, which needs only a working context. Where the check fails, the layer
 * has no child and draws nothing. Each input is stored and passed to whichever child exists, and
 * resizes keep that child covering the whole layer.
 */
#include "Velorin/Design/Water/WaterLayer.h"

#include "Velorin/Design/Water/WaterPicture.h"
#include "Velorin/Design/Water/WaterRenderer.h"
#include "Velorin/Design/Water/WaterView.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QResizeEvent>

namespace velorin {

QSurfaceFormat WaterLayer::surfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setAlphaBufferSize(8);
    // The water needs no depth buffer; the stencil below is only for QPainter.
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(8);  // QPainter clips with it on a GL target
    return format;
}

// Every context and OpenGL widget made afterwards without a format of its own gets this one.
void WaterLayer::useSurfaceFormat() { QSurfaceFormat::setDefaultFormat(surfaceFormat()); }

bool WaterLayer::canRender(const QSurfaceFormat& format) {
    // These platforms can make a context (offscreen does, with a display) but
    // cannot compose an OpenGL widget into a window: Qt crashes flushing it.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return canMakeContext(format);
}

// A throwaway context and offscreen surface, both destroyed on return. It fails if creation fails,
// if the version made is below the one asked (3.2 made for 3.3 asked), or if it cannot be made
// current.
bool WaterLayer::canMakeContext(const QSurfaceFormat& format) {
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) return false;
    if (!WaterRenderer::suits(context.format(), format)) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

WaterLayer::WaterLayer(QWidget* parent, const QSurfaceFormat& format, std::function<double()> clock) : QWidget(parent) {
    setObjectName("water");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // On the offscreen or minimal platform no view is made, yet `update` still records input, so
    // tests can read it back.
    if (canRender(format)) {
        view_ = new WaterView(this, std::move(clock));
        view_->setFormat(format);
        view_->setGeometry(rect());
    }
}

WaterLayer::WaterLayer(QWidget* parent, Clipped clip, const QSurfaceFormat& format, std::function<double()> clock)
    : QWidget(parent) {
    setObjectName("water");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The clipped pad only renders offscreen and paints an image, so it needs a context but not a
    // platform that composes GL widgets.
    if (canMakeContext(format)) {
        picture_ = new WaterPicture(this, format, clip.cornerRadius, std::move(clock));
        picture_->setGeometry(rect());
    }
}

void WaterLayer::update(const WaterInput& input) {
    // Kept even when no child exists, so `input()` always returns the last input given.
    input_ = input;
    if (view_) view_->update(input);
    if (picture_) picture_->update(input);
}

void WaterLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The children sit in no layout, so every resize has to set their geometry by hand.
    if (view_) view_->setGeometry(rect());
    if (picture_) picture_->setGeometry(rect());
}

}  // namespace velorin
