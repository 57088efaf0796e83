/*
 * Moves a rainbow liquid's level along a spring and ticks the liquid on the frame clock while its
 * wave can be seen. Every step of the level's animation repaints the host and calls `refresh()`,
 * which subscribes to the frame clock only while `wantsFrames()` holds and unsubscribes otherwise.
 * `frame` thins the clock's frames to the liquid's tick interval, and `paint` brings the liquid up
 * to the current level before drawing it.
 */
#include "Velorin/Design/Effects/LiquidMotion.h"

#include "Platform/Platform.h"
#include "Velorin/Design/Display.h"

#include <QWidget>

namespace velorin {

namespace {
// The liquid's time is taken from the platform clock in seconds since the reference date, not from
// the frame clock's timestamp.
double referenceNow() { return secondsSinceReferenceDate(platform::current().clock().now()); }
// Frames a little early still count as the next tick of the 1/30-second timeline.
constexpr double tickSlack = 1e-3;
}  // namespace

LiquidMotion::LiquidMotion(QWidget* host, double level) : host_(host), level_(level), liquid_(level, referenceNow()) {
    // A level rising from 0 starts the wave's frames from here.
    level_.setOnFrame([this] {
        if (host_) host_->update();
        refresh();
    });
}

// Removing the listener keeps the clock from calling into a destroyed object.
LiquidMotion::~LiquidMotion() { stopFrames(); }

void LiquidMotion::setLevel(double level) {
    // Asking again for the same target leaves a running spring alone.
    if (level == level_.target()) return;
    level_.animateTo(level, Animation::spring(RainbowLiquid::levelSpring));
}

bool LiquidMotion::wantsFrames() const {
    const double level = level_.value();
    // A full liquid has a flat top: its wave moves nothing that shows.
    return host_ && host_->isVisible() && level > 0 && (level < 1 || level_.isAnimating()) && !Display::reduceMotion();
}

void LiquidMotion::refresh() {
    if (!wantsFrames()) {
        stopFrames();
        return;
    }
    if (clock_) return;
    clock_ = &FrameClock::current();
    token_ = clock_->addListener([this](double now) { frame(now); });
}

void LiquidMotion::frame(double now) {
    // Ticks are at least the interval minus the slack apart: with 1/30 s, a frame 0.0325 s after
    // the last tick counts, while one 0.016 s after it is skipped.
    if (lastTick_ >= 0 && now - lastTick_ < RainbowLiquid::tickInterval - tickSlack) return;
    lastTick_ = now;
    liquid_.setLevel(level_.value());
    liquid_.setReduceMotion(Display::reduceMotion());
    liquid_.tick(referenceNow());
    if (host_) host_->update();
    if (!wantsFrames()) stopFrames();
}

void LiquidMotion::stopFrames() {
    if (!clock_) return;
    clock_->removeListener(token_);
    clock_ = nullptr;
    // Resetting the last tick lets the next start tick on its first frame.
    lastTick_ = -1;
}

void LiquidMotion::paint(QPainter& painter, const QRectF& rect, const ColorEnvironment& environment) {
    // The level is synced at paint time as well, so a liquid at rest without frames still draws at
    // its current level.
    liquid_.setLevel(level_.value());
    liquid_.setReduceMotion(Display::reduceMotion());
    if (liquid_.level() <= 0) return;
    liquid_.paint(painter, rect, environment);
}

}  // namespace velorin
