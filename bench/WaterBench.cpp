// The water's costs on whatever OpenGL the display gives (run under xvfb-run
// for Mesa's software rasteriser): one frame at 820×580 in a real window
// (steps, shading, Qt's composition), the GPU passes alone, the draw pass
// beside the reference draw (the floor evaluated per pixel) on one context,
// the two ways a pad's clipped water can reach the screen, and the CPU the
// process uses while an open window's water rests at 12 frames a second
// under glass cards.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/WaterBench

#include <benchmark/benchmark.h>

#include "OnScreenApp.h"
#include "Platform/Sim/SimPlatform.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Design/Water/WaterModel.h"
#include "Velorin/Design/Water/WaterRenderer.h"
#include "Velorin/Design/Water/WaterView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

using namespace velorin;

namespace {

QApplication& app() { return bench::onScreenApp(); }

// What an active window shows: two fingers down, a few lit packs.
WaterInput busyInput() {
    WaterInput input;
    for (int i = 0; i < 2; ++i) {
        Touch t;
        t.id = i + 1;
        t.state = TouchState::touching;
        t.x = 0.3f + 0.3f * float(i);
        t.y = 0.5f;
        input.touches.push_back(t);
    }
    input.blobs = {FloorBlob{"a", 0.2f, 0.3f, 0.2f, {0.9f, 0.3f, 0.2f}, false},
                   FloorBlob{"b", 0.7f, 0.6f, 0.25f, {0.2f, 0.5f, 0.9f}, false},
                   FloorBlob{"c", 0.5f, 0.2f, 0.2f, {}, true}};
    return input;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double uptime() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// An offscreen context with the water's programs, drawing into a framebuffer of `size`.
struct Offscreen {
    explicit Offscreen(QSize size, const WaterRenderer::Sources& sources = WaterRenderer::Sources::water())
        : pixels(size) {
        context.setFormat(WaterLayer::surfaceFormat());
        context.create();
        surface.setFormat(context.format());
        surface.create();
        context.makeCurrent(&surface);
        gl.initializeOpenGLFunctions();
        renderer.build(sources);
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        target = std::make_unique<QOpenGLFramebufferObject>(size, format);
        model.update(busyInput(), time);
    }
    ~Offscreen() {
        renderer.release();
        target.reset();
        context.doneCurrent();
    }
    // One frame, 1/60 s after the last, finished on the GPU.
    void frame() {
        time += 1.0 / 60;
        model.update(busyInput(), time);
        const QSize grid = WaterModel::gridSize(pixels);
        renderer.ensureState(grid);
        const auto f = model.frame(time, pixels, grid);
        renderer.setUniforms(f.uniforms);
        renderer.step(f.steps);
        renderer.draw(target->handle(), pixels);
        gl.glFinish();
    }

    QApplication& application = app();  // before the surface: it needs the application
    QSize pixels;
    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLExtraFunctions gl;
    WaterRenderer renderer;
    WaterModel model{0};
    double time = 0;
    std::unique_ptr<QOpenGLFramebufferObject> target;
};

// What a pad draws over its water: the finger dots and a label.
void paintOverlays(QPainter& painter, QSize size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 160));
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(size.width() * (0.25 + 0.25 * i), size.height() * 0.5), 14, 14);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignBottom | Qt::AlignHCenter, "Tap with three fingers");
}

