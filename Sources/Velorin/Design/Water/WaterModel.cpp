/*
 * Keeps the water's CPU state between calls. `update` records each input, arms a splash for a
 * newly fired gesture and marks activity. `frame`, once per drawn frame, moves the floor patches'
 * fades and the touch energy on by the elapsed time, turns that time into whole simulation steps,
 * and builds the uniform record through `write`. It then picks the next frame rate. The two calls
 * share `input_`, `known_`, `blobAlpha_`, `splashSteps_`, `energy_` and `lastActive_`, and the
 * splash counts down only in `frame`.
 */
#include "Velorin/Design/Water/WaterModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velorin {

// Copies the record's memory as it is into a zeroed 512-byte array, so bytes past the record read
// 0; the record must fit within 512 bytes.
std::array<std::byte, 512> WaterUniforms::bytes() const {
    std::array<std::byte, 512> out{};
    std::memcpy(out.data(), this, sizeof(WaterUniforms));
    return out;
}

WaterModel::WaterModel(double now) : started_(now) {}

void WaterModel::update(const WaterInput& input, double now) {
    // Clearing the fired date also counts as a change: it wakes the rate but arms no splash, since
    // `input.fired` is then empty.
    const bool firedChanged = input.fired != input_.fired;
    if (firedChanged && input.fired && !input.reduceMotion) splashSteps_ = splashFrames;
    // Opacity is compared as float, so changes finer than float precision do not wake; a change of
    // Reduce Motion alone does not wake either.
    const bool wakes = !input.touches.empty() || firedChanged || input.blobs != input_.blobs ||
                       input.dark != input_.dark || float(input.opacity) != float(input_.opacity);
    if (wakes) {
        lastActive_ = now;
        framesPerSecond_ = activeFramesPerSecond;
    }
    input_ = input;
    // Blobs are never removed from `known_`, so one dropped from the input can still fade out at
    // its last position and size.
    for (const FloorBlob& blob : input.blobs) known_[blob.id] = blob;
}

QSize WaterModel::gridSize(const QSizeF& viewSize) {
    auto cells = [](double points) {
        // For example, 360 points gives 144 cells, 20 points gives 8 and is raised to 16, and 2000
        // gives 800 and is cut to 640. A NaN width fails the comparison and also gets 16.
        const double n = std::floor(points / cellPoints);
        if (!(n >= minGridCells)) return minGridCells;
        return int(std::min<double>(n, maxGridCells));
    };
    return QSize(cells(viewSize.width()), cells(viewSize.height()));
}

std::optional<float> WaterModel::blobAlpha(const std::string& id) const {
    const auto it = blobAlpha_.find(id);
    if (it == blobAlpha_.end()) return std::nullopt;
    return it->second;
}

WaterModel::Frame WaterModel::frame(double now, const QSizeF& viewSize, const QSize& grid) {
    // The first frame counts 0 seconds. Clamping to 0…1/15 s keeps a stall or a clock running
    // backwards from jumping the fades, the energy or the step count.
    double dt = lastFrame_ ? now - *lastFrame_ : 0;
    lastFrame_ = now;
    dt = std::clamp(dt, 0.0, maxFrameInterval);

    // Fades of the floor patches toward in (wanted) or out (gone).
    const float k = float(std::min(blobFadeRate * dt, 1.0));
    bool fading = false;
    for (const auto& [id, blob] : known_) {
        const bool wanted =
            std::any_of(input_.blobs.begin(), input_.blobs.end(), [&](const FloorBlob& b) { return b.id == id; });
        const float target = wanted ? 1.0f : 0.0f;
        // A blob with no alpha yet starts from transparent.
        float a = blobAlpha_.count(id) ? blobAlpha_[id] : 0.0f;
        a = a + (target - a) * k;
        if (std::abs(a - target) < levelSnap) a = target;
        blobAlpha_[id] = a;
        if (a != target) fading = true;
    }

    // Touch energy rises quickly and ebbs slowly.
    const bool touched = !input_.touches.empty() || splashSteps_ != 0;
    const float targetEnergy = touched ? 1.0f : 0.0f;
    // Rises at 12 per second (0.2 of the gap per 60 Hz frame) and falls at 1.1 per second, so
    // ripples build fast and settle slowly.
    const double rate = energy_ < targetEnergy ? 12 : 1.1;
    energy_ = energy_ + (targetEnergy - energy_) * float(std::min(dt * rate, 1.0));
    bool active = true;
    // Once energy snaps to 0, only live touches keep the frame active; remaining energy counts as
    // activity by itself.
    if (energy_ < levelSnap) {
        energy_ = 0;
        active = !input_.touches.empty();
    }
    if (active || fading) lastActive_ = now;

    Frame out;
    if (!input_.reduceMotion) {
        // Leftover fractions carry over in `stepDebt_`: at 60 Hz, 1/60 s × 120 gives 2 steps, and
        // the clamped 1/15 s gives 8. Under Reduce Motion no steps run and the debt stays as it
        // was.
        const double debt = dt * stepsPerSecond + stepDebt_;
        // A hair of tolerance: a frame of exactly 1/60 s is two steps, whatever the rounding of its times.
        out.steps = int(std::min(std::floor(debt + 1e-9), double(maxStepsPerFrame)));
        stepDebt_ = std::max(0.0, debt - out.steps);
    }
    // Shader time counts from when the model was made.
    out.uniforms = write(viewSize, grid, now - started_);
    // Counted down after `write`, so a splash armed by `update` is in the next frame's record, and
    // in each of the `splashFrames` drawn frames.
    if (splashSteps_ > 0) --splashSteps_;

    // After 6 s without activity the rate drops to 12 frames a second, or 2 under Reduce Motion;
    // any wake restores 60.
    const bool idle = now - lastActive_ > idleAfter;
    framesPerSecond_ =
        idle ? (input_.reduceMotion ? idleFramesPerSecondReduceMotion : idleFramesPerSecond) : activeFramesPerSecond;
    return out;
}

