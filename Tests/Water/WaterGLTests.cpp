// The water's GPU side on Mesa's software OpenGL: the programs, the uniform
// block as the driver lays it out, the simulation step against a CPU
// reference, the orientation of the drawn image, the frame loop, and the
// quiet failure without OpenGL.

#include "Platform/Sim/SimPlatform.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Design/Water/WaterPicture.h"
#include "Velorin/Design/Water/WaterRenderer.h"
#include "Velorin/Design/Water/WaterView.h"

#include "GLApp.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace velorin {
namespace {

// Every fixture calls this before it makes any widget, context or surface, so the one QApplication
// exists and already carries the water's surface format.
QApplication& app() { return testing::glApp(); }

// A current OpenGL 3.3 core context on an offscreen surface.
class GLContext : public ::testing::Test {
protected:
    // The offscreen surface takes the format the context actually got, not the one it asked for,
    // so that makeCurrent pairs them. A fatal failure here stops the test before its body runs.
    void SetUp() override {
        app();
        // Asks for the same format that the water's views use, so the shaders compile here as they
        // do in the app.
        context.setFormat(WaterLayer::surfaceFormat());
        ASSERT_TRUE(context.create()) << "no OpenGL context: the water's tests need Xvfb with Mesa";
        surface.setFormat(context.format());
        surface.create();
        ASSERT_TRUE(context.makeCurrent(&surface));
        // Resolves the GL entry points against the context made current just above, so it has to
        // come after makeCurrent.
        gl.initializeOpenGLFunctions();
    }
    void TearDown() override {
        // The renderer's objects are freed only while this fixture's context is current, so they
        // go back to the context that made them. If SetUp stopped before makeCurrent, nothing is
        // released.
        if (QOpenGLContext::currentContext() == &context) {
            renderer.release();
            context.doneCurrent();
        }
    }

    // Members are built in the order they are declared, so this line runs app() before the
    // QOffscreenSurface below is constructed.
    QApplication& application = app();  // before the surface
    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLExtraFunctions gl;
    // Each test gets a fresh, unbuilt renderer; build() and ensureState() are up to the test.
    WaterRenderer renderer;
};

TEST_F(GLContext, programsCompileAndTheirUniformBlockIsTheRecordsLayout) {
    // A failed build puts the driver's log in error(), which is printed with the failure.
    ASSERT_TRUE(renderer.build()) << renderer.error();
    EXPECT_TRUE(renderer.error().empty());
    // A member as the driver's reflection names it, with the byte offset and array stride that the
    // C++ record WaterUniforms expects for it.
    struct Member {
        const char* name;
        std::size_t offset;
        int stride;  // 0 for a single vector
    };
    // Arrays are looked up by their first element, as in "fingers[0]". A stride of sizeof(Float4)
    // means the record packs one Float4 per element.
    const std::vector<Member> members = {
        {"size", offsetof(WaterUniforms, size), 0},
        {"counts", offsetof(WaterUniforms, counts), 0},
        {"tune", offsetof(WaterUniforms, tune), 0},
        {"base", offsetof(WaterUniforms, base), 0},
        {"fingers[0]", offsetof(WaterUniforms, fingers), int(sizeof(Float4))},
        {"blobPos[0]", offsetof(WaterUniforms, blobPos), int(sizeof(Float4))},
        {"blobCol[0]", offsetof(WaterUniforms, blobCol), int(sizeof(Float4))},
    };
    // Each program declares its own copy of the block, so all three are checked.
    for (const unsigned program : {renderer.stepProgram(), renderer.floorProgram(), renderer.drawProgram()}) {
        SCOPED_TRACE(program == renderer.stepProgram()    ? "step"
                     : program == renderer.floorProgram() ? "floor"
                                                          : "draw");
        const unsigned block = gl.glGetUniformBlockIndex(program, "Uniforms");
        // GL_INVALID_INDEX means the program has no active block named Uniforms.
        ASSERT_NE(block, GL_INVALID_INDEX);
        GLint dataSize = 0;
        gl.glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &dataSize);
        // The driver's total size for the block must equal sizeof(WaterUniforms), so any padding
        // at the end agrees as well.
        EXPECT_EQ(dataSize, GLint(sizeof(WaterUniforms)));
        for (const Member& m : members) {
            GLuint index = GL_INVALID_INDEX;
            // A name that is not an active uniform comes back as GL_INVALID_INDEX, so a member the
            // linker dropped fails the ASSERT below rather than giving a wrong offset.
            gl.glGetUniformIndices(program, 1, &m.name, &index);
            ASSERT_NE(index, GL_INVALID_INDEX) << m.name;
            GLint offset = -1;
            GLint stride = -1;
            GLint inBlock = -1;
            gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &stride);
            gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &inBlock);
            // For a member that is not an array the driver reports a stride of 0, which is what
            // the table holds.
            EXPECT_EQ(offset, GLint(m.offset)) << m.name;
            EXPECT_EQ(stride, m.stride) << m.name;
            EXPECT_EQ(inBlock, GLint(block)) << m.name;
        }
    }
}