// A real 820×580 window: the view steps and shades, then Qt composes the window.
void BM_WaterWindowFrame(benchmark::State& state) {
    app();
    double time = 0;
    QWidget window;
    window.resize(820, 580);
    auto* layer = new WaterLayer(&window, WaterLayer::surfaceFormat(), uptime);
    layer->resize(window.size());
    WaterView* view = layer->view();
    if (!view) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    int swapped = 0;
    QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] { ++swapped; });
    std::vector<double> times;
    for (auto _ : state) {
        time += 1.0 / 60;
        layer->update(busyInput());
        const int before = swapped;
        const auto start = std::chrono::steady_clock::now();
        view->QOpenGLWidget::update();
        while (swapped == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = median(times) * 1e3;
    state.SetLabel(reinterpret_cast<const char*>(view->context()->functions()->glGetString(GL_RENDERER)));
    (void)time;
}
BENCHMARK(BM_WaterWindowFrame)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The GPU passes alone, into a framebuffer of the given size; the third
// argument 1 runs the reference draw (the floor evaluated per pixel).
void BM_WaterPasses(benchmark::State& state) {
    Offscreen water(QSize(int(state.range(0)), int(state.range(1))),
                    state.range(2) ? WaterRenderer::Sources::reference() : WaterRenderer::Sources::water());
    state.SetLabel(state.range(2) ? "reference" : "floor texture");
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        water.frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = median(times) * 1e3;
}
BENCHMARK(BM_WaterPasses)
    ->Args({820, 580, 0})
    ->Args({820, 580, 1})
    ->Args({360, 240, 0})
    ->Args({360, 240, 1})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The draw pass beside the reference draw, frame by frame on one context over
// the same field, so a shared, loaded machine weighs on both alike: each
// frame steps both, then times each draw (the new one with its floor pass).
void BM_WaterDrawBesideReference(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    Offscreen water(size);
    WaterRenderer reference;
    reference.build(WaterRenderer::Sources::reference());
    auto timed = [&](WaterRenderer& renderer) {
        const auto start = std::chrono::steady_clock::now();
        renderer.draw(water.target->handle(), size);
        water.gl.glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> news;
    std::vector<double> references;
    for (auto _ : state) {
        water.time += 1.0 / 60;
        water.model.update(busyInput(), water.time);
        const QSize grid = WaterModel::gridSize(size);
        const auto f = water.model.frame(water.time, size, grid);
        for (WaterRenderer* renderer : {&water.renderer, &reference}) {
            renderer->ensureState(grid);
            renderer->setUniforms(f.uniforms);
            renderer->step(f.steps);
        }
        water.gl.glFinish();
        const double newSeconds = timed(water.renderer);
        references.push_back(timed(reference));
        news.push_back(newSeconds);
        state.SetIterationTime(newSeconds);
    }
    reference.release();
    state.counters["new_ms"] = median(news) * 1e3;
    state.counters["reference_ms"] = median(references) * 1e3;
    state.counters["speedup"] = median(references) / median(news);
    state.SetLabel(reinterpret_cast<const char*>(water.gl.glGetString(GL_RENDERER)));
}
BENCHMARK(BM_WaterDrawBesideReference)
    ->Args({820, 580})
    ->Args({360, 240})
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A resting frame at 12 frames a second, its parts timed apart: the ten
// simulation steps, the floor pass and the draw.
void BM_WaterRestingFrameParts(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    Offscreen water(size);
    const QSize grid = WaterModel::gridSize(size);
    water.renderer.ensureState(grid);
    std::vector<double> steps, draws;
    for (auto _ : state) {
        water.time += 1.0 / 12;
        water.model.update(WaterInput{}, water.time);
        const auto f = water.model.frame(water.time, size, grid);
        water.renderer.setUniforms(f.uniforms);
        water.gl.glFinish();
        auto start = std::chrono::steady_clock::now();
        water.renderer.step(f.steps);
        water.gl.glFinish();
        auto stepped = std::chrono::steady_clock::now();
        water.renderer.draw(water.target->handle(), size);
        water.gl.glFinish();
        auto end = std::chrono::steady_clock::now();
        steps.push_back(std::chrono::duration<double>(stepped - start).count());
        draws.push_back(std::chrono::duration<double>(end - stepped).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.counters["steps"] = f.steps;
    }
    state.counters["steps_ms"] = median(steps) * 1e3;
    state.counters["draw_ms"] = median(draws) * 1e3;
}
BENCHMARK(BM_WaterRestingFrameParts)->Args({820, 580})->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// Layering (a): the pad's overlays painted inside its own GL paint, with QPainter on the framebuffer.
void BM_PadOverlaysInGLPaint(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    Offscreen water(size);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        water.frame();
        water.target->bind();
        QOpenGLPaintDevice device(size);
        {
            QPainter painter(&device);
            paintOverlays(painter, size);
        }
        water.gl.glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = median(times) * 1e3;
}
BENCHMARK(BM_PadOverlaysInGLPaint)->Args({360, 240})->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Layering (b): the water rendered offscreen, read back, and painted as an
// image with a rounded clip and the overlays, as an ordinary widget paints.
void BM_PadWaterAsImage(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    Offscreen water(size);
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    QImage widget(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    std::vector<double> readback;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        water.frame();
        const auto rendered = std::chrono::steady_clock::now();
        water.target->bind();
        water.gl.glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        {
            QPainter painter(&widget);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath rounded;
            rounded.addRoundedRect(QRectF(QPointF(0, 0), size), 18, 18);
            painter.setClipPath(rounded);
            // The framebuffer's rows run bottom-up.
            painter.drawImage(QPointF(0, 0), image.mirrored(false, true));
            paintOverlays(painter, size);
        }
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        times.push_back(seconds);
        readback.push_back(std::chrono::duration<double>(end - rendered).count());
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = median(times) * 1e3;
    state.counters["image_ms"] = median(readback) * 1e3;
}
BENCHMARK(BM_PadWaterAsImage)
    ->Args({360, 240})
    ->Args({820, 580})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Counts the paint events its watched widgets receive.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// An open 820×580 window whose water rests (12 frames a second) under four
// glass cards, as the settings window's tabs hold them: the process's CPU
// time over the given seconds of real time, as a share of one core, and the
// cards' paints a second.
void BM_WaterIdleCpu(benchmark::State& state) {
    app();
    sim::SimPlatform platform;  // the cards read the display settings through it
    QWidget window;
    window.resize(820, 580);
    auto* layer = new WaterLayer(&window, WaterLayer::surfaceFormat(), uptime);
    layer->resize(window.size());
    if (!layer->view()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    PaintCounter cardPaints;
    for (int i = 0; i < 4; ++i) {
        auto* card = new GlassCard(&window);
        card->setGeometry(28, 28 + 130 * i, 764, 114);
        card->installEventFilter(&cardPaints);
    }
    layer->update(WaterInput{});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    QTest::qWait(200);  // the first frame rests at once: nothing has happened
    const double seconds = double(state.range(0));
    for (auto _ : state) {
        const int framesBefore = layer->view()->framesDrawn();
        const int paintsBefore = cardPaints.paints;
        const double cpuStart = processSeconds();
        QElapsedTimer wall;
        wall.start();
        // An event loop that sleeps between events, as the program's does
        // (processEvents with a time limit never waits: it would spin).
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = processSeconds() - cpuStart;
        const double elapsed = double(wall.elapsed()) / 1000;
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100 * cpu / elapsed;
        state.counters["fps"] = (layer->view()->framesDrawn() - framesBefore) / elapsed;
        state.counters["card_paints_per_s"] = (cardPaints.paints - paintsBefore) / elapsed;
    }
}
BENCHMARK(BM_WaterIdleCpu)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
