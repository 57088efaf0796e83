/*
 * Runs the water on the GPU in whatever context is current. `build` compiles the programs and
 * makes the uniform buffer, vertex array and two samplers. `ensureState` makes a pair of
 * height-field textures, each with a framebuffer, sized to the grid. `setUniforms` uploads the
 * model's record. `step` ping-pongs between the pair: each pass reads `current_` and writes the
 * other. `draw` renders the floor into its own texture when it changed, then shades the current
 * field into the caller's framebuffer. Every call needs the context used by `build` to be current.
 * `readField` and `writeField` move the field with rows top-down.
 */
#include "Velorin/Design/Water/WaterRenderer.h"

#include "Velorin/Design/Water/WaterShaders.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace velorin {
namespace {

// One binding point shared by every program's `Uniforms` block and by each `glBindBufferBase`
// call.
constexpr unsigned uniformBinding = 0;

// Compiles and links one program; the compiler's words when it fails.
std::optional<std::string> makeProgram(QOpenGLShaderProgram& program, const std::string& vertex,
                                       const std::string& fragment) {
    // Stops at the first stage that fails; the program's log then holds the compiler's or linker's
    // words.
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, QByteArray::fromStdString(vertex)) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, QByteArray::fromStdString(fragment)) ||
        !program.link()) {
        const std::string log = program.log().trimmed().toStdString();
        return log.empty() ? std::string("the program could not be made") : log;
    }
    return std::nullopt;
}

}  // namespace

WaterRenderer::Sources WaterRenderer::Sources::water() {
    return {water_shaders::vertex(), water_shaders::step(), water_shaders::draw(), water_shaders::floor(),
            water_shaders::flatDraw()};
}

WaterRenderer::Sources WaterRenderer::Sources::reference() {
    // No floor and no flat-draw program: `build` makes neither, and `draw` shades with
    // `drawProgram_` alone and binds no floor texture.
    return {water_shaders::vertex(), water_shaders::step(), water_shaders::referenceDraw(), {}, {}};
}

QSize WaterRenderer::floorSize(const QSizeF& points) {
    // Non-positive view sizes get the smallest texture, 2×2.
    if (points.width() <= 0 || points.height() <= 0) return {2, 2};
    const double span = 1 + 2 * water_shaders::floorMargin;
    const double height = floorTexelsPerHeight * span;
    // The height covers the view plus a margin above and below, and the width keeps the view's
    // aspect. If the height came to 300 texels, a 360×240 view would get 450. Each side is clamped
    // to 2…2048.
    const double width = height * points.width() / points.height();
    return {std::clamp(int(std::ceil(width)), 2, 2048), std::clamp(int(std::ceil(height)), 2, 2048)};
}

// Compares (major, minor) in order: 4.1 suits a request for 3.3, 3.2 does not. The profile is not
// compared.
bool WaterRenderer::suits(const QSurfaceFormat& made, const QSurfaceFormat& asked) {
    return std::pair(made.majorVersion(), made.minorVersion()) >= std::pair(asked.majorVersion(), asked.minorVersion());
}

WaterRenderer::WaterRenderer() = default;
WaterRenderer::~WaterRenderer() = default;