TEST_F(GLContext, aProgramThatFailsToCompileIsLoggedOnceAndBuildsNothing) {
    // The handler must convert to a plain function pointer, so the lambda can capture nothing and
    // writes to this static list instead. It is cleared in case the test runs more than once.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    // The default sources with text appended to the draw shader, so compiling fails and every
    // other program is left as it is.
    WaterRenderer::Sources broken = WaterRenderer::Sources::water();
    broken.draw += "this is not GLSL";
    EXPECT_FALSE(renderer.build(broken));
    EXPECT_FALSE(renderer.isBuilt());
    EXPECT_FALSE(renderer.error().empty());
    // A second renderer fails on the same sources. With the count of one checked below, this shows
    // the failure is logged once in all, not once per renderer.
    WaterRenderer again;
    EXPECT_FALSE(again.build(broken));
    // The old handler goes back before any ASSERT, so an early return cannot leave this capturing
    // handler installed.
    qInstallMessageHandler(previous);
    const QStringList failures = messages.filter("Velorin water shaders failed to compile: ");
    ASSERT_EQ(failures.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(failures[0].startsWith("Velorin water shaders failed to compile: "));
    // The log line must hold more than its prefix, which means the driver's compile log follows
    // it.
    EXPECT_GT(failures[0].size(), QString("Velorin water shaders failed to compile: ").size());
    // Nothing is drawn, and no pass touches a missing object.
    EXPECT_FALSE(renderer.ensureState(QSize(16, 16)));
    // Stepping an unbuilt renderer must do nothing; an empty readField shows there is no field to
    // read back.
    renderer.step(3);
    EXPECT_TRUE(renderer.readField().empty());
}

// The step, written out on the CPU over the design's grid (row 0 at the top).
std::vector<WaterRenderer::Cell> referenceStep(const std::vector<WaterRenderer::Cell>& field, QSize grid,
                                               const WaterUniforms& u) {
    // Each cell holds the height now in channel 0 and the height one step before in channel 1.
    const int w = grid.width();
    const int h = grid.height();
    // Coordinates outside the grid are clamped, so an edge cell reads itself as its missing
    // neighbour; for example, at(-1, y) returns the cell at (0, y).
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return field[std::size_t(y * w + x)][0];
    };
    // Distances in x are scaled by width over height, so a finger's spot is round in points, not
    // in the unit square. With the size 370 × 230 used below, the factor is about 1.61.
    const float aspect = u.size.x / u.size.y;
    std::vector<WaterRenderer::Cell> out(field.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float now = at(x, y);
            const float before = field[std::size_t(y * w + x)][1];
            const float around = at(x + 1, y) + at(x - 1, y) + at(x, y + 1) + at(x, y - 1);
            // The height carries on by tune.x times its last change and is pulled by tune.y toward
            // its four neighbours. For example, now 1, before 0.5 and tune.x 0.982 give 1.491
            // before the neighbour term.
            float next = now + (now - before) * u.tune.x + u.tune.y * (around - 4 * now);
            // The height is then eased 1.2% toward the neighbours' mean and damped by 0.9992 on
            // every step.
            next = next + (around / 4 - next) * 0.012f;
            next = next * 0.9992f;
            // The cell's centre in 0..1 across the grid. y counts down from row 0 at the top, as
            // the texture is read.
            const float ux = (float(x) + 0.5f) / float(w);
            const float uy = (float(y) + 0.5f) / float(h);
            // counts.x fingers apply, in order. Each pulls the height toward -w, by 30% at its
            // centre and by exp(-d²/z²) of that farther out. A positive w (0.32) makes a dent; a
            // negative one (-0.6) raises a splash.
            for (int i = 0; i < int(u.counts.x); ++i) {
                const Float4& f = u.fingers[std::size_t(i)];
                const float dx = (ux - f.x) * aspect;
                const float dy = uy - f.y;
                const float wgt = std::exp(-(dx * dx + dy * dy) / (f.z * f.z));
                next = next + (-f.w - next) * 0.3f * wgt;
            }
            // The new height is clamped to ±4, and the old "now" becomes the next step's "before".
            out[std::size_t(y * w + x)] = {std::clamp(next, -4.0f, 4.0f), now};
        }
    }
    return out;
}

TEST_F(GLContext, aSimulationStepEqualsTheReferenceStep) {
    ASSERT_TRUE(renderer.build()) << renderer.error();
    // Not square and not symmetric, so a flipped axis or a swapped neighbour shows.
    const QSize grid(37, 23);
    ASSERT_TRUE(renderer.ensureState(grid));
    // A fixed seed, so every run checks the same field.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> height(-1, 1);
    std::vector<WaterRenderer::Cell> field(std::size_t(grid.width() * grid.height()));
    for (auto& cell : field) cell = {height(random), height(random)};
    field[0] = {3.99f, -3.99f};                        // top-left: would overshoot, clamps at 4
    field[std::size_t(grid.width() - 1)] = {2.5f, 0};  // top-right
    field.back() = {-3.9f, 3.9f};                      // bottom-right: clamps at -4
    renderer.writeField(field);
    // The reference starts from the values the GPU stored, so the rounding of the first write is
    // not counted as a difference.
    field = renderer.readField();  // as the half floats hold it

    WaterUniforms u;
    u.size = {370, 230, 0, 0};
    // counts.x of 2 applies both fingers below. counts.z and counts.w hold one over the grid's
    // width and height.
    u.counts = {2, 0, 1.0f / float(grid.width()), 1.0f / float(grid.height())};
    // tune.x and tune.y are the carry and neighbour-pull factors that referenceStep reads. It does
    // not read z or w.
    u.tune = {0.982f, 0.24f, 0, 1};
    u.fingers[0] = {0.2f, 0.25f, 0.08f, 0.32f};  // a finger, top-left
    u.fingers[1] = {0.8f, 0.7f, 0.1f, -0.6f};    // a splash, bottom-right
    renderer.setUniforms(u);

    // Two steps, so the second one starts from the GPU's own output and its "before" channel is
    // checked too.
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        const auto expected = referenceStep(field, grid, u);
        renderer.step(1);
        const auto actual = renderer.readField();
        ASSERT_EQ(actual.size(), expected.size());
        int wrong = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            for (std::size_t c = 0; c < 2; ++c) {
                // For example, an expected value of 4 allows 0.002 + 0.004 = 0.006.
                const float tolerance = 2e-3f + 1e-3f * std::abs(expected[i][c]);  // half floats
                // All mismatches are counted, but only the first five are reported, so a wholly
                // wrong step does not flood the log.
                if (std::abs(actual[i][c] - expected[i][c]) > tolerance && wrong++ < 5) {
                    ADD_FAILURE() << "cell " << i % std::size_t(grid.width()) << "," << i / std::size_t(grid.width())
                                  << " channel " << c << ": " << actual[i][c] << " != " << expected[i][c];
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        if (step == 1) {
            // At top-left, now 3.99 and before -3.99 give about 3.99 + 0.982 × 7.98 ≈ 11.8 before
            // the smaller terms, far above 4, so the step must clamp.
            EXPECT_FLOAT_EQ(actual[0][0], 4.0f);
            EXPECT_FLOAT_EQ(actual.back()[0], -4.0f);
        }
        // The next reference starts from the GPU's result, so an error in step one is not counted
        // again in step two.
        field = actual;
    }
}

TEST_F(GLContext, aNewGridStartsFlatAndTheSameGridKeepsItsWaves) {
    ASSERT_TRUE(renderer.build());
    ASSERT_TRUE(renderer.ensureState(QSize(20, 16)));
    // Every cell is set to a known non-zero value, so a reset shows.
    std::vector<WaterRenderer::Cell> field(20 * 16, WaterRenderer::Cell{0.5f, 0.25f});
    renderer.writeField(field);
    // The same size must keep the field as written.
    ASSERT_TRUE(renderer.ensureState(QSize(20, 16)));
    EXPECT_EQ(renderer.readField()[5][0], 0.5f);
    // A new width makes new state, and both channels must start at zero.
    ASSERT_TRUE(renderer.ensureState(QSize(24, 16)));
    const auto flat = renderer.readField();
    ASSERT_EQ(flat.size(), 24u * 16u);
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](const auto& c) { return c[0] == 0 && c[1] == 0; }));
}

