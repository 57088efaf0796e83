/*
 * Feeds CompositorWindowSystem from a Shell service over D-Bus. A Changed signal or the service
 * registering leads to refresh, which asks Windows without blocking and passes the parsed report
 * to update. The service unregistering, or an error meaning it is absent, leads to forget.
 * Activate and Minimize are blocking calls. Placements and frame reads go through callLater, which
 * counts calls on their way and times them out on the platform's clock.
 */
#include "Platform/Linux/Wayland/GnomeShell/GnomeShellWindowSystem.h"

#include <cmath>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

#include "Platform/Linux/Wayland/ShellReport.h"

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {
namespace {

constexpr int callMs = 2500;  // a busy Shell draws before it answers

}  // namespace

GnomeShellWindowSystem::GnomeShellWindowSystem(QDBusConnection bus) : bus_(std::move(bus)) {
    // Without a bus nothing is watched or asked, so isConnected stays false.
    if (!bus_.isConnected()) return;
    bus_.connect(shellService, objectPath, interfaceName, "Changed", this, SLOT(changed()));
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        shellService, bus_, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] { refresh(); });
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] { forget(); });
    refresh();
}

GnomeShellWindowSystem::~GnomeShellWindowSystem() {
    if (bus_.isConnected()) bus_.disconnect(shellService, objectPath, interfaceName, "Changed", this, SLOT(changed()));
}

void GnomeShellWindowSystem::changed() { refresh(); }

void GnomeShellWindowSystem::refresh() {
    // One Windows call at a time: signals during a call only set refreshAgain_, so many of them
    // lead to just one more call after the answer.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    callLater("Windows", {}, [this](const QDBusMessage& message) {
        const QDBusReply<QString> reply(message);
        if (!reply.isValid()) {
            qCDebug(logGnome) << "Windows answered" << reply.error().name() << reply.error().message();
            // No extension (or no Shell): no front app, until it tells of itself.
            const auto type = reply.error().type();
            // Only these errors mean that no Shell or extension is there; others, such as a
            // timeout, keep what is known.
            if (type == QDBusError::ServiceUnknown || type == QDBusError::UnknownObject ||
                type == QDBusError::UnknownMethod || type == QDBusError::UnknownInterface) {
                forget();
            }
        } else if (auto report = shell::parseReport(reply.value().toStdString())) {
            update(std::move(report->windows), report->active);
        } else {
            // left(400) keeps the log line short.
            qCDebug(logGnome) << "a report that is not one:" << reply.value().left(400);
        }
        refreshing_ = false;
        if (refreshAgain_) {
            refreshAgain_ = false;
            refresh();
        }
    });
}

bool GnomeShellWindowSystem::call(const char* method, const QList<QVariant>& arguments) {
    auto message = QDBusMessage::createMethodCall(shellService, objectPath, interfaceName, method);
    message.setArguments(arguments);
    // Holds the event loop up to callMs; true only when the Shell answers with true.
    const QDBusReply<bool> reply = bus_.call(message, QDBus::Block, callMs);
    return reply.isValid() && reply.value();
}

void GnomeShellWindowSystem::callLater(const char* method, const QList<QVariant>& arguments,
                                       std::function<void(const QDBusMessage& reply)> done) {
    auto message = QDBusMessage::createMethodCall(shellService, objectPath, interfaceName, method);
    message.setArguments(arguments);
    // Its child: an answer after the adapter is gone reaches no one. The
    // wait is timed on the platform's clock; the bus's own timeout, later,
    // only ends the pending call.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    // Shared by the timeout and the answer: whichever comes first calls done, and onTheirWay_
    // drops once.
    auto finished = std::make_shared<bool>(false);
    auto finish = [this, finished, done, message](const QDBusMessage& reply) {
        if (*finished) return;
        *finished = true;
        --onTheirWay_;
        done(reply);
    };
    ++onTheirWay_;
    // callMs 2500 gives a 2.5 s timer that answers with a NoReply error.
    auto timeout = work_.after(callMs / 1000.0, [finish, message] {
        finish(message.createErrorReply(QDBusError::NoReply, "The Shell did not answer in time"));
    });
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, this, [finish, timeout](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        timeout->cancel();
        finish(w->reply());
    });
}

std::optional<Rect> GnomeShellWindowSystem::readFrame(const CompositorWindow& window) {
    auto message = QDBusMessage::createMethodCall(shellService, objectPath, interfaceName, "Windows");
    // A blocking read of the whole report; a window missing from it gives nothing.
    const QDBusReply<QString> reply = bus_.call(message, QDBus::Block, callMs);
    if (!reply.isValid()) return std::nullopt;
    const auto report = shell::parseReport(reply.value().toStdString());
    if (!report) return std::nullopt;
    for (const auto& w : report->windows) {
        if (w.key == window.key) return w.frame;
    }
    return std::nullopt;
}

void GnomeShellWindowSystem::readFrameLater(const CompositorWindow& window,
                                            std::function<void(std::optional<Rect>)> done) {
    callLater("Windows", {}, [key = window.key, done](const QDBusMessage& message) {
        const QDBusReply<QString> reply(message);
        const auto report = reply.isValid() ? shell::parseReport(reply.value().toStdString()) : std::nullopt;
        if (!report) return done(std::nullopt);
        for (const auto& w : report->windows) {
            if (w.key == key) return done(w.frame);
        }
        done(std::nullopt);
    });
}

bool GnomeShellWindowSystem::placeWindow(const Placement& p) {
    if (!bus_.isConnected()) return false;
    const Rect& f = p.frame;
    callLater("Place",
              {QString::fromStdString(p.key), static_cast<int>(std::lround(f.origin.x)),
               static_cast<int>(std::lround(f.origin.y)), static_cast<int>(std::lround(f.size.width)),
               static_cast<int>(std::lround(f.size.height))},
              [this, serial = p.serial](const QDBusMessage& message) {
                  const QDBusReply<bool> reply(message);
                  // Anything but a true answer, the timeout's error included, counts as refused;
                  // refused ignores a serial no longer watched.
                  if (reply.isValid() && reply.value()) return;
                  qCDebug(logGnome) << "placement" << serial << "answered"
                                    << (reply.isValid() ? QStringLiteral("false") : reply.error().message());
                  refused(serial);
              });
    // True means sent, not carried out.
    return true;
}

bool GnomeShellWindowSystem::activateWindow(const CompositorWindow& window) {
    return call("Activate", {QString::fromStdString(window.key)});
}

bool GnomeShellWindowSystem::minimizeWindow(const CompositorWindow& window) {
    return call("Minimize", {QString::fromStdString(window.key)});
}

}  // namespace velorin::linux_platform
