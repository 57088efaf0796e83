/*
 * Adapts Qt to the platform's services: a main queue that runs work and timers on the Qt
 * application's thread, screens and pointer position in the desktop's bottom-left units, settings
 * kept in QSettings with change observers, palette and compositing state as display settings, and
 * the clipboard as pasteboard. Work from any thread reaches the main thread as a queued call on
 * the application object, and delayed items become single-shot timers there. Screen and pointer
 * values are first turned back from Qt's scaled coordinates into root-window pixels, then passed
 * through DesktopUnits built from the primary screen. Observers are called on a copy of their map,
 * so a callback may add or remove observers while the loop runs.
 */
#include "Platform/Linux/QtServices.h"

#include <climits>
#include <cmath>

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace velorin::linux_platform {
namespace {

// Null when no QCoreApplication exists; isMainThread and PaletteWatcher check for that.
QObject* app() { return QCoreApplication::instance(); }

void runOnMain(std::function<void()> block) {
    // A queued call posts the block to the application's event loop, so it runs on the main thread
    // at a later turn, even when called from the main thread.
    QMetaObject::invokeMethod(app(), std::move(block), Qt::QueuedConnection);
}

// Arms a single-shot timer; a deadline beyond one timer's reach is re-armed on the way.
void armAfter(double seconds, std::shared_ptr<WorkItem> item) {
    // A delay of 2.5 times longestDelaySeconds arms three timers in turn: a full step, another
    // full step, then the remaining half.
    const double step = std::min(seconds, QtMainQueue::longestDelaySeconds);
    // Rounding up keeps a timer from firing early: 0.0004 s becomes 1 ms, not 0.
    const int ms = static_cast<int>(std::ceil(step * 1000.0));
    QTimer::singleShot(ms, Qt::PreciseTimer, app(), [item, rest = seconds - step] {
        // Checked at every hop, so cancelling between re-arms stops the whole chain.
        if (item->isCancelled()) return;
        if (rest > 0) {
            armAfter(rest, item);
        } else {
            item->perform();
        }
    });
}

// Holds a QTimer parented to the application object, repeating until invalidated.
class QtRepeatingTimer : public RepeatingTimer {
public:
    QtRepeatingTimer(double interval, std::function<void()> block) : timer_(new QTimer(app())) {
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(static_cast<int>(std::ceil(interval * 1000.0)));
        // The QTimer is the connection's context, so the block is disconnected once the timer is
        // deleted.
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(block));
        timer_->start();
    }
    // Dropping the last reference returned by scheduleRepeatingTimer stops the repetitions.
    ~QtRepeatingTimer() override { invalidate(); }
    void invalidate() override {
        if (!timer_) return;
        timer_->stop();
        timer_->deleteLater();  // may be called from the timer's own block
        timer_ = nullptr;
    }
    bool isValid() const override { return timer_ != nullptr; }

private:
    QTimer* timer_;
};

// Qt keeps a screen's top left in device pixels and scales only its size (and
// the available area within it); undo that to get root-window pixels.
Rect nativeGeometry(const QScreen* s) {
    // A screen at (1920, 0) reported as 1280×720 with ratio 2 becomes (1920, 0) with size
    // 2560×1440.
    const QRect g = s->geometry();
    const double r = s->devicePixelRatio();
    return Rect{{static_cast<double>(g.x()), static_cast<double>(g.y())}, {g.width() * r, g.height() * r}};
}

Rect nativeAvailableGeometry(const QScreen* s) {
    const QRect g = s->geometry();
    const QRect a = s->availableGeometry();
    const double r = s->devicePixelRatio();
    // The available area's offset from the screen's origin is scaled, the origin kept: with ratio
    // 2, an available top at y 32 on a screen at y 0 becomes y 64.
    return Rect{{(a.x() - g.x()) * r + g.x(), (a.y() - g.y()) * r + g.y()}, {a.width() * r, a.height() * r}};
}

Screen screenOf(const QScreen* s, const DesktopUnits& units) {
    // Both rects go through the same units, so the available area stays inside the full one.
    return Screen{units.bottomLeftRect(nativeGeometry(s)), units.bottomLeftRect(nativeAvailableGeometry(s))};
}

QVariant toVariant(const PropertyValue& v) {
    struct V {
        QVariant operator()(bool b) const { return b; }
        QVariant operator()(double d) const { return d; }
        QVariant operator()(const std::string& s) const { return QString::fromStdString(s); }
        QVariant operator()(const PropertyData& d) const {
            // The bytes are copied into the QByteArray.
            return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
        }
    };
    return std::visit(V{}, v);
}

std::optional<PropertyValue> fromVariant(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    // Every numeric type reads back as double, so an integer stored through QSettings comes back
    // as a double.
    switch (v.typeId()) {
        case QMetaType::Bool:
            return PropertyValue{v.toBool()};
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return PropertyValue{v.toDouble()};
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return PropertyValue{PropertyData(b.begin(), b.end())};
        }
        default:
            // Strings and any other type come back as QVariant's string form.
            return PropertyValue{v.toString().toStdString()};
    }
}