// A flat field with no finger stays flat, so its steps run no pass; a
// finger (or a splash) ends that, and a field written all 0 is flat again.
TEST_F(GLContext, aFlatFieldRunsNoStepUntilAFingerTouchesIt) {
    // stepPasses counts passes over all calls so far: 0 after eight flat steps, 2 after the
    // finger, 5 after three more, and still 5 once the field is zeroed.
    ASSERT_TRUE(renderer.build());
    const QSize grid(20, 16);
    ASSERT_TRUE(renderer.ensureState(grid));
    EXPECT_TRUE(renderer.isFlat());
    WaterUniforms u;
    u.size = {200, 160, 0, 0};
    u.counts = {0, 0, 1.0f / 20, 1.0f / 16};
    u.tune = {0.982f, 0.24f, 0, 1};
    renderer.setUniforms(u);
    renderer.step(8);
    EXPECT_EQ(renderer.stepPasses(), 0);
    EXPECT_TRUE(renderer.isFlat());

    // One finger at the centre makes the field uneven, so steps run passes again.
    u.counts.x = 1;
    u.fingers[0] = {0.5f, 0.5f, 0.1f, 0.3f};
    renderer.setUniforms(u);
    renderer.step(2);
    EXPECT_EQ(renderer.stepPasses(), 2);
    EXPECT_FALSE(renderer.isFlat());
    const auto touched = renderer.readField();
    EXPECT_TRUE(std::any_of(touched.begin(), touched.end(), [](const auto& c) { return c[0] != 0; }));

    u.counts.x = 0;  // the finger lifted: the waves go on
    renderer.setUniforms(u);
    renderer.step(3);
    EXPECT_EQ(renderer.stepPasses(), 5);

    // A vector of value-initialized cells is all zeros, which makes the renderer see the field as
    // flat again.
    renderer.writeField(std::vector<WaterRenderer::Cell>(touched.size()));
    EXPECT_TRUE(renderer.isFlat());
    renderer.step(3);
    EXPECT_EQ(renderer.stepPasses(), 5);
}

Touch touchAt(float x, float y) {
    // A single touching contact, id 1, in the pad's 0..1 space. The view tests show pad y runs
    // opposite to the view's rows: a touch at y 0.8 dents the view near y 0.2.
    Touch t;
    t.id = 1;
    t.state = TouchState::touching;
    t.x = x;
    t.y = y;
    return t;
}

// One scene of the floor-texture comparison: a window's water driven by the
// model for a while, then drawn at `points` times `scale` pixels.
struct FloorScene {
    // Shown in SCOPED_TRACE, so a failure names its scene.
    const char* name;
    // The size in points. The grid comes from this size, and the drawn image is this size times
    // scale.
    QSize points;
    double scale;  // device pixels per point
    bool dark;
    // An empty list leaves the water untouched, unless splash is set.
    std::vector<Touch> touches;  // held through the scene
    bool splash;                 // a gesture fires two thirds of the way through
    std::vector<FloorBlob> blobs;
    double seconds;  // how long the model runs before the frame compared
};

// The largest difference of one 8-bit channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b, QPoint* where) {
    // Both images must be the same size with four bytes per pixel. Each byte of a row is compared,
    // and byte x belongs to pixel x / 4. `where` is written only when a larger difference turns
    // up.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const uchar*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const uchar*>(b.constScanLine(y));
        for (int x = 0; x < a.width() * 4; ++x) {
            const int d = std::abs(int(p[x]) - int(q[x]));
            if (d > largest) {
                largest = d;
                *where = QPoint(x / 4, y);
            }
        }
    }
    return largest;
}