bool WaterRenderer::build(const Sources& sources) {
    // Builds once; without a current context it returns false and leaves `error_` as it was.
    if (built_) return true;
    if (!QOpenGLContext::currentContext()) return false;
    // The functions belong to the context: a view moved to another window builds again in a new one.
    gl_.initializeOpenGLFunctions();
    stepProgram_ = std::make_unique<QOpenGLShaderProgram>();
    drawProgram_ = std::make_unique<QOpenGLShaderProgram>();
    // The optional programs exist only when their sources do, and their presence later decides
    // whether a floor is rendered and whether a flat field has its own shader.
    if (!sources.floor.empty()) floorProgram_ = std::make_unique<QOpenGLShaderProgram>();
    if (!sources.flatDraw.empty()) flatDrawProgram_ = std::make_unique<QOpenGLShaderProgram>();
    auto failure = makeProgram(*stepProgram_, sources.vertex, sources.step);
    if (!failure) failure = makeProgram(*drawProgram_, sources.vertex, sources.draw);
    if (!failure && floorProgram_) failure = makeProgram(*floorProgram_, sources.vertex, sources.floor);
    if (!failure && flatDrawProgram_) failure = makeProgram(*flatDrawProgram_, sources.vertex, sources.flatDraw);
    // On any failure every program is dropped, so `built_` stays false and each call below `build`
    // does nothing.
    if (failure) {
        error_ = *failure;
        // Once per run: a window made again must not repeat it.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) qWarning().noquote() << compileFailedMessage << QString::fromStdString(error_);
        stepProgram_.reset();
        drawProgram_.reset();
        floorProgram_.reset();
        flatDrawProgram_.reset();
        return false;
    }
    error_.clear();
    for (QOpenGLShaderProgram* program :
         {stepProgram_.get(), drawProgram_.get(), floorProgram_.get(), flatDrawProgram_.get()}) {
        if (!program) continue;
        const unsigned id = program->programId();
        // A program without a `Uniforms` block gets no binding.
        const unsigned block = gl_.glGetUniformBlockIndex(id, "Uniforms");
        if (block != GL_INVALID_INDEX) gl_.glUniformBlockBinding(id, block, uniformBinding);
        // Bound because `setUniformValue` sets uniforms on the bound program. Heights are read
        // from unit 0 by the step and draw programs. The floor comes from unit 1 in the draw
        // programs, and only when a floor program exists.
        program->bind();
        if (program == stepProgram_.get() || program == drawProgram_.get()) program->setUniformValue("heights", 0);
        if (program != stepProgram_.get() && program != floorProgram_.get() && floorProgram_)
            program->setUniformValue("floorTexture", 1);
    }
    gl_.glUseProgram(0);

    gl_.glGenBuffers(1, &uniformBuffer_);
    gl_.glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
    // Allocated empty; `setUniforms` fills it.
    gl_.glBufferData(GL_UNIFORM_BUFFER, sizeof(WaterUniforms), nullptr, GL_DYNAMIC_DRAW);
    gl_.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    // Draws bind no vertex attributes; they issue 3 vertices with this empty array bound.
    gl_.glGenVertexArrays(1, &vertexArray_);
    gl_.glGenSamplers(1, &nearest_);
    gl_.glGenSamplers(1, &linear_);
    // Nearest filtering is used when stepping, so each pass reads whole cells; linear filtering is
    // used when shading the heights and the floor. Both clamp at the edges.
    const std::array<std::pair<unsigned, GLint>, 2> samplers{{{nearest_, GL_NEAREST}, {linear_, GL_LINEAR}}};
    for (const auto& [sampler, filter] : samplers) {
        gl_.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        gl_.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        gl_.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    built_ = true;
    return true;
}

bool WaterRenderer::ensureState(const QSize& grid) {
    if (!built_) return false;
    // With the grid unchanged, the field and its ripples are kept.
    if (textures_[0] != 0 && grid == grid_) return true;
    freeState();
    // Drains earlier errors, so the `glGetError` below reports only these calls.
    while (gl_.glGetError() != GL_NO_ERROR) {
    }
    gl_.glGenTextures(2, textures_.data());
    gl_.glGenFramebuffers(2, framebuffers_.data());
    GLint previous = 0;
    // The caller's framebuffer binding is restored afterwards.
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bool made = true;
    for (std::size_t i = 0; i < 2 && made; ++i) {
        gl_.glBindTexture(GL_TEXTURE_2D, textures_[i]);
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, grid.width(), grid.height(), 0, GL_RG, GL_FLOAT, nullptr);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[i]);
        gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
        made =
            gl_.glGetError() == GL_NO_ERROR && gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // A new size starts from a flat surface.
        const std::array<float, 4> flat{0, 0, 0, 0};
        if (made) gl_.glClearBufferfv(GL_COLOR, 0, flat.data());
    }
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // On failure both textures go and `grid_` stays empty, so the next call tries again.
    if (!made) {
        freeState();
        return false;
    }
    grid_ = grid;
    // A fresh field is flat, which lets `step` skip work until a finger appears.
    flat_ = true;
    return true;
}

