/*
 * Checks the water effect from two sides: WaterUniforms, whose bytes() must put each field at the
 * std140 offset that its GLSL block declares, and WaterModel, which turns a WaterInput into
 * simulation steps and uniforms for each frame. The input holds touches, a fired date, floor
 * blobs, opacity, dark mode and Reduce Motion. The fixture drives the model in virtual seconds:
 * update() hands it the latest input, and frame() moves its clock and draws a 400×300 view on a
 * 160×120 grid. The expected numbers come from the rates the tests themselves assert. Examples are
 * 120 steps a second, a stall capped at 1/15 s, a blob fade of 3 a second and an energy rise of 12
 * a second.
 */
#include "Velorin/Design/Water/WaterModel.h"
#include "Velorin/Design/Water/WaterUniforms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velorin {
namespace {

// Copies the four bytes with memcpy rather than casting, so an offset that is not float-aligned is
// still read without undefined behaviour.
float floatAt(const std::array<std::byte, 512>& bytes, std::size_t offset) {
    float v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Layout being checked: four header vec4s at 0–63, twelve finger vec4s at 64–255, eight blobPos at
// 256–383 and eight blobCol at 384–511. The last float, blobCol[7].w, is therefore at 384 + 7×16 +
// 12 = 508.
TEST(WaterUniformsTest, packsEveryFieldAtItsStd140Offset) {
    WaterUniforms u;
    u.size = {820, 580, 12.5f, 1};
    u.counts = {3, 2, 1.0f / 328, 1.0f / 232};
    u.tune = {0.982f, 0.24f, 0, 0.4f};
    u.base = {0.1f, 0.2f, 0.3f, 0.9f};
    u.fingers[0] = {0.25f, 0.75f, 0.03f, 0.32f};
    u.fingers[11] = {1, 2, 3, 4};
    u.blobPos[0] = {0.1f, 0.2f, 0.3f, 1};
    u.blobPos[7] = {5, 6, 7, 8};
    u.blobCol[0] = {0.5f, 0.6f, 0.7f, 0.8f};
    u.blobCol[7] = {9, 10, 11, 12};
    const auto bytes = u.bytes();
    struct Case {
        std::size_t offset;
        float value;
    };
    const std::vector<Case> cases = {
        {0, 820},          {4, 580},
        {8, 12.5f},        {12, 1},
        {16, 3},           {20, 2},
        {24, 1.0f / 328},  {32, 0.982f},
        {36, 0.24f},       {44, 0.4f},
        {48, 0.1f},        {60, 0.9f},
        {64, 0.25f},       {68, 0.75f},
        {72, 0.03f},       {76, 0.32f},
        {64 + 11 * 16, 1}, {64 + 11 * 16 + 12, 4},
        {256, 0.1f},       {268, 1},
        {256 + 7 * 16, 5}, {256 + 7 * 16 + 12, 8},
        {384, 0.5f},       {396, 0.8f},
        {384 + 7 * 16, 9}, {508, 12},
    };
    // The offset is streamed into the failure message, so a broken case names its byte.
    for (const Case& c : cases) EXPECT_EQ(floatAt(bytes, c.offset), c.value) << c.offset;
    // Entries not written are zero.
    EXPECT_EQ(floatAt(bytes, 28 - 4 + 4), 1.0f / 232);
    // Offset 80 is fingers[1].x, which is never set.
    EXPECT_EQ(floatAt(bytes, 80), 0);
    // Offset 300 is 256 + 2×16 + 12, the w of blobPos[2], which is never set.
    EXPECT_EQ(floatAt(bytes, 300), 0);
}

// Only substrings are matched. What matters is that the array lengths packed on the C++ side (12
// fingers, 8 blob positions, 8 blob colours) appear in the shader's block.
TEST(WaterUniformsTest, declaresTheBlockTheShaderReads) {
    const std::string block = WaterUniforms::glslBlock;
    EXPECT_NE(block.find("layout(std140)"), std::string::npos);
    EXPECT_NE(block.find("vec4 fingers[12];"), std::string::npos);
    EXPECT_NE(block.find("vec4 blobPos[8];"), std::string::npos);
    EXPECT_NE(block.find("vec4 blobCol[8];"), std::string::npos);
}

TEST(WaterGrid, isTwoAndAHalfPointsACellWithinItsLimits) {
    EXPECT_EQ(WaterModel::gridSize(QSizeF(820, 580)), QSize(328, 232));
    EXPECT_EQ(WaterModel::gridSize(QSizeF(821.9, 579.9)), QSize(328, 231));
    EXPECT_EQ(WaterModel::gridSize(QSizeF(20, 3000)), QSize(16, 640));
    EXPECT_EQ(WaterModel::gridSize(QSizeF(0, 0)), QSize(16, 16));
}

// A finger that is down, at normalised x and y, with id 1 unless told otherwise.
Touch touch(float x, float y, std::int32_t id = 1) {
    Touch t;
    t.id = id;
    t.state = TouchState::touching;
    t.x = x;
    t.y = y;
    return t;
}

// Every blob sits at 0.5 and 0.3 with colour {1, 0, 0}. The tests read these back as blobPos = {x,
// 0.5, 0.3, 0}.
FloorBlob blob(std::string id, float x = 0.5f) { return FloorBlob{std::move(id), x, 0.5f, 0.3f, {1, 0, 0}, false}; }

// A water model in virtual time, drawn at a fixed size.
class WaterFixture : public ::testing::Test {
protected:
    // Always the same view and grid, which is why counts.z and counts.w come out as 1/160 and
    // 1/120.
    WaterModel::Frame frameAt(double t) { return model.frame(t, QSizeF(400, 300), QSize(160, 120)); }
    void update(double t) { model.update(input, t); }

    WaterModel model{100.0};
    WaterInput input;
};

// The first frame only sets the model's clock. At 120 steps a second, 1/60 s then owes exactly 2
// steps.
TEST_F(WaterFixture, theFirstFrameRunsNoStepAndLaterOnesCarryTheirDebt) {
    EXPECT_EQ(frameAt(100).steps, 0);
    EXPECT_EQ(frameAt(100 + 1.0 / 60).steps, 2);
    // 1/100 s is 1.2 steps: one now, 0.2 carried.
    EXPECT_EQ(frameAt(100 + 1.0 / 60 + 0.01).steps, 1);
    // The fraction left over is kept as debt, not dropped and not rounded up.
    EXPECT_NEAR(model.stepDebt(), 0.2, 1e-9);
    // 0.01 s adds 1.2 to the 0.2 carried, giving 1.4: one step now and 0.4 carried.
    EXPECT_EQ(frameAt(100 + 1.0 / 60 + 0.02).steps, 1);
    EXPECT_NEAR(model.stepDebt(), 0.4, 1e-9);
}

TEST_F(WaterFixture, aStallAccountsForAtMostAFifteenthOfASecond) {
    frameAt(100);
    // A second's stall counts as 1/15 s: 8 steps, no burst of work.
    EXPECT_EQ(frameAt(101).steps, 8);
    // 1/15 s × 120 is exactly 8, and the rest of the second is discarded rather than owed.
    EXPECT_NEAR(model.stepDebt(), 0, 1e-9);
}

TEST_F(WaterFixture, theFirstElevenTouchesPressAndASplashIsTheTwelfth) {
    // Twelve touches with ids 0–11 at x = 0.05, 0.10 … 0.60.
    for (int i = 0; i < 12; ++i) input.touches.push_back(touch(0.05f * float(i + 1), 0.2f, i));
    // A fired date the model has not seen before, so it splashes.
    input.fired = dateFromSecondsSince1970(1000);
    update(100);
    const WaterUniforms u = frameAt(100).uniforms;
    // Eleven fingers and the splash together make 12.
    EXPECT_EQ(u.counts.x, 12);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(u.fingers[std::size_t(i)], (Float4{0.05f * float(i + 1), 1 - 0.2f, 0.03f, 0.32f})) << i;
    // The splash lands where the last written finger was.
    EXPECT_EQ(u.fingers[11], (Float4{0.55f, 1 - 0.2f, 0.055f, -0.6f}));
}

TEST_F(WaterFixture, aNewFiredDateSplashesForFiveDrawnFrames) {
    const auto fired = dateFromSecondsSince1970(1000);
    input.fired = fired;
    update(100);
    // Five splash frames are armed, and each drawn frame uses one.
    EXPECT_EQ(model.splashSteps(), 5);
    for (int i = 0; i < 5; ++i) {
        const WaterUniforms u = frameAt(100 + i * 0.016).uniforms;
        EXPECT_EQ(u.counts.x, 1) << i;
        // Never a finger: the centre of the view.
        EXPECT_EQ(u.fingers[0], (Float4{0.5f, 0.5f, 0.055f, -0.6f})) << i;
    }
    // The sixth frame has nothing left, so the count drops to 0.
    EXPECT_EQ(frameAt(100.1).uniforms.counts.x, 0);

    // The same date again does not splash; a date going back to nothing wakes but does not splash.
    update(101);
    EXPECT_EQ(model.splashSteps(), 0);
    input.fired.reset();
    update(120);
    EXPECT_EQ(model.splashSteps(), 0);
    // lastActive records the time of the update that woke it.
    EXPECT_EQ(model.lastActive(), 120);
}

TEST_F(WaterFixture, reduceMotionNeverSplashesAndStopsTheSurface) {
    input.reduceMotion = true;
    input.touches = {touch(0.3f, 0.4f)};
    input.fired = dateFromSecondsSince1970(5);
    update(100);
    EXPECT_EQ(model.splashSteps(), 0);
    // The first frame sets the clock, so the frame a second later is the one that would normally
    // step.
    frameAt(100);
    const WaterModel::Frame f = frameAt(101);
    EXPECT_EQ(f.steps, 0);
    // size.z is the time; under Reduce Motion it stays at 0 instead of advancing.
    EXPECT_EQ(f.uniforms.size.z, 0);  // time
    // tune.z is 1 here and 0 in the normal case checked below.
    EXPECT_EQ(f.uniforms.tune.z, 1);
    EXPECT_EQ(f.uniforms.counts.x, 1);  // the finger is still written, for its glow
    // No time is owed either, so turning Reduce Motion off later does not release a burst of
    // steps.
    EXPECT_NEAR(model.stepDebt(), 0, 1e-12);
}

TEST_F(WaterFixture, writesTheViewTheClockAndTheAppearance) {
    input.opacity = 0.4;
    input.dark = true;
    update(100);
    frameAt(100);
    // size.z is the 2.5 s since the first frame, and tune.w carries the opacity of 0.4.
    const WaterUniforms u = frameAt(102.5).uniforms;
    EXPECT_EQ(u.size, (Float4{400, 300, 2.5f, 1}));
    EXPECT_EQ(u.counts, (Float4{0, 0, 1.0f / 160, 1.0f / 120}));
    EXPECT_EQ(u.tune, (Float4{0.982f, 0.24f, 0, 0.4f}));
    // The dark base colour, split into channels because each one is compared exactly.
    EXPECT_EQ(u.base.x, 0.055f);
    EXPECT_EQ(u.base.y, 0.062f);
    EXPECT_EQ(u.base.z, 0.078f);
    input.dark = false;
    update(103);
    // Going back to light changes base.x to 0.835.
    EXPECT_EQ(frameAt(103).uniforms.base.x, 0.835f);
}

TEST_F(WaterFixture, blobsFadeInAndOutAndOnlyTheEightSmallestIdsAreWritten) {
    // Ten blobs with ids "a"–"j", placed at x = 0.0, 0.1 … 0.9.
    for (char c = 'a'; c <= 'j'; ++c) input.blobs.push_back(blob(std::string(1, c), 0.1f * float(c - 'a')));
    update(100);
    frameAt(100);
    WaterUniforms u = frameAt(100 + 1.0 / 60).uniforms;
    // Fading in at 3 a second, 1/60 s gives 3/60 = 0.05.
    EXPECT_NEAR(*model.blobAlpha("a"), 0.05f, 1e-6);  // 3 per second over 1/60 s
    EXPECT_EQ(u.counts.y, 8);
    EXPECT_NEAR(u.blobCol[0].w, 0.05f, 1e-6);
    // Blob "a" sits at x = 0, and the w of its position is 0.
    EXPECT_EQ(u.blobPos[0], (Float4{0, 0.5f, 0.3f, 0}));
    EXPECT_EQ(u.blobPos[7].x, 0.1f * 7);  // "h"; "i" and "j" wait

    // Fully in after a while.
    double t = 100 + 1.0 / 60;
    // 200 frames is about 3.3 s, well past the 1/3 s needed at 3 a second, and alpha stops at
    // exactly 1.
    for (int i = 0; i < 200; ++i) frameAt(t += 1.0 / 60);
    EXPECT_EQ(*model.blobAlpha("h"), 1.0f);

    // "b" leaves: it fades out but keeps its slot until it reaches 0, so "i" waits.
    input.blobs.erase(input.blobs.begin() + 1);
    update(t);
    u = frameAt(t += 1.0 / 60).uniforms;
    EXPECT_EQ(u.counts.y, 8);
    // Blob "b" has faded out for one frame: 1 − 0.05 = 0.95.
    EXPECT_NEAR(u.blobCol[1].w, 0.95f, 1e-5);
    EXPECT_EQ(u.blobCol[7].w, 1);  // "h"
    for (int i = 0; i < 200; ++i) frameAt(t += 1.0 / 60);
    EXPECT_EQ(*model.blobAlpha("b"), 0.0f);
    u = frameAt(t += 1.0 / 60).uniforms;
    EXPECT_EQ(u.counts.y, 8);
    // Once "b" reaches 0 it is dropped, and the slots close up in id order.
    EXPECT_EQ(u.blobPos[1].x, 0.1f * 2);  // "c" moved up
    EXPECT_EQ(u.blobPos[7].x, 0.1f * 8);  // "i" is in now
}

TEST_F(WaterFixture, aRemovedBlobKeepsItsLatestValuesWhileFading) {
    input.blobs = {blob("p", 0.2f)};
    update(100);
    input.blobs = {blob("p", 0.7f)};
    // The second update, at the same time, replaces blob "p"'s position with 0.7.
    update(100);
    frameAt(100);
    frameAt(100.5);
    input.blobs.clear();
    update(100.5);
    // By 100.5 the alpha had reached 1 (1.5 capped). 0.02 s of fading leaves 0.94, so "p" is still
    // drawn.
    const WaterUniforms u = frameAt(100.52).uniforms;
    EXPECT_EQ(u.counts.y, 1);
    // It is drawn at the last position it was given, not the first.
    EXPECT_EQ(u.blobPos[0].x, 0.7f);
}

TEST_F(WaterFixture, energyRisesWithTouchesAndEbbsAfter) {
    frameAt(100);
    input.touches = {touch(0.5f, 0.5f)};
    update(100);
    frameAt(100 + 1.0 / 60);
    // Energy rises at 12 a second, so 1/60 s gives 0.2.
    EXPECT_NEAR(model.energy(), 0.2f, 1e-6);  // rate 12 over 1/60 s
    double t = 100 + 1.0 / 60;
    for (int i = 0; i < 120; ++i) frameAt(t += 1.0 / 60);
    // It is held at about 1 after two seconds of touching.
    EXPECT_NEAR(model.energy(), 1, 1e-3);
    input.touches.clear();
    update(t);
    const float before = model.energy();
    frameAt(t += 1.0 / 60);
    // Without touches, each frame removes 1.1/60 of the current energy, a decay in proportion to
    // what is left.
    EXPECT_NEAR(model.energy(), before - before * 1.1f / 60, 1e-5);
    for (int i = 0; i < 60 * 8; ++i) frameAt(t += 1.0 / 60);
    // After 8 s it is exactly 0, not just close to it.
    EXPECT_EQ(model.energy(), 0);
}

TEST_F(WaterFixture, slowsDownAfterSixIdleSecondsAndWakesOnTouch) {
    // Switching to dark mode counts as activity at 100.
    input.dark = true;  // a change wakes it
    update(100);
    double t = 100;
    frameAt(t);
    while (t < 106) frameAt(t += 0.25);
    EXPECT_EQ(model.framesPerSecond(), 60);
    frameAt(t = 106.1);
    // 6.1 s after the last activity the rate falls to 12.
    EXPECT_EQ(model.framesPerSecond(), 12);

    input.touches = {touch(0.1f, 0.1f)};
    update(107);
    // A touch returns it to 60 at once, without waiting for a frame.
    EXPECT_EQ(model.framesPerSecond(), 60);

    // Reduce Motion idles at 2.
    input.touches.clear();
    input.reduceMotion = true;
    update(107);
    // Frames every 0.5 s up to 114.5, more than six idle seconds.
    for (t = 107; t < 115; t += 0.5) frameAt(t);
    EXPECT_EQ(model.framesPerSecond(), 2);
    // A change of Reduce Motion alone does not wake it.
    input.reduceMotion = false;
    update(115);
    // lastActive stays at its earlier value because the update did not count as a change.
    EXPECT_NE(model.lastActive(), 115);
}

}  // namespace
}  // namespace velorin
