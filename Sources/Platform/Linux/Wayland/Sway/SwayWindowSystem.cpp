/*
 * Drives Sway over three connections. The `EventSocket` subscribes to window and shutdown events
 * and asks for the tree on that same connection, passing trees and focus changes to `update` and
 * `updateActive`. `requests_` is a blocking connection used by `runCommand` and `readFrame`, and
 * each wait on it lasts up to `replyMs`. `later_` serves `send`: requests wait in `queued_`, go
 * out one at a time, and get their answers in order, with `replyTimeout_` bounding each one. If
 * one answer on `later_` is lost or garbled, `dropLater` fails every queued request.
 */
#include "Platform/Linux/Wayland/Sway/SwayWindowSystem.h"

#include <cmath>

#include <QLocalSocket>

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {
namespace {

// How long Sway gets to answer: a request waited for holds the event loop up
// to this; one answered on the loop is given up after it.
constexpr int replyMs = 1000;
// The same limit expressed in seconds, for `replyTimeout_`.
constexpr double replySeconds = replyMs / 1000.0;

// Keeps log lines short by showing at most the first 400 bytes.
QString shown(std::string_view payload) { return QString::fromStdString(std::string(payload.substr(0, 400))); }

std::string pixels(double v) { return std::to_string(std::lround(v)) + " px"; }

// Ends a socket that may be the sender of the signal being handled.
void discard(std::unique_ptr<QLocalSocket>& socket) {
    if (!socket) return;
    // Disconnecting first stops `abort`'s own signals from reaching our handlers. `deleteLater` is
    // used because the socket may still be emitting.
    QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
    socket->abort();
    socket.release()->deleteLater();
}

}  // namespace

SwayWindowSystem::SwayWindowSystem(std::string socketPath) : path_(std::move(socketPath)) {
    EventSocket::Handlers handlers;
    handlers.connected = [this] {
        // A fresh reader drops the bytes of the dead connection. Clearing `treePending_` matters
        // because a tree request lost with the old connection would otherwise block `requestTree`
        // for good.
        reader_ = sway::Reader();
        treePending_ = false;
        events_->write(sway::encode(sway::subscribe, R"(["window","shutdown"])"));
        requestTree();
    };
    handlers.received = [this](std::string_view bytes) { readEvents(bytes); };
    // Both request connections go with the event socket, and `dropLater` answers everything queued
    // with nothing.
    handlers.lost = [this] {
        discard(requests_);
        dropLater();
        forget();
    };
    events_ = std::make_unique<EventSocket>(path_, std::move(handlers));
}

SwayWindowSystem::~SwayWindowSystem() {
    // The event socket goes first, so its handlers stop calling into this object. `queued_` is
    // cleared without calling any `done`.
    events_.reset();
    discard(requests_);
    // What is still on its way is answered to no one.
    discard(later_);
    queued_.clear();
}

void SwayWindowSystem::requestTree() {
    // Only one GET_TREE is outstanding on the event socket at a time; events that arrive before
    // its reply ask for nothing more.
    if (!events_ || !events_->isOpen() || treePending_) return;
    treePending_ = true;
    events_->write(sway::encode(sway::getTree, ""));
}

void SwayWindowSystem::readEvents(std::string_view bytes) {
    reader_.add(bytes);
    while (auto message = reader_.next()) {
        handle(*message);
        // If `handle` dropped the socket, the rest of the buffer belonged to that connection and
        // is not read.
        if (!events_->isOpen()) return;
    }
    // Checked after the loop, so whole messages that came before the garbage have still been
    // handled.
    if (reader_.broken()) {
        qCDebug(logSway) << "the event socket spoke something other than Sway's IPC; connecting again";
        events_->drop();
    }
}

void SwayWindowSystem::handle(const sway::Message& message) {
    switch (message.type) {
        case sway::subscribe:
            // Without its events nothing would stay true: start again later.
            if (!sway::commandsSucceeded("[" + message.payload + "]")) {
                qCDebug(logSway) << "the subscription was refused:" << shown(message.payload);
                events_->drop();
            }
            return;
        case sway::getTree:
            // Cleared even for a reply that fails to parse, so later events can ask again.
            treePending_ = false;
            if (auto tree = sway::parseTree(message.payload)) {
                update(std::move(tree->windows), tree->focused);
            } else {
                qCDebug(logSway) << "a tree that is not one:" << shown(message.payload);
            }
            return;
        case sway::windowEvent: {
            const auto event = sway::parseWindowEvent(message.payload);
            if (!event) return;
            if (event->change == "focus") updateActive(event->key);
            // These changes do not trigger a new tree, so a new title is only learnt from the next
            // tree some other event brings.
            if (event->change == "title" || event->change == "mark" || event->change == "urgent") return;
            // The tree says what the event did to every window (a focus
            // moves the last one's state too).
            requestTree();
            return;
        }
        case sway::shutdownEvent:
            events_->drop();
            return;
        default:
            return;
    }
}

std::optional<sway::Message> SwayWindowSystem::request(std::uint32_t type, const std::string& payload) {
    if (path_.empty()) return std::nullopt;
    if (!requests_ || requests_->state() != QLocalSocket::ConnectedState) {
        discard(requests_);
        requests_ = std::make_unique<QLocalSocket>();
        requests_->connectToServer(QString::fromStdString(path_));
        if (!requests_->waitForConnected(replyMs)) {
            discard(requests_);
            return std::nullopt;
        }
    }
    requests_->write(QByteArray::fromStdString(sway::encode(type, payload)));
    if (!requests_->waitForBytesWritten(replyMs)) {
        discard(requests_);
        return std::nullopt;
    }
    sway::Reader reader;
    // Replies of any other type are skipped. Each wait lasts up to `replyMs`, so bytes that
    // trickle in can stretch the total time well beyond one second.
    while (true) {
        if (auto reply = reader.next()) {
            if (reply->type == type) return reply;
            continue;
        }
        if (reader.broken() || !requests_->waitForReadyRead(replyMs)) break;
        const QByteArray bytes = requests_->readAll();
        reader.add(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    // Any failure throws the connection away, because its stream may be out of step; the next
    // request connects afresh.
    discard(requests_);
    return std::nullopt;
}

bool SwayWindowSystem::send(std::uint32_t type, const std::string& payload, Replied done) {
    if (path_.empty()) return false;
    // The request is queued even if it cannot go out yet. True only says that it was accepted.
    queued_.push_back(Queued{type, payload, std::move(done)});
    sendNext();
    return true;
}

void SwayWindowSystem::sendNext() {
    // Only one request is on the wire at a time, because replies are matched only by type against
    // the front of the queue.
    if (awaiting_ || queued_.empty()) return;
    // The first call only starts connecting; the `connected` signal calls `sendNext` again.
    if (!later_) {
        later_ = std::make_unique<QLocalSocket>();
        laterReader_ = sway::Reader();
        QLocalSocket* socket = later_.get();
        // Queued calls are dropped when they come after their socket was.
        auto dropped = [this, socket] {
            // Comparing the socket stops a late queued signal from an old socket from dropping a
            // newer `later_`.
            if (later_.get() == socket) dropLater();
        };
        QObject::connect(socket, &QLocalSocket::connected, socket, [this] { sendNext(); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this] { readReplies(); });
        // Queued: the socket may be the sender of the signal being handled.
        QObject::connect(socket, &QLocalSocket::disconnected, socket, dropped, Qt::QueuedConnection);
        QObject::connect(socket, &QLocalSocket::errorOccurred, socket, dropped, Qt::QueuedConnection);
        // The same deadline also covers the connection itself.
        replyTimeout_.start(replySeconds, [this] { dropLater(); });  // a socket that never connects is dropped too
        socket->connectToServer(QString::fromStdString(path_));
        return;
    }
    // If the socket is still connecting, nothing is sent yet.
    if (later_->state() != QLocalSocket::ConnectedState) return;  // sent once connected
    awaiting_ = true;
    later_->write(QByteArray::fromStdString(sway::encode(queued_.front().type, queued_.front().payload)));
    // The timer is restarted so it bounds this request's reply.
    replyTimeout_.start(replySeconds, [this] { dropLater(); });
}

void SwayWindowSystem::readReplies() {
    if (!later_) return;
    const QByteArray bytes = later_->readAll();
    laterReader_.add(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto reply = laterReader_.next()) {
        // Replies that match nothing pending, or a different type, are dropped.
        if (!awaiting_ || queued_.empty() || reply->type != queued_.front().type) continue;
        // `done` is taken out and the queue popped before the call, so `done` can queue new
        // requests against a queue that is already consistent.
        Replied done = std::move(queued_.front().done);
        queued_.pop_front();
        awaiting_ = false;
        replyTimeout_.stop();
        done(std::move(reply));
        if (!later_) return;  // what `done` did dropped the connection
    }
    // A broken reader drops everything; otherwise the next queued request goes out.
    if (laterReader_.broken()) return dropLater();
    sendNext();
}

void SwayWindowSystem::dropLater() {
    // Sway answers in turn: once one answer is lost or garbled, none of the
    // rest can be trusted either.
    discard(later_);
    awaiting_ = false;
    replyTimeout_.stop();
    // Moving the queue out first means that `done` callbacks which send again fill a fresh queue
    // rather than the one being failed.
    std::deque<Queued> failed = std::move(queued_);
    queued_.clear();
    for (auto& q : failed) q.done(std::nullopt);
}

std::size_t SwayWindowSystem::requestsOnTheirWay() const {
    if (!later_ || queued_.empty()) return 0;
    // Gives 1 while a request awaits its answer or the socket is still connecting, and 0
    // otherwise.
    return awaiting_ || later_->state() != QLocalSocket::ConnectedState ? 1 : 0;
}

bool SwayWindowSystem::runCommand(const std::string& command) {
    const auto reply = request(sway::runCommand, command);
    // No reply at all counts as failure.
    return reply && sway::commandsSucceeded(reply->payload);
}

// Blocks for a fresh tree on each call. Gives nothing if the window is no longer in the tree or
// has no frame.
std::optional<Rect> SwayWindowSystem::readFrame(const CompositorWindow& window) {
    const auto reply = request(sway::getTree, "");
    if (!reply) return std::nullopt;
    const auto tree = sway::parseTree(reply->payload);
    if (!tree) return std::nullopt;
    for (const auto& w : tree->windows) {
        if (w.key == window.key) return w.frame;
    }
    return std::nullopt;
}

void SwayWindowSystem::readFrameLater(const CompositorWindow& window, std::function<void(std::optional<Rect>)> done) {
    // The key is copied, because the window may be gone by the time the reply arrives.
    auto read = [key = window.key, done](std::optional<sway::Message> reply) {
        const auto tree = reply ? sway::parseTree(reply->payload) : std::nullopt;
        if (!tree) return done(std::nullopt);
        for (const auto& w : tree->windows) {
            if (w.key == key) return done(w.frame);
        }
        done(std::nullopt);
    };
    // `send` refuses only when there is no socket path; `done` then hears nothing at once.
    if (!send(sway::getTree, "", read)) done(std::nullopt);
}

bool SwayWindowSystem::placeWindow(const Placement& p) {
    // Sway resizes a floating window about its centre: the corner goes in the
    // same command, after the size.
    const Rect& f = p.frame;
    // Example: key 42 with frame (10.4, 20, 800, 600) gives "[con_id=42] floating enable, resize
    // set width 800 px height 600 px, move absolute position 10 px 20 px".
    const std::string command = sway::criteria(p.key) + " floating enable, resize set width " + pixels(f.size.width) +
                                " height " + pixels(f.size.height) + ", move absolute position " + pixels(f.origin.x) +
                                " " + pixels(f.origin.y);
    // True once the command is queued. A refusal, or no answer at all, comes back later through
    // `refused(serial)`; a success reports nothing.
    return send(sway::runCommand, command, [this, serial = p.serial](std::optional<sway::Message> reply) {
        if (reply && sway::commandsSucceeded(reply->payload)) return;
        qCDebug(logSway) << "placement" << serial
                         << "answered:" << (reply ? shown(reply->payload) : QStringLiteral("nothing"));
        refused(serial);
    });
}

bool SwayWindowSystem::activateWindow(const CompositorWindow& window) {
    return runCommand(sway::criteria(window.key) + " focus");
}

bool SwayWindowSystem::minimizeWindow(const CompositorWindow& window) {
    // A window moved to the scratchpad shows up as hidden in the next tree.
    return runCommand(sway::criteria(window.key) + " move scratchpad");
}

}  // namespace velorin::linux_platform
