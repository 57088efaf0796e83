/*
 * Test doubles for desktop D-Bus services. PrivateBus runs a private dbus-daemon in a temporary
 * folder, waits until it takes connections, and hands out named connections that it closes on
 * destruction; start must succeed before connect is useful. The fake KWin, shell extension and
 * application log each incoming call as a string under a mutex, and tests read the log back
 * through calls(). The shell extension also keeps a JSON window report, returns it from Windows,
 * rewrites window frames when a Place moves them, and can hold Place replies until answerHeld
 * sends them. DesktopThread runs a QThread that adopted objects move onto and that deletes them
 * when it finishes.
 */
#include "FakeDesktopBus.h"

#include <filesystem>

#include <poll.h>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include "ChildProcess.h"

namespace velorin::testing {
namespace fs = std::filesystem;

// The process id in the folder name keeps the bus sockets of runs happening at the same time
// apart.
PrivateBus::PrivateBus() {
    folder_ = (fs::temp_directory_path() / ("velorin-bus-" + std::to_string(getpid()))).string();
}

PrivateBus::~PrivateBus() {
    // Every connection handed out by connect is closed before the daemon is ended.
    for (const auto& name : names_) QDBusConnection::disconnectFromBus(name);
    end(daemon_);
    // The error_code overload keeps folder removal from throwing inside the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

bool PrivateBus::start(std::string& error) {
    if (onPath("dbus-daemon").empty()) {
        error = "dbus-daemon is not installed (scripts/install-deps installs dbus)";
        return false;
    }
    fs::create_directories(folder_);
    const std::string socket = folder_ + "/bus";
    address_ = "unix:path=" + socket;
    if (startChild(daemon_, "dbus-daemon",
                   {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_},
                   environmentWith({}), {{0, -1}, {1, -1}, {2, -1}}) != 0) {
        error = "dbus-daemon did not start";
        return false;
    }
    // The daemon gets ten seconds to take its first connection.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::error_code ec;
    // Ready once it takes connections, which is a moment after its socket appears.
    for (int attempt = 0;; ++attempt) {
        if (fs::exists(socket, ec)) {
            // Qt hands back an existing connection when a name is reused, so the attempt number
            // makes each probe a fresh connection.
            const QString name = QString("velorin-probe-%1-%2").arg(getpid()).arg(attempt);
            const bool up = QDBusConnection::connectToBus(QString::fromStdString(address_), name).isConnected();
            QDBusConnection::disconnectFromBus(name);
            if (up) return true;
        }
        if (Clock::now() > deadline) {
            error = "dbus-daemon never took connections";
            return false;
        }
        // With no descriptors, poll only sleeps for 10 ms between attempts.
        poll(nullptr, 0, 10);
    }
}

QDBusConnection PrivateBus::connect(const QString& name) const {
    // A count and the pid make each name unique; with pid 4242, the first connect("app") is named
    // "app0-4242".
    const QString unique = name + QString::number(names_.size()) + "-" + QString::number(getpid());
    // The name is recorded so the destructor can close this connection.
    const_cast<QStringList&>(names_).append(unique);
    return QDBusConnection::connectToBus(QString::fromStdString(address_), unique);
}

QStringList FakeKWin::calls() {
    QMutexLocker lock(&mutex_);
    return calls_;
}

int FakeKWin::loadScript(const QString& path, const QString& name) {
    QMutexLocker lock(&mutex_);
    calls_ << "loadScript " + path + " " + name;
    const int id = next_++;
    // Each loaded script gets the next id and its own object path, for example /Scripting/Script0
    // for the first.
    const QString object = QString("/Scripting/Script%1").arg(id);
    // The script is parented to the fake, so Qt deletes it along with the fake. It is exported
    // only when a bus has been set.
    auto* script = new FakeKWinScript(*this, object);
    script->setParent(this);
    if (bus_) bus_->registerObject(object, script, QDBusConnection::ExportAllSlots);
    return id;
}

bool FakeKWin::unloadScript(const QString& name) {
    QMutexLocker lock(&mutex_);
    calls_ << "unloadScript " + name;
    return true;
}

bool FakeKWin::isScriptLoaded(const QString&) { return false; }

void FakeKWin::ran(const QString& path) {
    QMutexLocker lock(&mutex_);
    calls_ << "run " + path;
}

void FakeShellExtension::setReport(const QString& report) {
    QMutexLocker lock(&mutex_);
    report_ = report;
}

QStringList FakeShellExtension::calls() {
    QMutexLocker lock(&mutex_);
    return calls_;
}

QString FakeShellExtension::Windows() {
    QMutexLocker lock(&mutex_);
    return report_;
}

void FakeShellExtension::setPlacing(Placing placing) {
    QMutexLocker lock(&mutex_);
    placing_ = placing;
}

// Every Place is logged first. refuses answers false; holds marks the reply as delayed, so the
// returned value is never sent, and keeps the message for answerHeld; moves rewrites the report
// before answering true.
bool FakeShellExtension::Place(const QString& id, int x, int y, int width, int height, const QDBusMessage& message) {
    QMutexLocker lock(&mutex_);
    calls_ << QString("Place %1 %2 %3 %4 %5").arg(id).arg(x).arg(y).arg(width).arg(height);
    if (placing_ == Placing::refuses) return false;
    if (placing_ == Placing::holds) {
        message.setDelayedReply(true);
        held_ << message;
        return false;
    }
    if (placing_ == Placing::moves) move(id, x, y, width, height);
    return true;
}

std::size_t FakeShellExtension::held() {
    QMutexLocker lock(&mutex_);
    return static_cast<std::size_t>(held_.size());
}

// Answers every held Place with the given result, and when it is true applies the frames first.
// The argument positions 0 to 4 follow Place's id, x, y, width and height.
void FakeShellExtension::answerHeld(QDBusConnection& bus, bool placed) {
    QMutexLocker lock(&mutex_);
    for (const QDBusMessage& message : std::as_const(held_)) {
        const QList<QVariant> a = message.arguments();
        if (placed) move(a[0].toString(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
        bus.send(message.createReply(placed));
    }
    held_.clear();
}

// Replaces the frame of each window in the report with the matching id and stores the report back
// as compact JSON; both callers hold the mutex.
void FakeShellExtension::move(const QString& id, int x, int y, int width, int height) {
    QJsonObject report = QJsonDocument::fromJson(report_.toUtf8()).object();
    QJsonArray windows = report["windows"].toArray();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QJsonObject window = windows[i].toObject();
        if (window["id"].toString() != id) continue;
        window["frame"] = QJsonArray{x, y, width, height};
        windows[i] = window;
    }
    report["windows"] = windows;
    report_ = QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact));
}

bool FakeShellExtension::Activate(const QString& id) {
    QMutexLocker lock(&mutex_);
    calls_ << "Activate " + id;
    return true;
}

bool FakeShellExtension::Minimize(const QString& id) {
    QMutexLocker lock(&mutex_);
    calls_ << "Minimize " + id;
    return true;
}

QStringList FakeApplication::calls() {
    QMutexLocker lock(&mutex_);
    return calls_;
}

// When failing is set the caller gets a D-Bus error and nothing is logged. Otherwise the startup
// id and activation token are appended in angle brackets, each empty when absent, as in "Activate
// <> <tok>".
void FakeApplication::record(QString call, const QVariantMap& platformData) {
    if (failing_) {
        sendErrorReply(QDBusError::Failed, "the app gave up");
        return;
    }
    call += " <" + platformData.value("desktop-startup-id").toString() + ">";
    call += " <" + platformData.value("activation-token").toString() + ">";
    QMutexLocker lock(&mutex_);
    calls_ << call;
}

void FakeApplication::Activate(const QVariantMap& platformData) { record("Activate", platformData); }

void FakeApplication::Open(const QStringList& uris, const QVariantMap& platformData) {
    record("Open " + uris.join(" "), platformData);
}

void FakeApplication::ActivateAction(const QString& action, const QVariantList&, const QVariantMap& platformData) {
    record("ActivateAction " + action, platformData);
}

DesktopThread::DesktopThread() { thread_.start(); }

DesktopThread::~DesktopThread() {
    // quit then wait, so the thread has finished before its object goes away.
    thread_.quit();
    thread_.wait();
}

void DesktopThread::adopt(QObject* object) {
    object->moveToThread(&thread_);
    // Objects moved here are deleted once the thread finishes.
    QObject::connect(&thread_, &QThread::finished, object, &QObject::deleteLater);
}

}  // namespace velorin::testing