// The draw that reads the floor from its texture shows what the reference,
// evaluating the floor twice per pixel, shows: over the same field and the
// same record, within 2/255 on every channel of every pixel.
TEST_F(GLContext, theFloorTextureDrawsWhatTheReferenceDraws) {
    // The same field and uniforms are drawn by two renderers: one reads the floor from a texture,
    // the other uses the reference sources.
    ASSERT_TRUE(renderer.build()) << renderer.error();
    WaterRenderer reference;
    ASSERT_TRUE(reference.build(WaterRenderer::Sources::reference())) << reference.error();
    // Only the texture path has a floor program; the reference builds none, which the 0 shows.
    ASSERT_NE(renderer.floorProgram(), 0u);
    ASSERT_EQ(reference.floorProgram(), 0u);

    // Six patches near the corners and edges, one placed just past the top with a y of -0.02, all
    // in the light/dark comparison below.
    const std::vector<FloorBlob> packs = {
        {"a", 0.1f, 0.2f, 0.3f, {0.9f, 0.3f, 0.2f}, false},    {"b", 0.9f, 0.1f, 0.32f, {0.2f, 0.5f, 0.9f}, false},
        {"c", 0.55f, 0.7f, 0.3f, {0.95f, 0.8f, 0.1f}, false},  {"d", 0.08f, 0.95f, 0.3f, {0.1f, 0.8f, 0.4f}, false},
        {"e", 0.94f, 0.88f, 0.34f, {0.6f, 0.2f, 0.9f}, false}, {"f", 0.5f, -0.02f, 0.28f, {0.2f, 0.3f, 0.8f}, false},
    };
    // The flagged "everyday" blob with no colour of its own, beside one coloured patch.
    std::vector<FloorBlob> rainbow = {{"everyday", 0.45f, 0.45f, 0.26f, {}, true},
                                      {"x", 0.85f, 0.3f, 0.26f, {1, 0.2f, 0.5f}, false}};
    // Two fingers held away from the edges, and one close to a corner, so spots that fall off the
    // grid are tested too.
    const std::vector<Touch> two = {touchAt(0.3f, 0.6f), touchAt(0.7f, 0.35f)};
    const std::vector<Touch> edge = {touchAt(0.02f, 0.97f)};
    const std::vector<FloorScene> scenes = {
        {"rest, light", {820, 580}, 1, false, {}, false, packs, 2.0},
        {"rest, dark", {820, 580}, 1, true, {}, false, packs, 2.0},
        {"pressed, light", {820, 580}, 1, false, two, false, packs, 1.5},
        {"pressed, dark", {820, 580}, 1, true, two, false, packs, 1.5},
        {"splash, light", {820, 580}, 1, false, two, true, packs, 1.5},
        {"splash, dark", {820, 580}, 1, true, two, true, packs, 1.5},
        {"rainbow, light", {820, 580}, 1, false, two, true, rainbow, 1.5},
        {"rainbow, dark", {820, 580}, 1, true, {}, false, rainbow, 2.0},
        {"small pad, light", {360, 240}, 1, false, two, true, rainbow, 1.5},
        {"small pad, dark", {360, 240}, 1, true, edge, true, packs, 1.5},
        {"tall, rainbow", {300, 560}, 1, false, edge, true, rainbow, 1.5},
        {"wide, twice the pixels", {640, 360}, 2, true, two, true, rainbow, 1.5},
        {"large, light", {1280, 800}, 1, false, two, true, packs, 1.0},
    };
    for (const FloorScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // One model drives both renderers, so each frame they get the same uniforms and the same
        // number of steps.
        WaterModel model(0);
        WaterInput input;
        input.dark = scene.dark;
        input.blobs = scene.blobs;
        input.touches = scene.touches;
        const QSizeF points(scene.points);
        // Pixels are rounded from points times scale; for example, 640 × 360 at scale 2 gives 1280
        // × 720.
        const QSize pixels(int(std::lround(points.width() * scene.scale)),
                           int(std::lround(points.height() * scene.scale)));
        // The grid depends on points only, so the scale changes the image's pixels but not the
        // field.
        const QSize grid = WaterModel::gridSize(points);
        ASSERT_TRUE(renderer.ensureState(grid));
        ASSERT_TRUE(reference.ensureState(grid));
        // ensureState keeps the field when the grid does not change, and several scenes share 820
        // × 580. Zeroing both fields makes every scene start flat.
        renderer.writeField(std::vector<WaterRenderer::Cell>(std::size_t(grid.width() * grid.height())));
        reference.writeField(std::vector<WaterRenderer::Cell>(std::size_t(grid.width() * grid.height())));
        // Sixty model frames a second; for example, 1.5 s gives 90 frames.
        const int count = int(scene.seconds * 60);
        double time = 30;  // the patches have drifted from their places
        for (int i = 0; i < count; ++i) {
            time += 1.0 / 60;
            // Two thirds of the way through (frame 60 of 90), the fingers lift and a gesture
            // fires, so the splash rises where they were.
            if (scene.splash && i == count * 2 / 3) {
                input.touches.clear();
                input.fired = dateFromSecondsSince1970(1000);
            }
            model.update(input, time);
            // The frame gives this moment's uniforms and how many steps to run to reach it.
            const WaterModel::Frame frame = model.frame(time, points, grid);
            for (WaterRenderer* r : {&renderer, &reference}) {
                r->setUniforms(frame.uniforms);
                r->step(frame.steps);
            }
        }
        // The untouched scenes draw with the flat surface's program, the others read the field.
        EXPECT_EQ(renderer.isFlat(), scene.touches.empty() && !scene.splash);
        QImage images[2];
        WaterRenderer* renderers[2] = {&renderer, &reference};
        for (int i = 0; i < 2; ++i) {
            // A fresh framebuffer of the scene's pixel size for each renderer. toImage(false)
            // reads both images the same way, so they can be compared.
            QOpenGLFramebufferObject target(pixels);
            renderers[i]->draw(target.handle(), pixels);
            // RGBA8888 gives four bytes per pixel in a fixed order, as largestDifference needs.
            images[i] = target.toImage(false).convertToFormat(QImage::Format_RGBA8888);
        }
        QPoint where;
        const int largest = largestDifference(images[0], images[1], &where);
        EXPECT_LE(largest, 2) << "at " << where.x() << "," << where.y() << " of " << pixels.width() << "x"
                              << pixels.height();
    }
    // The reference is freed while the context is still current; the fixture frees the other
    // renderer in TearDown.
    reference.release();
}

