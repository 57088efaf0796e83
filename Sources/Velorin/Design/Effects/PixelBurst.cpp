/*
 * Produces pixel bursts computed from time rather than stepped: `PixelBurst` keeps random seeds
 * and a start time, and `particles()` derives every pixel's rectangle and colour from the elapsed
 * fraction. `PixelSplash`, an overlay effect, feeds the burst its triggers, listens to the frame
 * clock only while a burst runs, and paints the particles on a canvas grown by the overflow.
 * `pixelSplash` keeps one splash per host inside a named child object that is found again on later
 * calls.
 */
#include "Velorin/Design/Effects/PixelBurst.h"

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Effects/Rainbow.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace velorin {

namespace {
// Times within this of a boundary count as at it, whatever the rounding of the clock's sums.
constexpr double timeTolerance = 1e-9;
}  // namespace

PixelBurst::Random PixelBurst::systemRandom() {
    return [](double low, double high) {
        // One engine per thread, seeded from the system once: asking the
        // system for a seed per widget costs more than the widget itself.
        thread_local std::mt19937_64 engine{std::random_device{}()};
        // `uniform_real_distribution` excludes its upper bound, so the bound is moved one step
        // past `high` to honour the closed range promised by `Random`.
        std::uniform_real_distribution<double> uniform(low, std::nextafter(high, std::numeric_limits<double>::max()));
        return uniform(engine);
    };
}

PixelBurst::PixelBurst(std::optional<int> trigger, double duration, Random random)
    : trigger_(trigger), duration_(duration), random_(std::move(random)) {}

bool PixelBurst::update(int trigger, bool drain, bool drip, bool reduceMotion, double now) {
    // The flags are stored even when no burst starts, and `particles()` reads them at paint time,
    // so changing them mid-burst changes the running burst's paths and colours.
    drain_ = drain;
    drip_ = drip;
    const bool first = !trigger_;
    // An optional compares equal to an int only when it holds that same value.
    if (trigger == trigger_) return false;
    trigger_ = trigger;
    if (first) return false;
    // Under Reduce Motion the new trigger is still recorded, so later changes are compared against
    // it.
    if (reduceMotion) return false;
    // A drip takes precedence over a drain: 7, 46 or 30 pixels.
    const int n = drip ? dripCount : (drain ? drainCount : splashCount);
    // A new burst replaces the seeds of one that is still running and restarts its clock.
    seeds_.clear();
    seeds_.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        BurstSeed s;
        s.across = random_(0, 1);
        s.down = drain ? random_(0.2, 0.9) : random_(0, 1);
        s.angle = random_(0, 2 * std::numbers::pi);
        s.speed = random_(0.4, 1.0);
        seeds_.push_back(s);
    }
    start_ = now;
    return true;
}

bool PixelBurst::isRunning(double now) const {
    // For example, with a duration of 0.8 the burst runs while less than 0.85 s has elapsed; the
    // tolerance keeps a sum landing on 0.85 from counting as still running.
    return start_ && now - *start_ + timeTolerance < duration_ + clearDelay;
}

std::vector<BurstParticle> PixelBurst::particles(double now, const QSizeF& size) const {
    std::vector<BurstParticle> out;
    if (!start_) return out;
    const double elapsed = now - *start_;
    // No pixels exist before the start or from the duration onward, and none when the duration is
    // not positive (which also rules out NaN and guards the division below).
    if (elapsed < 0 || elapsed + timeTolerance >= duration_ || !(duration_ > 0)) return out;
    const double p = elapsed / duration_;
    const double opacity = 1 - p;
    out.reserve(seeds_.size());
    for (std::size_t index = 0; index < seeds_.size(); ++index) {
        const BurstSeed& s = seeds_[index];
        const int i = int(index);
        double dx = 0;
        double dy = 0;
        double side = 2.5;
        Rgba color;
        if (drip_) {
            dx = 5 * p * std::cos(s.angle);
            // A drip sways slightly and falls with acceleration; for example, at p = 0.5 with
            // speed 1 it falls 2 + 11.5 = 13.5 points.
            dy = 4 * p + 46 * p * p * s.speed;
            color = drain_ ? Rainbow::subpixel(i).light() : Rainbow::color(i + trigger_.value_or(0)).light();
        } else if (drain_) {
            dx = 6 * p * std::cos(s.angle);
            dy = 8 * p + 40 * p * p * s.speed;
            color = Rainbow::subpixel(i).light();
        } else {
            dx = 34 * p * s.speed * std::cos(s.angle);
            // A splash flies outward along its angle while 30·p² pulls it down; at p = 1 with
            // angle 0 and speed 1 it ends 34 points right and 30 points down.
            dy = 30 * p * p + 26 * p * s.speed * std::sin(s.angle);
            color = Rainbow::color(i + trigger_.value_or(0)).light();
            side = 3;
        }
        color.alpha = opacity;
        // The seed's fraction spans the view's own area inside the canvas; for example, a
        // 100-point view gives a 172-point canvas, and across 0.5 gives 50 + 36 = 86, the view's
        // centre.
        const double x = (size.width() - 2 * overflow) * s.across + overflow + dx;
        const double y = (size.height() - 2 * overflow) * s.down + overflow + dy;
        out.push_back({QRectF(x, y, side, side + 1), color.toQColor()});
    }
    return out;
}

