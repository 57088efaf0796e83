/*
 * Drives Hyprland through its two sockets on the Qt event loop. An EventSocket on .socket2.sock
 * starts a fresh generation on each connection and refreshes. A refresh asks j/clients and then
 * j/activewindow, then passes both answers to update. Events that changesWindows accepts trigger
 * further refreshes, merged through refreshing_ and refreshAgain_. ask sends each request on its
 * own QLocalSocket parented to asking_, counted in onTheirWay_ and bounded by a timeout work item,
 * while call waits for its answer. Placement sends three dispatchers in turn through ask;
 * activating and minimizing use the waiting dispatch.
 */
#include "Platform/Linux/Wayland/Hyprland/HyprlandWindowSystem.h"

#include <cmath>

#include <QLocalSocket>

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {
namespace {

// How long the compositor gets to answer: a request waited for holds the
// event loop up to this; one answered on the loop is given up after it.
constexpr int replyMs = 1000;
// The same bound in seconds, for work_.after.
constexpr double replySeconds = replyMs / 1000.0;
// 16 << 20 is 16,777,216 bytes; a longer reply is treated as a failure.
constexpr qint64 largestReply = 16 << 20;

// Logs at most the first 400 characters of an answer.
QString shown(const std::optional<std::string>& answer) {
    return answer ? QString::fromStdString(answer->substr(0, 400)) : QString("nothing");
}

// Rounds to the nearest integer, halves away from zero: 12.5 gives "13", -0.5 gives "-1".
std::string whole(double v) { return std::to_string(std::lround(v)); }

}  // namespace

HyprlandWindowSystem::HyprlandWindowSystem(std::string socketFolder)
    : folder_(std::move(socketFolder)), asking_(std::make_unique<QObject>()) {
    EventSocket::Handlers handlers;
    // Each connection resets the reader and the refresh flags and makes a new generation_.
    // Callbacks of earlier rounds hold the old one weakly, see it expired, and do nothing.
    handlers.connected = [this] {
        reader_ = hyprland::EventReader();
        refreshing_ = refreshAgain_ = false;
        generation_ = std::make_shared<int>(0);
        refresh();
    };
    handlers.received = [this](std::string_view bytes) { readEvents(bytes); };
    handlers.lost = [this] {
        // With generation_ gone, refresh returns at once until the next connection.
        generation_.reset();
        forget();
    };
    events_ = std::make_unique<EventSocket>(folder_.empty() ? std::string() : folder_ + "/.socket2.sock",
                                            std::move(handlers));
}

HyprlandWindowSystem::~HyprlandWindowSystem() {
    // Requests on their way are answered to no one.
    for (QObject* socket : asking_->children()) QObject::disconnect(socket, nullptr, nullptr, nullptr);
    asking_.reset();
}

void HyprlandWindowSystem::readEvents(std::string_view bytes) {
    reader_.add(bytes);
    bool changed = false;
    while (auto event = reader_.next()) changed = changed || hyprland::changesWindows(*event);
    if (reader_.broken()) {
        qCDebug(logHyprland) << "an event line too long to be Hyprland's; connecting again";
        // The broken reader is replaced by the next connected handler.
        return events_->drop();
    }
    if (changed) refresh();
}

void HyprlandWindowSystem::ask(const std::string& request, std::function<void(std::optional<std::string>)> done) {
    auto* socket = new QLocalSocket(asking_.get());
    auto answer = std::make_shared<QByteArray>();
    auto finished = std::make_shared<bool>(false);
    // finish holds the timeout's handle and the timeout item holds finish; a weak pointer here
    // keeps them from owning each other.
    auto timeout = std::make_shared<std::weak_ptr<WorkItem>>();  // weak: the timeout holds `finish`
    ++onTheirWay_;
    auto finish = [this, socket, answer, finished, timeout, done](bool ok) {
        // Overflow, disconnect, error and timeout may all fire. Only the first counts, so done
        // runs once and onTheirWay_ is lowered once.
        if (*finished) return;
        *finished = true;
        --onTheirWay_;
        if (auto item = timeout->lock()) item->cancel();
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();  // the compositor sees at once that no one waits
        // deleteLater, because finish can run inside one of this socket's own signal handlers.
        socket->deleteLater();
        done(ok ? std::optional(answer->toStdString()) : std::nullopt);
    };
    QObject::connect(socket, &QLocalSocket::connected, socket,
                     [socket, request] { socket->write(QByteArray::fromStdString(request)); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, answer, finish] {
        answer->append(socket->readAll());
        if (answer->size() > largestReply) finish(false);
    });
    // The compositor closes the connection once it has answered.
    QObject::connect(
        socket, &QLocalSocket::disconnected, socket,
        [socket, answer, finish] {
            answer->append(socket->readAll());
            finish(answer->size() <= largestReply);
        },
        Qt::QueuedConnection);
    QObject::connect(
        socket, &QLocalSocket::errorOccurred, socket,
        [socket, finish](QLocalSocket::LocalSocketError e) {
            // PeerClosedError is the normal end after an answer, and the disconnected handler
            // deals with it.
            if (e != QLocalSocket::PeerClosedError) finish(false);
        },
        Qt::QueuedConnection);
    *timeout = work_.after(replySeconds, [finish] { finish(false); });
    // The connection is started last, after every handler is in place.
    socket->connectToServer(QString::fromStdString(folder_ + "/.socket.sock"));
}

void HyprlandWindowSystem::refresh() {
    if (!generation_) return;
    // A refresh asked for while one is running only sets refreshAgain_, and one more round follows
    // when the current one ends. For example, five events during a round lead to one extra round,
    // not five.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    std::weak_ptr<int> generation = generation_;
    auto again = [this, generation] {
        // A stale round must not clear refreshing_, which now belongs to the new connection's
        // rounds.
        if (generation.expired()) return;
        refreshing_ = false;
        if (refreshAgain_) {
            refreshAgain_ = false;
            refresh();
        }
    };
    ask("j/clients", [this, generation, again](std::optional<std::string> clients) {
        if (generation.expired()) return;
        // A failed request or a reply that is not a client list is logged, and the round ends
        // without an update.
        const auto windows = clients ? hyprland::parseClients(*clients) : std::nullopt;
        if (!windows) {
            qCDebug(logHyprland) << "j/clients answered:" << shown(clients);
            return again();
        }
        ask("j/activewindow", [this, generation, again, windows](std::optional<std::string> active) {
            if (generation.expired()) return;
            // An answer that is not one changes nothing.
            if (const auto key = active ? hyprland::parseActiveWindow(*active) : std::nullopt) {
                update(*windows, *key);
            } else {
                qCDebug(logHyprland) << "j/activewindow answered:" << shown(active);
            }
            again();
        });
    });
}

// Waits up to replyMs for each of connecting, writing and every read, so the total can run past
// replyMs. The answer is whole only once the compositor closes the connection.
std::optional<std::string> HyprlandWindowSystem::call(const std::string& request) {
    if (folder_.empty()) return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(folder_ + "/.socket.sock"));
    if (!socket.waitForConnected(replyMs)) return std::nullopt;
    socket.write(QByteArray::fromStdString(request));
    if (!socket.waitForBytesWritten(replyMs)) return std::nullopt;
    QByteArray answer;
    // Stops when the compositor disconnects or when no data arrives within replyMs.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(replyMs)) {
        answer.append(socket.readAll());
        if (answer.size() > largestReply) return std::nullopt;
    }
    answer.append(socket.readAll());
    // A reply that never ended is not whole.
    if (socket.state() == QLocalSocket::ConnectedState) return std::nullopt;
    return answer.toStdString();
}