// A shown water view on a clock the test moves.
class ViewFixture : public ::testing::Test {
protected:
    // The view's clock reads the fixture's time, so only frames() moves it forward.
    void SetUp() override {
        app();
        view = std::make_unique<WaterView>(nullptr, [this] { return time; });
        view->resize(400, 300);
        view->show();
        // The view must be exposed before it can grab its framebuffer.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->grabFramebuffer();  // the first frame: no step
        ASSERT_TRUE(view->isBuilt()) << view->renderer().error();
    }

    // Frames of 1/60 s, as the active rate draws them, or of `interval`.
    QImage frames(int count, double interval = 1.0 / 60) {
        // The clock moves forward before each grab, so every grab renders a frame at a later time.
        // Only the last image is returned.
        QImage last;
        for (int i = 0; i < count; ++i) {
            time += interval;
            last = view->grabFramebuffer();
        }
        return last;
    }

    std::vector<WaterRenderer::Cell> field() {
        // The field's textures live in the view's context, so it is made current for the read and
        // released afterwards.
        view->makeCurrent();
        auto cells = view->renderer().readField();
        view->doneCurrent();
        return cells;
    }

    float heightAt(const std::vector<WaterRenderer::Cell>& cells, double x, double y) {
        // x and y are fractions of the view, truncated to a cell of the grid for the view's size;
        // both must be below 1.
        const QSize grid = WaterModel::gridSize(view->size());
        const int cx = int(x * grid.width());
        const int cy = int(y * grid.height());
        return cells[std::size_t(cy * grid.width() + cx)][0];
    }

    double time = 100;
    std::unique_ptr<WaterView> view;
};

TEST_F(ViewFixture, aSplashRaisesTheFieldWhereTheLastFingerWas) {
    // A touch near the pad's far left corner: the top-left of the view.
    WaterInput input;
    // Pad y 0.8 lands at view y 0.2, the top-left area that the checks read.
    input.touches = {touchAt(0.25f, 0.8f)};
    view->update(input);
    frames(1);
    EXPECT_LT(heightAt(field(), 0.25, 0.2), -0.05);  // the finger dents it
    input.touches.clear();
    // With the touches gone, a fired time turns the last dent into a splash.
    input.fired = dateFromSecondsSince1970(1000);
    view->update(input);
    // Eight frames of 1/60 s let the raised water build up.
    frames(8);
    const auto cells = field();
    EXPECT_GT(heightAt(cells, 0.25, 0.2), 0.2);
    // Nowhere near the mirrored places.
    EXPECT_NEAR(heightAt(cells, 0.25, 0.8), 0, 0.01);
    EXPECT_NEAR(heightAt(cells, 0.75, 0.2), 0, 0.01);
}

TEST_F(ViewFixture, theImageIsNotFlipped) {
    WaterInput input;
    input.dark = true;
    // On dark water, a red patch at 0.2, 0.2 in the view's own coordinates.
    input.blobs = {FloorBlob{"red", 0.2f, 0.2f, 0.12f, {1, 0, 0}, false}};
    view->update(input);
    // Twenty frames of 1/15 s, about 1.33 s in all.
    const QImage image = frames(20, 1.0 / 15);  // the patch fades in
    // Red minus blue: high on the patch and near zero on the plain floor.
    auto redness = [&](double x, double y) {
        const QColor c = image.pixelColor(int(x * image.width()), int(y * image.height()));
        return c.redF() - c.blueF();
    };
    EXPECT_GT(redness(0.2, 0.2), 0.1);
    EXPECT_LT(redness(0.2, 0.8), 0.02);
    EXPECT_LT(redness(0.8, 0.2), 0.02);
}

TEST_F(ViewFixture, opacityDecidesHowSolidCalmWaterIs) {
    struct Case {
        double opacity;
        int alpha;
    };
    // For example, 0.5 × 255 = 127.5, and the tolerance of 1 accepts either rounding.
    for (const Case c : {Case{1, 255}, Case{0.5, 128}, Case{0, 0}}) {
        SCOPED_TRACE(c.opacity);
        WaterInput input;
        input.opacity = c.opacity;
        view->update(input);
        const QImage image = frames(1);
        // Both the centre and a point near a corner must have the same alpha.
        EXPECT_NEAR(image.pixelColor(200, 150).alpha(), c.alpha, 1);
        EXPECT_NEAR(image.pixelColor(10, 290).alpha(), c.alpha, 1);
    }
}

