/*
 * Keeps one running instance per user through a local socket whose path is fixed in the
 * constructor. handOverToRunningInstance first tries to connect; when something answers within a
 * second, it sends a show request and returns true so the caller can end. Otherwise this process
 * starts listening on that path, and any later connection that sends text containing "show" emits
 * showRequested.
 */
#include "Velorin/App/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace velorin {

namespace {
// A running instance answers at once; one that doesn't within this is gone or hung.
constexpr int connectTimeoutMilliseconds = 1000;
// The listener only checks that the bytes it reads contain "show", so it does not depend on the
// newline.
const QByteArray showMessage = "show\n";
}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    // Left empty when channelFolder() finds no folder; handOverToRunningInstance checks for that
    // before any socket work.
    if (const QString folder = channelFolder(); !folder.isEmpty()) channel_ = folder + "/" + name;
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::channelFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

bool SingleInstance::handOverToRunningInstance() {
    if (channel_.isEmpty()) {
        qWarning("No private folder for the single-instance channel: a second start will run beside this one");
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(channel_);
    if (socket.waitForConnected(connectTimeoutMilliseconds)) {
        socket.write(showMessage);
        socket.waitForBytesWritten(connectTimeoutMilliseconds);
        socket.disconnectFromServer();
        return true;
    }
    listen();
    return false;
}

void SingleInstance::listen() {
    server_ = std::make_unique<QLocalServer>();
    // Only the owning user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(channel_)) {
        // A channel left behind by an instance that crashed (the folder is ours alone).
        QLocalServer::removeServer(channel_);
        server_->listen(channel_);
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // Takes every queued connection, since one newConnection signal can stand for several
        // clients.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto read = [this, socket] {
                if (socket->readAll().contains("show")) emit showRequested();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            // Bytes that arrived before readyRead was connected would not raise that signal again.
            if (socket->bytesAvailable() > 0) read();
        }
    });
}

}  // namespace velorin