WaterUniforms WaterModel::write(const QSizeF& viewSize, const QSize& grid, double time) {
    WaterUniforms u;
    int fingers = 0;
    // At most 11 touches are written; the rest are ignored, which leaves the twelfth slot for the
    // splash.
    const int touchCount = std::min<int>(int(input_.touches.size()), maxTouchFingers);
    for (int i = 0; i < touchCount; ++i) {
        const Touch& t = input_.touches[std::size_t(i)];
        // The pad's far edge is the top of the view.
        u.fingers[std::size_t(fingers++)] = {t.x, 1 - t.y, fingerRadius, fingerDepth};
    }
    // The splash lands where the last touch was, even after the fingers lift; before any touch
    // that is the centre (0.5, 0.5).
    if (fingers > 0) {
        const Float4& last = u.fingers[std::size_t(fingers - 1)];
        lastFinger_ = {last.x, last.y};
    }
    if (splashSteps_ > 0)
        u.fingers[std::size_t(fingers++)] = {lastFinger_[0], lastFinger_[1], splashRadius, splashDepth};

    int blobs = 0;
    // Only blobs with an alpha above 0 take a slot, so a fully faded blob frees its slot for the
    // next id.
    for (const auto& [id, blob] : known_) {  // by id, ascending
        if (blobs == WaterUniforms::maxBlobs) break;
        const auto alpha = blobAlpha_.find(id);
        if (alpha == blobAlpha_.end() || !(alpha->second > 0)) continue;
        u.blobPos[std::size_t(blobs)] = {blob.x, blob.y, blob.radius, blob.rainbow ? 1.0f : 0.0f};
        u.blobCol[std::size_t(blobs)] = {blob.color[0], blob.color[1], blob.color[2], alpha->second};
        ++blobs;
    }

    const bool reduceMotion = input_.reduceMotion;
    const std::array<float, 3>& floor = input_.dark ? darkFloor : lightFloor;
    // `counts.x` includes the splash, which the renderer reads to decide whether a step can be
    // skipped. The reciprocal cell sizes fall back to 0 for an empty grid rather than divide by
    // zero. `base.w` carries the touch energy.
    u.size = {float(viewSize.width()), float(viewSize.height()), reduceMotion ? 0.0f : float(time),
              input_.dark ? 1.0f : 0.0f};
    u.counts = {float(fingers), float(blobs), grid.width() > 0 ? 1.0f / float(grid.width()) : 0.0f,
                grid.height() > 0 ? 1.0f / float(grid.height()) : 0.0f};
    u.tune = {velocityDamping, waveSpeedSquared, reduceMotion ? 1.0f : 0.0f, float(input_.opacity)};
    u.base = {floor[0], floor[1], floor[2], energy_};
    return u;
}

}  // namespace velorin