// Flat water with a light floor, no patches and no touch energy, at the
// centre of a subpixel (where it is fully lit), written out on the CPU.
QColor calmPixel(int px, int py, QSize view) {
    // The floor's light fades smoothly (t²(3 − 2t)) with distance from the top-left corner. That
    // distance is scaled by aspect and by 0.8, and the fade is complete at 1.3. The light adds
    // 0.04 at the corner and nothing beyond.
    const double w = view.width();
    const double h = view.height();
    auto floorAt = [&](double x, double y) {
        const double lx = x * (w / h) * 0.8;
        const double ly = y * 0.8;
        const double t = std::clamp(std::hypot(lx, ly) / 1.3, 0.0, 1.0);
        const double light = 0.04 * (1 - t * t * (3 - 2 * t));
        return std::array<double, 3>{0.835 + light, 0.855 + light, 0.885 + light};
    };
    // The screen is made of cells of 15 points, each split into three columns of 5 points: red,
    // green and blue. For example, px 7 gives 7.5 / 15 = 0.5, and 3 × 0.5 = 1.5 picks green (1).
    const double ux = (px + 0.5) / w;
    const double uy = (py + 0.5) / h;
    const double cellX = std::floor(ux * w / 15);
    const double cellY = std::floor(uy * h / 15);
    const int sub = std::min(int(3 * (ux * w / 15 - cellX)), 2);
    const auto here = floorAt(ux, uy);
    // The cell's colour is sampled at the centre of the cell, while the floor under it is sampled
    // at the pixel itself.
    const auto source = floorAt((cellX + 0.5) * 15 / w, (cellY + 0.5) * 15 / h);
    std::array<double, 3> out{};
    for (int c = 0; c < 3; ++c) {
        // Each channel keeps 0.22 of the cell's colour, and the lit one gets 2.9 more; the result
        // is mixed 34% into the floor. At 2,7 the unlit green is about 0.895 + (0.197 − 0.895) ×
        // 0.34 ≈ 0.66, while the lit red goes past 1 and is clamped.
        const double calm = source[std::size_t(c)] * (0.22 + (c == sub ? 2.9 : 0));
        out[std::size_t(c)] = std::clamp(here[std::size_t(c)] + (calm - here[std::size_t(c)]) * 0.34, 0.0, 1.0);
    }
    return QColor::fromRgbF(float(out[0]), float(out[1]), float(out[2]));
}

TEST_F(ViewFixture, calmWaterShowsTheLitFloorUnderAFaintSubpixelScreen) {
    view->update(WaterInput{});
    const QImage image = frames(1);
    // Centres of a red, a green and a blue subpixel, near the light and far from it.
    for (const QPoint p : {QPoint(2, 7), QPoint(7, 7), QPoint(12, 7), QPoint(302, 157), QPoint(307, 157),
                           QPoint(312, 292), QPoint(47, 142)}) {
        SCOPED_TRACE(QString("%1,%2").arg(p.x()).arg(p.y()).toStdString());
        const QColor actual = image.pixelColor(p);
        const QColor expected = calmPixel(p.x(), p.y(), view->size());
        EXPECT_NEAR(actual.red(), expected.red(), 3);
        EXPECT_NEAR(actual.green(), expected.green(), 3);
        EXPECT_NEAR(actual.blue(), expected.blue(), 3);
    }
}

TEST_F(ViewFixture, theFrameTimerFollowsActivityAndStopsWhileHidden) {
    // Nothing has happened yet: the first frame already rests.
    EXPECT_TRUE(view->isTicking());
    // At rest the view ticks at 12 frames a second (83 ms); after a change it ticks at 60 (17 ms,
    // from 1000/60 rounded).
    EXPECT_EQ(view->framesPerSecond(), 12);
    WaterInput input;
    input.dark = true;
    view->update(input);
    EXPECT_EQ(view->framesPerSecond(), 60);
    EXPECT_EQ(view->frameInterval(), 17);
    // A frame 5.9 s after the change still counts as active; the next, at 6.1 s, lets the rate
    // drop to 12.
    frames(1, 5.9);
    EXPECT_EQ(view->framesPerSecond(), 60);
    frames(1, 0.2);
    EXPECT_EQ(view->framesPerSecond(), 12);
    EXPECT_EQ(view->frameInterval(), 83);
    EXPECT_TRUE(view->isTicking());

    input.touches = {touchAt(0.5f, 0.5f)};
    view->update(input);
    EXPECT_EQ(view->framesPerSecond(), 60);

    input.touches.clear();
    // With reduced motion, a frame 6.5 s after the last change falls to 2 frames a second (500
    // ms).
    input.reduceMotion = true;
    view->update(input);
    frames(1);
    frames(1, 6.5);
    EXPECT_EQ(view->framesPerSecond(), 2);
    EXPECT_EQ(view->frameInterval(), 500);

    view->hide();
    // Hiding stops the timer at once.
    EXPECT_FALSE(view->isTicking());
    view->showMinimized();
    // Minimizing and restoring reach the view through the window system, so the test waits for the
    // timer to follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isTicking(); }, 2000));
    view->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isTicking(); }, 2000));
}

TEST_F(ViewFixture, theTimerDrawsFramesOnItsOwn) {
    // Only the view's own timer draws here, since the test grabs nothing.
    QSignalSpy drawn(view.get(), &WaterView::frameDrawn);
    EXPECT_TRUE(drawn.wait(2000));
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}

TEST(WaterLayerTest, withoutAContextTheWindowStillWorksAndNothingIsDrawn) {
    app();
    // No driver offers version 9.9, so the layer cannot make a context and ends up with no view.
    QSurfaceFormat impossible = WaterLayer::surfaceFormat();
    impossible.setVersion(9, 9);
    QWidget window;
    window.resize(300, 200);
    window.setStyleSheet("background: rgb(10, 200, 30)");
    window.setAutoFillBackground(true);
    auto* layer = new WaterLayer(&window, impossible);
    layer->setGeometry(window.rect());
    auto* button = new QPushButton("Press", &window);
    button->setObjectName("press");
    button->setGeometry(100, 80, 100, 40);
    button->raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(layer->view(), nullptr);
    WaterInput input;
    input.touches = {touchAt(0.5f, 0.5f)};
    layer->update(input);
    // The input is still kept, so it is there if a view is made later.
    EXPECT_EQ(layer->input(), input);

    // The window's own background shows where the water would be, and the button works.
    const QImage shot = window.grab().toImage();
    // The green auto-filled background shows, since no water was drawn over it.
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(10, 200, 30));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(WaterLayerTest, withAContextTheLayerHoldsAViewFillingItThatMissesTheMouse) {
    app();
    sim::SimPlatform sim;  // the view's clock
    QWidget window;
    window.resize(300, 200);
    auto* layer = new WaterLayer(&window);
    layer->resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(layer->view(), nullptr);
    EXPECT_EQ(layer->view()->geometry(), layer->rect());
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Mouse-transparent widgets are skipped by childAt, so nothing is found at the centre, where
    // the water lies.
    EXPECT_EQ(window.childAt(150, 100), nullptr);
    layer->resize(320, 220);
    // The view follows the layer's size.
    EXPECT_EQ(layer->view()->size(), QSize(320, 220));
    WaterInput input;
    input.dark = true;
    layer->update(input);
    // Input given to the layer reaches the view's model unchanged.
    EXPECT_EQ(layer->view()->model().input(), input);
}