void WaterRenderer::setUniforms(const WaterUniforms& uniforms) {
    if (!built_) return;
    // Kept on the CPU for the flat check in `step` and the floor comparison in `renderFloor`.
    uniforms_ = uniforms;
    const auto bytes = uniforms.bytes();
    gl_.glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
    gl_.glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(bytes.size()), bytes.data());
    gl_.glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void WaterRenderer::step(int count) {
    if (!built_ || textures_[0] == 0 || count <= 0) return;
    // Every term of a step is 0 on a flat field without fingers (a splash is a finger).
    if (flat_ && uniforms_.counts.x == 0) return;
    flat_ = false;
    GLint previous = 0;
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDisable(GL_SCISSOR_TEST);
    // One fragment per grid cell.
    gl_.glViewport(0, 0, grid_.width(), grid_.height());
    stepProgram_->bind();
    gl_.glBindBufferBase(GL_UNIFORM_BUFFER, uniformBinding, uniformBuffer_);
    gl_.glBindVertexArray(vertexArray_);
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindSampler(0, nearest_);
    // With `count` 3 starting from texture 0: 0→1, 1→0, 0→1, ending with `current_` at 1.
    for (int i = 0; i < count; ++i) {
        const std::size_t from = std::size_t(current_);
        const std::size_t to = 1 - from;
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[to]);
        gl_.glBindTexture(GL_TEXTURE_2D, textures_[from]);
        gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
        current_ = int(to);
    }
    stepPasses_ += count;
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    gl_.glBindSampler(0, 0);
    gl_.glBindVertexArray(0);
    gl_.glUseProgram(0);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

namespace {

// Whether two records show the same floor: everything the floor stage reads.
bool sameFloor(const WaterUniforms& a, const WaterUniforms& b) {
    // Compares `size` in full, and `size.z` is the shader time, so the floor is drawn again on
    // every frame while time moves and not under Reduce Motion, where time is 0. Fingers, `tune`
    // and the energy in `base.w` are left out.
    return a.size == b.size && a.counts.y == b.counts.y && a.base.x == b.base.x && a.base.y == b.base.y &&
           a.base.z == b.base.z && a.blobPos == b.blobPos && a.blobCol == b.blobCol;
}

}  // namespace

bool WaterRenderer::renderFloor() {
    const QSize size = floorSize(QSizeF(uniforms_.size.x, uniforms_.size.y));
    // A new floor size remakes the texture; `freeFloor` also clears `floorShown_`, which forces a
    // draw.
    if (floorTexture_ == 0 || size != floorSize_) {
        freeFloor();
        while (gl_.glGetError() != GL_NO_ERROR) {
        }
        gl_.glGenTextures(1, &floorTexture_);
        gl_.glGenFramebuffers(1, &floorFramebuffer_);
        gl_.glBindTexture(GL_TEXTURE_2D, floorTexture_);
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.width(), size.height(), 0, GL_RGBA, GL_FLOAT, nullptr);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl_.glBindTexture(GL_TEXTURE_2D, 0);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, floorFramebuffer_);
        gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, floorTexture_, 0);
        const bool made =
            gl_.glGetError() == GL_NO_ERROR && gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!made) {
            freeFloor();
            return false;
        }
        floorSize_ = size;
    }
    // The floor texture already shows this record.
    if (floorShown_ && sameFloor(*floorShown_, uniforms_)) return true;
    // The binding is left changed because `draw` binds its target straight after.
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, floorFramebuffer_);
    gl_.glViewport(0, 0, floorSize_.width(), floorSize_.height());
    floorProgram_->bind();
    gl_.glBindBufferBase(GL_UNIFORM_BUFFER, uniformBinding, uniformBuffer_);
    gl_.glBindVertexArray(vertexArray_);
    gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
    gl_.glBindVertexArray(0);
    gl_.glUseProgram(0);
    floorShown_ = uniforms_;
    ++floorPasses_;
    return true;
}

void WaterRenderer::draw(unsigned target, const QSize& pixels) {
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_DEPTH_TEST);
    // The floor is rendered before the target is bound, since `renderFloor` binds its own
    // framebuffer and viewport.
    const bool ready = built_ && textures_[0] != 0 && (!floorProgram_ || renderFloor());
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, target);
    gl_.glViewport(0, 0, pixels.width(), pixels.height());
    const std::array<float, 4> clear{0, 0, 0, 0};
    // Cleared to transparent even when not ready, so a frame that cannot shade shows nothing
    // rather than stale pixels.
    gl_.glClearBufferfv(GL_COLOR, 0, clear.data());
    if (!ready) return;
    // A field that is still flat uses the flat-draw program when one exists.
    QOpenGLShaderProgram& program = flat_ && flatDrawProgram_ ? *flatDrawProgram_ : *drawProgram_;
    program.bind();
    gl_.glBindBufferBase(GL_UNIFORM_BUFFER, uniformBinding, uniformBuffer_);
    gl_.glBindVertexArray(vertexArray_);
    if (floorProgram_) {
        gl_.glActiveTexture(GL_TEXTURE1);
        gl_.glBindSampler(1, linear_);
        gl_.glBindTexture(GL_TEXTURE_2D, floorTexture_);
    }
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindSampler(0, linear_);
    // Heights are sampled linearly here, unlike the nearest reads in `step`.
    gl_.glBindTexture(GL_TEXTURE_2D, textures_[std::size_t(current_)]);
    gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    gl_.glBindSampler(0, 0);
    if (floorProgram_) {
        gl_.glActiveTexture(GL_TEXTURE1);
        gl_.glBindTexture(GL_TEXTURE_2D, 0);
        gl_.glBindSampler(1, 0);
        gl_.glActiveTexture(GL_TEXTURE0);
    }
    gl_.glBindVertexArray(0);
    gl_.glUseProgram(0);
}