PixelSplash::PixelSplash(QWidget* host, PixelBurst::Random random)
    : OverlayEffect(host), burst_(std::nullopt, PixelBurst::splashDuration, std::move(random)) {}

PixelSplash::PixelSplash(QWidget* host, int trigger, PixelBurst::Random random)
    : OverlayEffect(host), burst_(trigger, PixelBurst::splashDuration, std::move(random)) {}

PixelSplash::~PixelSplash() { stopListening(); }

void PixelSplash::update(int trigger, bool drain, bool drip) {
    // The clock already listened to is reused, so time stays on one timeline.
    FrameClock& clock = clock_ ? *clock_ : FrameClock::current();
    const bool started = burst_.update(trigger, drain, drip, Display::reduceMotion(), clock.now());
    // Only the first burst subscribes; a burst restarted mid-run keeps the existing listener.
    if (started && !clock_) {
        clock_ = &clock;
        token_ = clock.addListener([this](double now) { frame(now); });
    }
    refresh();
}

void PixelSplash::frame(double now) {
    // After the listener is dropped, `paint` draws nothing, so the refresh that follows leaves no
    // pixels behind.
    if (!burst_.isRunning(now)) stopListening();
    refresh();
}

void PixelSplash::stopListening() {
    if (!clock_) return;
    clock_->removeListener(token_);
    clock_ = nullptr;
}

QRectF PixelSplash::area() const {
    if (!host()) return {};
    // The burst's canvas: the host grown by the overflow on every side; it clips the pixels.
    const double m = PixelBurst::overflow;
    return QRectF(QPointF(0, 0), host()->size()).adjusted(-m, -m, m, m);
}

void PixelSplash::paint(QPainter& painter) {
    // A null clock means no burst is running.
    if (!host() || !clock_) return;
    const double m = PixelBurst::overflow;
    const QSizeF canvas(host()->width() + 2 * m, host()->height() + 2 * m);
    painter.save();
    // The canvas origin sits at the host's top-left minus the overflow, matching `area()`.
    painter.translate(-m, -m);
    painter.setPen(Qt::NoPen);
    for (const BurstParticle& particle : burst_.particles(clock_->now(), canvas))
        painter.fillRect(particle.rect, particle.color);
    painter.restore();
}

namespace {

constexpr const char* splashHolderName = "velorinPixelSplash";

// Keeps a host's splash as a child object, so that it dies with its host.
class SplashHolder final : public QObject {
public:
    // Parenting to the host lets Qt delete the holder, and its splash, with the host; the object
    // name lets `holderOf` find it again.
    SplashHolder(QWidget* host, int trigger) : QObject(host), splash(host, trigger) {
        setObjectName(QString::fromLatin1(splashHolderName));
    }
    PixelSplash splash;
};

SplashHolder* holderOf(const QWidget* host) {
    if (!host) return nullptr;
    // Found by its name, checked by its type.
    QObject* child = host->findChild<QObject*>(QString::fromLatin1(splashHolderName), Qt::FindDirectChildrenOnly);
    // The cast rejects any other child that happens to carry the same name.
    return dynamic_cast<SplashHolder*>(child);
}

}  // namespace

void pixelSplash(QWidget* host, int trigger, bool drain, bool drip) {
    if (!host) return;
    SplashHolder* holder = holderOf(host);
    // A new holder starts from this trigger, so the `update` just after it does not fire.
    if (!holder) holder = new SplashHolder(host, trigger);
    holder->splash.update(trigger, drain, drip);
}

const PixelSplash* pixelSplashOf(const QWidget* host) {
    const SplashHolder* holder = holderOf(host);
    return holder ? &holder->splash : nullptr;
}

}  // namespace velorin