TEST(WaterLayerTest, movedToAnotherWindowTheWaterBuildsAgainAndDraws) {
    app();
    sim::SimPlatform sim;
    QWidget first;
    QWidget second;
    for (QWidget* w : {&first, &second}) w->resize(200, 150);
    auto* layer = new WaterLayer(&first);
    layer->resize(200, 150);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_NE(layer->view(), nullptr);
    // The first frame builds the renderer in the first window's context.
    layer->view()->grabFramebuffer();
    ASSERT_TRUE(layer->view()->isBuilt());
    // A new window gives the view a new context.
    layer->setParent(&second);
    layer->show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    const int before = layer->view()->framesDrawn();
    const QImage image = layer->view()->grabFramebuffer();
    EXPECT_TRUE(layer->view()->isBuilt());
    EXPECT_GT(layer->view()->framesDrawn(), before);
    // Full alpha at the centre shows that water was drawn in the new context.
    EXPECT_EQ(image.pixelColor(100, 75).alpha(), 255);
}

// A half-transparent red card.
class Card final : public QWidget {
public:
    using QWidget::QWidget;
    // Counts paint events, so the tests can tell whether water frames repaint it.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        // Half-opaque red, 128 of 255. The painter ends at the end of this statement.
        QPainter(this).fillRect(rect(), QColor(255, 0, 0, 128));
    }
};

// What the X server shows of the window: the water composed with the widgets over it.
TEST(WaterLayerTest, ordinaryWidgetsOverTheWaterBlendAboveIt) {
    // The screenshot is taken of what the X server shows, so it includes how the water and the
    // widgets are composed.
    app();
    sim::SimPlatform sim;
    QWidget window;
    window.resize(300, 200);
    auto* layer = new WaterLayer(&window);
    layer->resize(window.size());
    auto* card = new Card(&window);
    card->setGeometry(150, 0, 150, 200);
    card->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(layer->view(), nullptr);
    // Asks the view for a frame, waits until it is swapped, then gives the server 50 ms before
    // reading the window back from the screen.
    auto shot = [&] {
        QSignalSpy swapped(layer->view(), &QOpenGLWidget::frameSwapped);
        layer->view()->QOpenGLWidget::update();
        EXPECT_TRUE(swapped.wait(3000));
        QTest::qWait(50);
        return window.screen()->grabWindow(window.winId()).toImage();
    };
    const QImage bare = shot();
    card->show();
    const QImage covered = shot();
    for (const QPoint p : {QPoint(200, 50), QPoint(251, 152)}) {
        const QColor water = bare.pixelColor(p);
        const QColor under = covered.pixelColor(p);
        EXPECT_GT(water.alpha(), 0);
        // Half red over the water: for example, water of 200, 210, 220 becomes about 227, 105,
        // 110.
        EXPECT_NEAR(under.red(), (255 + water.red()) / 2, 3);
        EXPECT_NEAR(under.green(), water.green() / 2, 3);
        EXPECT_NEAR(under.blue(), water.blue() / 2, 3);
    }
    // Beside the card the water is untouched.
    EXPECT_EQ(covered.pixelColor(60, 100), bare.pixelColor(60, 100));
}

// The water's own frames repaint none of the widgets over it (each would be
// painted again for every frame), yet the window shows every frame, under
// those widgets too.
TEST(WaterLayerTest, waterFramesRepaintNoWidgetOverTheWaterAndStillShow) {
    app();
    sim::SimPlatform sim;
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);  // as the settings window is
    window.resize(300, 200);
    // Each frame a sixtieth of a second on, so every frame steps the water.
    double time = 100;
    // Every call to the clock moves time forward, so every frame steps the water.
    auto* layer = new WaterLayer(&window, WaterLayer::surfaceFormat(), [&time] { return time += 1.0 / 60; });
    layer->resize(window.size());
    auto* card = new Card(&window);
    card->setGeometry(100, 40, 150, 120);
    // A small animation elsewhere, repainting with every frame of the water.
    auto* pulse = new Card(&window);
    pulse->setGeometry(10, 170, 30, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(layer->view(), nullptr);
    // The pulse is repainted on each water frame; the card is not, which its paint count checks.
    QObject::connect(layer->view(), &WaterView::frameDrawn, pulse, qOverload<>(&QWidget::update));
    QSignalSpy drawn(layer->view(), &WaterView::frameDrawn);
    ASSERT_TRUE(drawn.wait(3000));
    QTest::qWait(50);
    const QImage before = window.screen()->grabWindow(window.winId()).toImage();
    // The card's paint count after the first frame, to compare with later.
    const int paints = card->paints;

    WaterInput input;
    input.touches = {touchAt(0.6f, 0.5f)};  // under the card
    layer->update(input);
    // Four more frames let the dent form under the card.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(drawn.wait(3000));
    QTest::qWait(50);
    const QImage after = window.screen()->grabWindow(window.winId()).toImage();
    // The water's frames must not have repainted the card.
    EXPECT_EQ(card->paints, paints);
    EXPECT_NE(after.pixelColor(180, 100), before.pixelColor(180, 100)) << "the dent shows through the card";
}

