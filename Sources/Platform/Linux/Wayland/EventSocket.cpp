/*
 * Keeps a QLocalSocket to a path open, reopening it retrySeconds after it is lost. open creates
 * the socket, wires its signals to the handlers and connects. close, reached on disconnect, on
 * error or through drop, tears the socket down, arms the retry and tells lost. A non-null socket_
 * is what counts as open.
 */
#include "Platform/Linux/Wayland/EventSocket.h"

#include <QLocalSocket>

namespace velorin::linux_platform {

EventSocket::EventSocket(std::string path, Handlers handlers) : path_(std::move(path)), handlers_(std::move(handlers)) {
    open();
}

EventSocket::~EventSocket() {
    if (!socket_) return;
    // Disconnecting first keeps the signals abort emits from reaching handlers during destruction.
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    socket_->abort();
}

void EventSocket::open() {
    // An open while a socket exists does nothing, so two retries can't make two sockets.
    if (path_.empty() || socket_) return;
    socket_ = std::make_unique<QLocalSocket>();
    QLocalSocket* socket = socket_.get();
    // Queued, as the others: a connection can be made, or fail, inside
    // connectToServer, before the owner is ready to hear of it.
    QObject::connect(
        socket, &QLocalSocket::connected, socket,
        [this] {
            if (handlers_.connected) handlers_.connected();
        },
        Qt::QueuedConnection);
    // A default connection, direct here, so the bytes are handed on as soon as they are read.
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        const QByteArray bytes = socket->readAll();
        if (handlers_.received)
            handlers_.received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    QObject::connect(
        socket, &QLocalSocket::disconnected, socket, [this] { close(); }, Qt::QueuedConnection);
    QObject::connect(
        socket, &QLocalSocket::errorOccurred, socket, [this] { close(); }, Qt::QueuedConnection);
    socket->connectToServer(QString::fromStdString(path_));
}

void EventSocket::write(std::string_view bytes) {
    if (socket_) socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void EventSocket::drop() { close(); }

void EventSocket::close() {
    if (!socket_) return;
    // The socket may be the sender of the signal being handled.
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    socket_->abort();
    // deleteLater, not delete: the socket may still be emitting the signal that led here.
    socket_.release()->deleteLater();
    // Each close restarts the retry; open then runs after retrySeconds, one second.
    retry_.start(retrySeconds, [this] { open(); });
    if (handlers_.lost) handlers_.lost();
}

}  // namespace velorin::linux_platform
