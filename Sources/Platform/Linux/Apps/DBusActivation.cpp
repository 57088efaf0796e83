/*
 * Checks whether a desktop id can serve as a well-known bus name, maps it to its object path, and
 * sends org.freedesktop.Application Activate or Open calls over a Qt D-Bus connection. Both
 * factories build the same QtApplicationBus: one on the shared session bus, the other on a private
 * connection opened under a fresh unique name, which the destructor closes again. Replies arrive
 * through watchers whose parent is a context object owned by the bus, so destroying the bus
 * deletes them and their answers never run.
 */
#include "Platform/Linux/Apps/DBusActivation.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QUuid>
#include <QVariantMap>

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {

// Example: "org.gnome.Nautilus" has three elements and is returned as it is; "org..x", "1app.x",
// "app" and "a.b." are all refused.
std::optional<std::string> applicationBusName(const std::string& id) {
    // Two or more elements of [A-Za-z0-9_-], none empty or starting with a
    // digit, at most 255 characters.
    if (id.empty() || id.size() > 255) return std::nullopt;
    int elements = 1;
    bool atStart = true;
    for (const char c : id) {
        if (c == '.') {
            if (atStart) return std::nullopt;
            ++elements;
            atStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        const bool digit = c >= '0' && c <= '9';
        // A digit passes only after an element's first character, so "org.x2" is accepted and
        // "org.2x" is not.
        if (!letter && !(digit && !atStart)) return std::nullopt;
        atStart = false;
    }
    // This catches a trailing dot ("a.b.") and names with a single element ("firefox").
    if (atStart || elements < 2) return std::nullopt;
    return id;
}

// Example: "org.gnome.Text-Editor" becomes "/org/gnome/Text_Editor". Other characters are kept as
// they are, so the input is expected to have passed applicationBusName.
std::string applicationObjectPath(const std::string& busName) {
    std::string path = "/" + busName;
    for (char& c : path) {
        if (c == '.')
            c = '/';
        else if (c == '-')
            c = '_';
    }
    return path;
}

namespace {

class QtApplicationBus : public ApplicationBus {
public:
    QtApplicationBus(QDBusConnection bus, QString ownName) : bus_(std::move(bus)), ownName_(std::move(ownName)) {}
    ~QtApplicationBus() override {
        context_.reset();  // the calls under way are dropped with their watchers
        // Only a private connection has an own name; the session bus, built with an empty name, is
        // not disconnected here.
        if (!ownName_.isEmpty()) QDBusConnection::disconnectFromBus(ownName_);
    }

    void activate(const std::string& busName, const std::vector<std::string>& uris, const std::string& startupId,
                  std::function<void(bool)> answered) override {
        const QString name = QString::fromStdString(busName);
        const QString path = QString::fromStdString(applicationObjectPath(busName));
        // Open takes the URI list before the platform-data dictionary, and Activate takes the
        // dictionary alone, which is why the arguments are appended in the order below.
        QDBusMessage call = QDBusMessage::createMethodCall(name, path, "org.freedesktop.Application",
                                                           uris.empty() ? "Activate" : "Open");
        QVariantMap platformData;
        if (!startupId.empty()) {
            platformData["desktop-startup-id"] = QString::fromStdString(startupId);
            platformData["activation-token"] = QString::fromStdString(startupId);
        }
        if (!uris.empty()) {
            QStringList list;
            for (const auto& uri : uris) list << QString::fromStdString(uri);
            call << list;
        }
        call << platformData;
        if (!bus_.isConnected()) {
            qCDebug(logApps) << "D-Bus activation of" << name << "- no session bus";
            // No bus: the answer is known, and comes on a later turn all the same.
            QMetaObject::invokeMethod(
                context_.get(), [answered] { answered(false); }, Qt::QueuedConnection);
            return;
        }
        // The watcher is a child of context_, so it is deleted together with the bus if no reply
        // has come by then.
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), context_.get());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context_.get(),
                         [answered, name](QDBusPendingCallWatcher* w) {
                             const bool ok = !w->isError();
                             if (!ok) {
                                 qCDebug(logApps) << "D-Bus activation of" << name << "failed:" << w->error().name()
                                                  << w->error().message();
                             }
                             // deleteLater rather than delete, because the watcher is still
                             // emitting finished at this point.
                             w->deleteLater();
                             answered(ok);
                         });
    }

private:
    QDBusConnection bus_;
    QString ownName_;
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace

std::unique_ptr<ApplicationBus> sessionApplicationBus() {
    return std::make_unique<QtApplicationBus>(QDBusConnection::sessionBus(), QString());
}

std::unique_ptr<ApplicationBus> applicationBusAt(const std::string& address) {
    const QString name = "velorin-apps-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return std::make_unique<QtApplicationBus>(QDBusConnection::connectToBus(QString::fromStdString(address), name),
                                              name);
}

}  // namespace velorin::linux_platform