// A pad's water: drawn offscreen, painted clipped to its rounded shape, the
// right way up, and only while shown.
TEST(WaterPictureTest, aPadsWaterIsPaintedClippedToItsCornersAndTheRightWayUp) {
    app();
    sim::SimPlatform sim;
    double time = 100;
    QWidget window;
    window.resize(300, 200);
    // A clipped layer draws through a WaterPicture instead of a view, as the checks below show.
    auto* layer = new WaterLayer(&window, WaterLayer::Clipped{28}, WaterLayer::surfaceFormat(), [&] { return time; });
    layer->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(layer->view(), nullptr);
    WaterPicture* picture = layer->picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), layer->rect());
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(picture->isTicking());

    WaterInput input;
    input.dark = true;
    input.blobs = {FloorBlob{"red", 0.2f, 0.2f, 0.12f, {1, 0, 0}, false}};
    layer->update(input);
    for (int i = 0; i < 20; ++i) {  // the patch fades in
        time += 1.0 / 15;
        picture->drawFrame();
    }
    ASSERT_TRUE(picture->canDraw());
    // The picture's image is sized in device pixels.
    EXPECT_EQ(picture->image().size(), QSize(300, 200) * picture->devicePixelRatioF());

    // Only what the picture paints, on nothing.
    QImage shown(picture->size() * picture->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(picture->devicePixelRatioF());
    shown.fill(Qt::transparent);
    // The picture is rendered without its children onto transparent pixels, so only its own paint
    // is tested.
    picture->render(&shown, {}, {}, QWidget::RenderFlags());
    auto at = [&](double x, double y) { return shown.pixelColor(int(x * shown.width()), int(y * shown.height())); };
    auto redness = [&](double x, double y) { return at(x, y).redF() - at(x, y).blueF(); };
    EXPECT_GT(redness(0.2, 0.2), 0.1);
    EXPECT_LT(redness(0.2, 0.8), 0.02);
    EXPECT_EQ(at(0.5, 0.5).alpha(), 255);
    // Outside the rounded corners nothing is painted; inside an edge's middle, the water is.
    EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0);
    // Both corners outside the rounded shape must stay transparent; the middle of the top edge
    // must be fully painted.
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 1).alpha(), 255);

    QSignalSpy drawn(picture, &WaterPicture::frameDrawn);
    EXPECT_TRUE(drawn.wait(2000));  // the timer draws on its own
    window.hide();
    // Hiding the window stops the picture's timer.
    EXPECT_FALSE(picture->isTicking());
}

TEST(WaterPictureTest, withoutAContextThePadDrawsNothingAndKeepsWorking) {
    app();
    sim::SimPlatform sim;
    QSurfaceFormat impossible = WaterLayer::surfaceFormat();
    impossible.setVersion(9, 9);
    QWidget window;
    window.resize(200, 100);
    auto* layer = new WaterLayer(&window, WaterLayer::Clipped{28}, impossible);
    layer->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(layer->picture(), nullptr);
    WaterInput input;
    input.touches = {touchAt(0.5f, 0.5f)};
    layer->update(input);
    EXPECT_EQ(layer->input(), input);

    // A picture whose context fails on its first frame stays empty.
    WaterPicture picture(nullptr, impossible, 10);
    picture.resize(100, 80);
    picture.drawFrame();
    // The failed context leaves it unable to draw, with no image and no frames counted.
    EXPECT_FALSE(picture.canDraw());
    EXPECT_TRUE(picture.image().isNull());
    EXPECT_EQ(picture.framesDrawn(), 0);
}

// The live pad: its zones, rim and chip lie over its water, not beneath it.
TEST(PadStageTest, theCornerZonesAndTheChipAreDrawnOverTheWater) {
    app();
    sim::SimPlatform sim;
    // Motion becomes instant so the zones and chip appear without animation; it is switched back
    // at the end.
    Motion::setInstant(true);
    double time = 100;
    QWidget window;
    window.resize(460, 300);
    auto* pad = new PadStage(&window, [&] { return time; });
    pad->setGeometry(20, 20, 400, 250);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(pad->water()->picture(), nullptr);
    WaterInput input;
    input.touches = {touchAt(0.5f, 0.5f)};
    pad->update(input);
    // Three frames of 1/60 s, then the pad and its children rendered onto black.
    auto shot = [&] {
        for (int i = 0; i < 3; ++i) {
            time += 1.0 / 60;
            pad->drawFrame();
        }
        QImage image(pad->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        pad->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // A corner size of 0 gives a picture with no zones to compare against.
    pad->setCornerSize(0);
    const QImage bare = shot();
    ASSERT_TRUE(pad->water()->picture()->canDraw());
    pad->setCornerSize(0.15);
    const QImage zoned = shot();
    // Inside the bottom-right zone (60 × 37.5, 8 points in) the fill lightens the water.
    const QPoint inZone(400 - 8 - 30, 250 - 8 - 18);
    EXPECT_GT(zoned.pixelColor(inZone).lightness(), bare.pixelColor(inZone).lightness());
    // The chip, lit by the finger, sits 14 points in from the top-left corner.
    const QColor chip = zoned.pixelColor(14 + 4, 14 + pad->fingerChip()->height() / 2);
    // A reddish chip (red well above blue) shows it is lit and drawn over the water.
    EXPECT_GT(chip.redF() - chip.blueF(), 0.5);
    Motion::setInstant(false);
}

}  // namespace
}  // namespace velorin