bool HyprlandWindowSystem::dispatch(const std::string& arguments) {
    const auto answer = call("dispatch " + arguments);
    // Only an exact "ok" counts as done.
    return answer && *answer == "ok";
}

std::optional<Rect> HyprlandWindowSystem::readFrame(const CompositorWindow& window) {
    const auto answer = call("j/clients");
    const auto windows = answer ? hyprland::parseClients(*answer) : std::nullopt;
    if (!windows) return std::nullopt;
    for (const auto& w : *windows) {
        // A window missing from the list (closed or not mapped) gives no frame, and a listed
        // window may have none either.
        if (w.key == window.key) return w.frame;
    }
    return std::nullopt;
}

void HyprlandWindowSystem::readFrameLater(const CompositorWindow& window,
                                          std::function<void(std::optional<Rect>)> done) {
    // The key is copied, since the referenced window need not outlive the request.
    ask("j/clients", [key = window.key, done](std::optional<std::string> answer) {
        const auto windows = answer ? hyprland::parseClients(*answer) : std::nullopt;
        if (!windows) return done(std::nullopt);
        for (const auto& w : *windows) {
            if (w.key == key) return done(w.frame);
        }
        done(std::nullopt);
    });
}

// Returns true once the first step is sent; a failure shows up later through refused(serial).
// Example: origin (100.4, 50.6) and size 800×600 give "resizewindowpixel exact 800
// 600,address:0x…" and then "movewindowpixel exact 100 51,address:0x…".
bool HyprlandWindowSystem::placeWindow(const Placement& p) {
    if (folder_.empty()) return false;
    const std::string target = hyprland::windowArgument(p.key);
    const Rect& f = p.frame;
    // The steps are shared by every step's callback, and `next` indexes the one to send.
    dispatchInTurn(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{
                       "setfloating " + target,
                       "resizewindowpixel exact " + whole(f.size.width) + " " + whole(f.size.height) + "," + target,
                       "movewindowpixel exact " + whole(f.origin.x) + " " + whole(f.origin.y) + "," + target,
                   }),
                   0, p.serial);
    return true;
}

void HyprlandWindowSystem::dispatchInTurn(std::shared_ptr<const std::vector<std::string>> steps, std::size_t next,
                                          std::uint64_t serial) {
    const std::string request = "dispatch " + (*steps)[next];
    ask(request, [this, request, steps, next, serial](std::optional<std::string> answer) {
        if (!answer || *answer != "ok") {
            qCDebug(logHyprland) << "placement" << serial << ":" << QString::fromStdString(request) << "answered"
                                 << shown(answer);
            return refused(serial);
        }
        // A newer placement of the window, or a compositor gone, ends this one.
        if (next + 1 < steps->size() && placing(serial)) dispatchInTurn(steps, next + 1, serial);
    });
}

bool HyprlandWindowSystem::activateWindow(const CompositorWindow& window) {
    return dispatch("focuswindow " + hyprland::windowArgument(window.key));
}

bool HyprlandWindowSystem::minimizeWindow(const CompositorWindow& window) {
    return dispatch("movetoworkspacesilent special:minimized," + hyprland::windowArgument(window.key));
}

}  // namespace velorin::linux_platform