class PaletteWatcher : public QObject {
public:
    explicit PaletteWatcher(std::function<void()> changed) : changed_(std::move(changed)) {
        if (app()) app()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only palette changes of the application itself count; returning false lets the event go
        // on to its other handlers.
        if (watched == app() && event->type() == QEvent::ApplicationPaletteChange) changed_();
        return false;
    }

private:
    std::function<void()> changed_;
};

}  // namespace

void QtMainQueue::async(std::function<void()> block) { runOnMain(std::move(block)); }

void QtMainQueue::asyncAfter(double delaySeconds, std::shared_ptr<WorkItem> item) {
    // Positive infinity is never scheduled; NaN and negative delays run as soon as the loop
    // allows.
    if (std::isinf(delaySeconds) && delaySeconds > 0) return;  // never comes due
    const double delay = std::isnan(delaySeconds) || delaySeconds < 0 ? 0 : delaySeconds;
    // The timer is armed on the main thread, so it belongs to the thread running the event loop.
    runOnMain([delay, item] { armAfter(delay, item); });
}

std::shared_ptr<RepeatingTimer> QtMainQueue::scheduleRepeatingTimer(double intervalSeconds,
                                                                    std::function<void()> block) {
    // NaN becomes the minimum, and any interval is held between the minimum and the longest delay:
    // 0 s runs at minimumTimerIntervalSeconds.
    double interval = std::isnan(intervalSeconds) ? minimumTimerIntervalSeconds
                                                  : std::max(intervalSeconds, minimumTimerIntervalSeconds);
    interval = std::min(interval, longestDelaySeconds);
    return std::make_shared<QtRepeatingTimer>(interval, std::move(block));
}

// False when no application object exists.
bool QtMainQueue::isMainThread() const { return app() && QThread::currentThread() == app()->thread(); }

DesktopUnits qtDesktopUnits() {
    const QScreen* p = QGuiApplication::primaryScreen();
    // Without a primary screen, default-constructed units are used.
    if (!p) return DesktopUnits{};
    return DesktopUnits{nativeGeometry(p), p->devicePixelRatio()};
}

std::vector<Screen> QtScreens::screens() {
    std::vector<Screen> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen comes first, so it is always element 0; the list is empty without one.
    if (!primary) return out;
    const DesktopUnits units = qtDesktopUnits();
    out.push_back(screenOf(primary, units));
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s != primary) out.push_back(screenOf(s, units));
    }
    return out;
}

std::optional<Screen> QtScreens::mainScreen() {
    // The screen under the pointer, else the primary one.
    const QScreen* s = QGuiApplication::screenAt(QCursor::pos());
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return std::nullopt;
    return screenOf(s, qtDesktopUnits());
}

Point QtScreens::mouseLocation() {
    const QPoint p = QCursor::pos();
    // Qt scales a position around the top left of the screen it is on.
    Point native{static_cast<double>(p.x()), static_cast<double>(p.y())};
    // A pointer at (2000, 100) on a screen at (1920, 0) with ratio 2 becomes (2080, 200); off
    // every screen, Qt's position is used unscaled.
    if (const QScreen* s = QGuiApplication::screenAt(p)) {
        const QPoint o = s->geometry().topLeft();
        const double r = s->devicePixelRatio();
        native = Point{(p.x() - o.x()) * r + o.x(), (p.y() - o.y()) * r + o.y()};
    }
    return qtDesktopUnits().bottomLeftPoint(native);
}

