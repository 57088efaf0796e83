/*
 * Talks to KWin over the session bus in both directions. The constructor claims serviceName and
 * exports this object's slots. It then loads the script on the first event-loop turn and whenever
 * KWin registers, retrying at growing intervals while KWin is there. The script pushes reports
 * through Windows and refusals through Refused, each checked against KWin's current bus owner. It
 * pulls commands by calling NextCommands, whose reply is held until a command is queued or the
 * heartbeat fires. send queues JSON commands for the three window operations and answers any held
 * poll at once.
 */
#include "Platform/Linux/Wayland/KWin/KWinWindowSystem.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFile>

#include <algorithm>

#include "Platform/Linux/Wayland/ShellReport.h"

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {
namespace {

constexpr const char* kwinService = "org.kde.KWin";
// Each blocking call holds the event loop up to 2 seconds; tryLoading can make four in a row.
constexpr int callMs = 2000;

QDBusMessage scripting(const char* method) {
    return QDBusMessage::createMethodCall(kwinService, "/Scripting", "org.kde.kwin.Scripting", method);
}

}  // namespace

KWinWindowSystem::KWinWindowSystem(QDBusConnection bus, std::string scriptFile)
    : bus_(std::move(bus)), scriptFile_(std::move(scriptFile)) {
    // Without a bus nothing is registered, and loadScript then returns at once.
    if (!bus_.isConnected()) return;
    registered_ =
        bus_.registerService(serviceName) && bus_.registerObject(objectPath, this, QDBusConnection::ExportAllSlots);
    if (!registered_) return;  // another instance has the name: it hears KWin
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        kwinService, bus_, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
        // KWin coming back starts the retry intervals over.
        retrySeconds_ = firstRetrySeconds;
        loadScript();
    });
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // The script went away with KWin, so there is nothing to retry until KWin registers again.
        loaded_ = false;
        retry_.stop();
        forget();
    });
    if (auto* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] { unloadScript(); });
    }
    // On the first turn of the event loop (the platform is installed by then).
    QMetaObject::invokeMethod(
        this, [this] { loadScript(); }, Qt::QueuedConnection);
}

KWinWindowSystem::~KWinWindowSystem() {
    unloadScript();
    if (registered_) {
        bus_.unregisterObject(objectPath);
        bus_.unregisterService(serviceName);
    }
}

void KWinWindowSystem::loadScript() {
    // Guarded so the script is never loaded twice, and never without the service name.
    if (!registered_ || loaded_) return;
    loaded_ = tryLoading();
    if (loaded_) {
        retrySeconds_ = firstRetrySeconds;
        return;
    }
    // KWin may take its name before its scripting answers (at login, say):
    // asked again, less often each time, while KWin is there.
    qCDebug(logKWin) << "KWin did not take the script";
    if (bus_.interface()->isServiceRegistered(kwinService).value()) {
        // The retry runs only while KWin's name is on the bus. If KWin leaves, serviceRegistered
        // starts loading again instead.
        retry_.start(retrySeconds_, [this] { loadScript(); });
        // Intervals double up to the cap: 0.5, 1, 2, 4, 8, 16, then 30 seconds each time after
        // that.
        retrySeconds_ = std::min(retrySeconds_ * 2, lastRetrySeconds);
    }
}

bool KWinWindowSystem::tryLoading() {
    QFile file(QString::fromStdString(scriptFile_));
    // The script's text is written afresh on every try.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kwinScriptText()) < 0) return false;
    file.close();
    // A script of an earlier run may still be loaded under our name.
    auto unload = scripting("unloadScript");
    unload << QString(pluginName);
    // The reply is ignored, since nothing may be loaded under the name.
    bus_.call(unload, QDBus::Block, callMs);
    auto load = scripting("loadScript");
    load << QString::fromStdString(scriptFile_) << QString(pluginName);
    const QDBusReply<int> id = bus_.call(load, QDBus::Block, callMs);
    // A negative id is KWin's refusal.
    if (!id.isValid() || id.value() < 0) {
        qCDebug(logKWin) << "loadScript answered"
                         << (id.isValid() ? QString::number(id.value()) : id.error().message());
        return false;
    }
    // KWin 6 names the script's object /Scripting/Script<id>, KWin 5 /<id>.
    for (const QString& path : {QString("/Scripting/Script%1").arg(id.value()), QString("/%1").arg(id.value())}) {
        auto run = QDBusMessage::createMethodCall(kwinService, path, "org.kde.kwin.Script", "run");
        const auto reply = bus_.call(run, QDBus::Block, callMs);
        // An error reply from the first path falls through to the second.
        if (reply.type() == QDBusMessage::ReplyMessage) return true;
    }
    return false;
}