std::vector<WaterRenderer::Cell> WaterRenderer::readField() {
    // Empty before `build` or `ensureState` succeed.
    if (!built_ || textures_[0] == 0) return {};
    const int w = grid_.width();
    const int h = grid_.height();
    std::vector<Cell> rows(std::size_t(w) * std::size_t(h));
    GLint previous = 0;
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[std::size_t(current_)]);
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<Cell> bottomUp(rows.size());
    gl_.glReadPixels(0, 0, w, h, GL_RG, GL_FLOAT, bottomUp.data());
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // OpenGL rows run bottom-up; with h = 3, GL row 2 becomes row 0.
    for (int y = 0; y < h; ++y) {
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(h - 1 - y) * w, w, rows.begin() + std::ptrdiff_t(y) * w);
    }
    return rows;
}

void WaterRenderer::writeField(const std::vector<Cell>& cells) {
    const int w = grid_.width();
    const int h = grid_.height();
    // A vector of the wrong length is ignored. The cells replace the current field, and the next
    // step reads from them.
    if (!built_ || textures_[0] == 0 || cells.size() != std::size_t(w) * std::size_t(h)) return;
    std::vector<Cell> bottomUp(cells.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(cells.begin() + std::ptrdiff_t(y) * w, w, bottomUp.begin() + std::ptrdiff_t(h - 1 - y) * w);
    }
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.glBindTexture(GL_TEXTURE_2D, textures_[std::size_t(current_)]);
    gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RG, GL_FLOAT, bottomUp.data());
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    // An all-zero field counts as flat again, so `step` may skip.
    flat_ = std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell[0] == 0 && cell[1] == 0; });
}

unsigned WaterRenderer::stepProgram() const { return stepProgram_ ? stepProgram_->programId() : 0; }
unsigned WaterRenderer::drawProgram() const { return drawProgram_ ? drawProgram_->programId() : 0; }
unsigned WaterRenderer::floorProgram() const { return floorProgram_ ? floorProgram_->programId() : 0; }

void WaterRenderer::freeFloor() {
    if (floorTexture_ != 0) gl_.glDeleteTextures(1, &floorTexture_);
    if (floorFramebuffer_ != 0) gl_.glDeleteFramebuffers(1, &floorFramebuffer_);
    // Zeroed so a second call, or `release`, deletes nothing twice.
    floorTexture_ = floorFramebuffer_ = 0;
    floorSize_ = QSize();
    floorShown_.reset();
}

void WaterRenderer::freeState() {
    // Both names are deleted together when either is set.
    if (textures_[0] != 0 || textures_[1] != 0) gl_.glDeleteTextures(2, textures_.data());
    if (framebuffers_[0] != 0 || framebuffers_[1] != 0) gl_.glDeleteFramebuffers(2, framebuffers_.data());
    textures_ = {};
    framebuffers_ = {};
    grid_ = QSize();
    flat_ = false;
}

// Needs the build context current, as `releaseGL` arranges. Afterwards `built_` is false, so a
// later `build` makes everything again.
void WaterRenderer::release() {
    if (!built_) return;
    freeState();
    freeFloor();
    gl_.glDeleteBuffers(1, &uniformBuffer_);
    gl_.glDeleteVertexArrays(1, &vertexArray_);
    gl_.glDeleteSamplers(1, &nearest_);
    gl_.glDeleteSamplers(1, &linear_);
    uniformBuffer_ = vertexArray_ = nearest_ = linear_ = 0;
    stepProgram_.reset();
    drawProgram_.reset();
    floorProgram_.reset();
    flatDrawProgram_.reset();
    built_ = false;
}

}  // namespace velorin