QtDefaults::QtDefaults() : settings_(std::make_unique<QSettings>("Velorin", "Velorin")) {}
QtDefaults::QtDefaults(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}
QtDefaults::~QtDefaults() = default;

std::optional<PropertyValue> QtDefaults::object(const std::string& key) {
    return fromVariant(settings_->value(QString::fromStdString(key)));
}

// Written through at once: the app may end without tearing anything down.
void QtDefaults::set(const std::string& key, const PropertyValue& value) {
    settings_->setValue(QString::fromStdString(key), toVariant(value));
    settings_->sync();
    // Observers run on the calling thread, even when the value did not change.
    notify(key);
}

void QtDefaults::remove(const std::string& key) {
    settings_->remove(QString::fromStdString(key));
    settings_->sync();
    notify(key);
}

// Lookups in another domain always answer absent.
std::optional<PropertyValue> QtDefaults::object(const std::string&, const std::string&) { return std::nullopt; }

ObserverToken QtDefaults::addObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    const auto token = next_++;
    observers_[token] = std::move(observer);
    return token;
}

void QtDefaults::removeObserver(ObserverToken token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void QtDefaults::notify(const std::string& key) {
    std::map<ObserverToken, Observer> copy;
    {
        std::lock_guard lock(mutex_);
        // The lock is released before observers run, so an observer may add or remove observers
        // without deadlock.
        copy = observers_;
    }
    for (auto& [token, observer] : copy) observer(key);
}

QtDisplaySettings::QtDisplaySettings(std::unique_ptr<CompositingWatch> compositing)
    : watcher_(std::make_unique<PaletteWatcher>([this] { notify(); })), compositing_(std::move(compositing)) {
    // Without a watch, or with its connection down, no socket is watched and compositing() answers
    // true.
    if (!compositing_ || !compositing_->isConnected()) return;
    compositingNotifier_ = std::make_unique<QSocketNotifier>(compositing_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(compositingNotifier_.get(), &QSocketNotifier::activated, compositingNotifier_.get(),
                     [this] { readCompositing(true); });
}

QtDisplaySettings::~QtDisplaySettings() = default;

bool QtDisplaySettings::compositing() {
    // Without a way to ask, the windows are drawn as if composited.
    if (!compositing_ || !compositing_->isConnected()) return true;
    return compositing_->active();
}

void QtDisplaySettings::readCompositing(bool readSocket) {
    const bool changed = compositing_->processEvents(readSocket);
    // The X server went away: its socket stays readable for ever.
    if (!compositing_->isConnected()) compositingNotifier_->setEnabled(false);
    if (changed) notify();
}

void QtDisplaySettings::notify() {
    // Observers run on a copy, so one may remove itself while being called.
    auto copy = observers_;
    for (auto& [token, observer] : copy) observer();
}

bool QtDisplaySettings::darkAppearance() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs 0 to 255; a window colour of #303030 has lightness 48 and counts as dark.
    return window.lightness() < 128;
}

std::uint32_t QtDisplaySettings::accentColor() {
    // The mask drops the alpha byte, leaving 0xRRGGBB.
    return QGuiApplication::palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu;
}

ObserverToken QtDisplaySettings::addObserver(Observer observer) {
    const auto token = next_++;
    observers_[token] = std::move(observer);
    return token;
}

void QtDisplaySettings::removeObserver(ObserverToken token) { observers_.erase(token); }

void QtPasteboard::clearContents() { QGuiApplication::clipboard()->clear(); }

bool QtPasteboard::setString(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    // Reports success whatever the clipboard does.
    return true;
}

std::optional<std::string> QtPasteboard::string() {
    const QString t = QGuiApplication::clipboard()->text();
    // Absent when the clipboard holds no text; empty text still comes back as an empty string.
    if (t.isNull()) return std::nullopt;
    return t.toStdString();
}

}  // namespace velorin::linux_platform