void KWinWindowSystem::unloadScript() {
    if (!loaded_) return;
    loaded_ = false;
    auto unload = scripting("unloadScript");
    unload << QString(pluginName);
    bus_.call(unload, QDBus::Block, callMs);
    QFile::remove(QString::fromStdString(scriptFile_));
    // A poll still held is answered, with any queued commands, rather than left waiting.
    answerPoll();
}

bool KWinWindowSystem::fromKWin(const QDBusMessage& message) const {
    // Only KWin speaks for KWin: what anyone else says is not believed.
    const auto owner = bus_.interface()->serviceOwner(kwinService);
    // Compares unique bus names. When KWin has no owner the reply is invalid and the message is
    // rejected.
    return owner.isValid() && owner.value() == message.service();
}

void KWinWindowSystem::Windows(const QString& report, const QDBusMessage& message) {
    if (!fromKWin(message)) {
        qCDebug(logKWin) << "a report from" << message.service() << ", not KWin, is not believed";
        return;
    }
    if (auto parsed = shell::parseReport(report.toStdString())) {
        update(std::move(parsed->windows), parsed->active);
    } else {
        qCDebug(logKWin) << "a report that is not one:" << report.left(400);
    }
}

void KWinWindowSystem::Refused(const QString& serial, const QDBusMessage& message) {
    if (!fromKWin(message)) return;
    qCDebug(logKWin) << "the script refused placement" << serial;
    bool ok = false;
    const qulonglong number = serial.toULongLong(&ok);
    // A serial that is not a decimal number is ignored.
    if (ok) refused(number);
}

QString KWinWindowSystem::NextCommands(const QDBusMessage& message) {
    // One question waits at a time: an earlier one is answered now.
    answerPoll();
    // With a delayed reply the returned value is not sent; answerPoll sends the real reply later.
    message.setDelayedReply(true);
    poll_ = message;
    if (commands_.empty()) {
        // The script's call times out after KWin's D-Bus default; an answer
        // before then keeps it asking.
        heartbeat_.start(heartbeatSeconds, [this] { answerPoll(); });
    } else {
        answerPoll();
    }
    return {};
}

void KWinWindowSystem::answerPoll() {
    if (!poll_) return;
    std::string list = "[";
    // Each command is already a JSON object; two of them become "[{…},{…}]".
    for (std::size_t i = 0; i < commands_.size(); ++i) list += (i ? "," : "") + commands_[i];
    list += "]";
    commands_.clear();
    bus_.send(poll_->createReply(QString::fromStdString(list)));
    poll_.reset();
    heartbeat_.stop();
}

bool KWinWindowSystem::send(std::string command) {
    // Returns false without queuing when isConnected says no.
    if (!isConnected()) return false;
    commands_.push_back(std::move(command));
    // With no poll held, the command waits in commands_ for the script's next call.
    answerPoll();
    return true;
}

bool KWinWindowSystem::placeWindow(const Placement& p) { return send(shell::placeCommand(p.key, p.frame, p.serial)); }

bool KWinWindowSystem::activateWindow(const CompositorWindow& window) {
    return send(shell::command("activate", window.key));
}

bool KWinWindowSystem::minimizeWindow(const CompositorWindow& window) {
    return send(shell::command("minimize", window.key));
}

}  // namespace velorin::linux_platform
