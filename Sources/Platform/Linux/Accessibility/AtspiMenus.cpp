/*
 * Shows other apps' AT-SPI menus through the Accessibility interface's element handles. A handle
 * packs a kind above bit 40 and an index into a table of (bus name, path) objects, and that table
 * only grows. menuBar() finds the app whose bus connection has the given pid, then searches its
 * windows for a menu bar. attribute() and perform() turn AX attribute and action names into D-Bus
 * calls on the accessibility bus. Shared state sits behind one mutex, but the blocking calls to
 * other apps run outside it. A service whose call lapsed is not asked again until menuBar() looks
 * up that app again.
 */
#include "Platform/Linux/Accessibility/AtspiMenus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "Platform/Linux/Accessibility/MenuKeyBinding.h"

namespace velorin::linux_platform {
namespace {

// Handles: a kind above bit 40, an index into the table of objects below it.
// Kinds 1 and 2 are the window adapter's (applications and windows).
constexpr std::uint64_t kindShift = 40;
constexpr std::uint64_t itemKind = 3;        // a menu item or a menu-bar item
constexpr std::uint64_t menuKind = 4;        // the menu an item opens
constexpr std::uint64_t barKind = 5;         // a menu bar
constexpr std::uint64_t systemMenuKind = 6;  // the stand-in for the system menu
constexpr std::uint64_t payloadMask = (std::uint64_t{1} << kindShift) - 1;

// handle(itemKind, 7) is 3 shifted left by 40, ORed with 7. kindOf then gives 3 and payloadOf
// gives 7.
std::uint64_t kindOf(AXElement e) { return e.id >> kindShift; }
std::uint64_t payloadOf(AXElement e) { return e.id & payloadMask; }
AXElement handle(std::uint64_t kind, std::uint64_t index) { return AXElement{(kind << kindShift) | index}; }

// AT-SPI's roles and states that matter here.
constexpr std::uint32_t roleMenu = 33;
constexpr std::uint32_t roleMenuBar = 34;
constexpr std::uint32_t rolePopupMenu = 41;
constexpr std::uint32_t stateActive = 1;
constexpr std::uint32_t stateEnabled = 8;
constexpr std::uint32_t stateSensitive = 24;

const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// How far down an app's tree its menu bar is looked for, and how many objects
// are asked at most: it sits near the top of a window.
constexpr int menuBarDepth = 5;
constexpr int menuBarBudget = 400;

// An AT-SPI object is named by its bus name and object path. The ordering lets a Ref serve as the
// key of the index map.
struct Ref {
    QString service;
    QString path;
    bool operator<(const Ref& other) const { return std::tie(service, path) < std::tie(other.service, other.path); }
};

// Decodes an array of (bus name, object path) structures. A value that is not a marshalled
// argument gives no refs.
std::vector<Ref> refList(const QVariant& value) {
    std::vector<Ref> refs;
    if (!value.canConvert<QDBusArgument>()) return refs;
    const auto argument = qvariant_cast<QDBusArgument>(value);
    argument.beginArray();
    while (!argument.atEnd()) {
        Ref ref;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> ref.service >> path;
        argument.endStructure();
        ref.path = path.path();
        refs.push_back(std::move(ref));
    }
    argument.endArray();
    return refs;
}

// Accepts the state set either as a marshalled array or as an already-demarshalled list of
// numbers.
std::vector<std::uint32_t> uintList(const QVariant& value) {
    std::vector<std::uint32_t> out;
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(value);
        argument.beginArray();
        while (!argument.atEnd()) {
            uint n = 0;
            argument >> n;
            out.push_back(n);
        }
        argument.endArray();
        return out;
    }
    for (const QVariant& v : value.toList()) out.push_back(v.toUInt());
    return out;
}

// States are bits in 32-bit words, so stateSensitive (24) is bit 24 of word 0. A state past the
// last word reads as not set.
bool hasState(const std::vector<std::uint32_t>& words, std::uint32_t state) {
    const std::size_t word = state / 32;
    return word < words.size() && (words[word] >> (state % 32)) & 1;
}

}  // namespace

struct AtspiMenus::Impl {
    Timeouts timeouts;
    std::mutex mutex;
    std::optional<QDBusConnection> bus;  // the accessibility bus, once reached
    bool switched = false;
    std::vector<Ref> objects;  // index → object
    std::map<Ref, std::uint64_t> indexes;
    // This set is emptied for an app's service each time menuBar() runs for that app.
    std::set<QString> hung;  // services that let a call lapse since their menu bar was last looked for
    // Stores each item's key read by its index. A stored nullopt means the item was read and had
    // no binding.
    std::map<std::uint64_t, std::optional<MenuKeyEquivalent>> keys;  // the last read of each item

    // Calls made on the application's main thread wait mainThreadMs. Calls on any other thread, or
    // with no application instance, wait workerMs.
    int timeout() const {
        const auto* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread() ? timeouts.mainThreadMs : timeouts.workerMs;
    }

    // An object already in the table keeps its index, so reading the same object twice gives equal
    // handles.
    std::uint64_t indexOf(const Ref& ref) {
        std::lock_guard lock(mutex);
        auto [it, added] = indexes.emplace(ref, objects.size());
        if (added) objects.push_back(ref);
        return it->second;
    }
    std::optional<Ref> refOf(AXElement element) {
        std::lock_guard lock(mutex);
        const auto index = payloadOf(element);
        // A payload that was never handed out, or one taken from another adapter's handle, is
        // beyond the table and gives none.
        if (index >= objects.size()) return std::nullopt;
        return objects[index];
    }

    // The connection is reused while it stays connected. The address comes from AT_SPI_BUS_ADDRESS
    // or else from asking the session bus. On failure the named connection is dropped, because Qt
    // would otherwise give back the same dead connection the next time this name is used.
    std::optional<QDBusConnection> connection() {
        std::lock_guard lock(mutex);
        if (bus && bus->isConnected()) return bus;
        QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        if (address.isEmpty()) {
            auto call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
            const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeout());
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
            address = reply.arguments().front().toString();
        }
        if (address.isEmpty()) return std::nullopt;
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("velorin-atspi"));
        if (!connection.isConnected()) {
            QDBusConnection::disconnectFromBus(QStringLiteral("velorin-atspi"));
            return std::nullopt;
        }
        bus = connection;
        return bus;
    }

    // One call to another app; nothing when it fails or lapses.
    std::optional<QList<QVariant>> call(const Ref& ref, const QString& interface, const QString& method,
                                        const QList<QVariant>& arguments = {}) {
        {
            std::lock_guard lock(mutex);
            // A service that already let a call lapse is answered with nothing at once, so one
            // stalled app does not cost a full timeout on every read.
            if (hung.contains(ref.service)) return std::nullopt;
        }
        auto connection = this->connection();
        if (!connection) return std::nullopt;
        auto message = QDBusMessage::createMethodCall(ref.service, ref.path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = connection->call(message, QDBus::Block, timeout());
        if (reply.type() == QDBusMessage::ReplyMessage) return reply.arguments();
        const QString error = reply.errorName();
        // Only NoReply and Timeout mark the service as hung. Other errors, such as an unknown
        // method, do not.
        if (error == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
            error == QStringLiteral("org.freedesktop.DBus.Error.Timeout")) {
            std::lock_guard lock(mutex);
            hung.insert(ref.service);
        }
        return std::nullopt;
    }

    // Properties.Get wraps its answer in a D-Bus variant, which is unwrapped here.
    std::optional<QVariant> property(const Ref& ref, const QString& interface, const QString& name) {
        auto reply = call(ref, propertiesInterface, QStringLiteral("Get"), {interface, name});
        if (!reply || reply->isEmpty()) return std::nullopt;
        return qvariant_cast<QDBusVariant>(reply->front()).variant();
    }

    std::optional<std::vector<Ref>> children(const Ref& ref) {
        auto reply = call(ref, accessibleInterface, QStringLiteral("GetChildren"));
        if (!reply || reply->isEmpty()) return std::nullopt;
        return refList(reply->front());
    }
    std::optional<std::uint32_t> role(const Ref& ref) {
        auto reply = call(ref, accessibleInterface, QStringLiteral("GetRole"));
        if (!reply || reply->isEmpty()) return std::nullopt;
        return reply->front().toUInt();
    }
    std::optional<std::vector<std::uint32_t>> states(const Ref& ref) {
        auto reply = call(ref, accessibleInterface, QStringLiteral("GetState"));
        if (!reply || reply->isEmpty()) return std::nullopt;
        return uintList(reply->front());
    }
    std::optional<std::string> name(const Ref& ref) {
        auto value = property(ref, accessibleInterface, QStringLiteral("Name"));
        if (!value) return std::nullopt;
        return value->toString().toStdString();
    }

    // The registry root's children are the apps. Each app's bus name is looked up through the
    // accessibility bus daemon's GetConnectionUnixProcessID and compared with pid. An empty path
    // stands for the root path.
    std::optional<Ref> application(std::int32_t pid) {
        auto apps = children(Ref{registryService, rootPath});
        if (!apps || !connection()) return std::nullopt;
        for (const Ref& app : *apps) {
            auto message = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID");
            message.setArguments({app.service});
            const QDBusMessage reply = connection()->call(message, QDBus::Block, timeout());
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) continue;
            if (static_cast<std::int32_t>(reply.arguments().front().toUInt()) == pid) {
                return Ref{app.service, app.path.isEmpty() ? rootPath : app.path};
            }
        }
        return std::nullopt;
    }

    // Breadth first, the active window first, never into menus or lists.
    std::optional<Ref> findMenuBar(const Ref& app) {
        std::deque<std::pair<Ref, int>> queue;
        auto windows = children(app);
        if (!windows) return std::nullopt;
        std::vector<Ref> ordered;
        for (const Ref& window : *windows) {
            auto s = states(window);
            if (!s) return std::nullopt;  // the app does not answer
            if (hasState(*s, stateActive)) {
                ordered.insert(ordered.begin(), window);
            } else {
                ordered.push_back(window);
            }
        }
        for (const Ref& window : ordered) queue.emplace_back(window, 1);
        int budget = menuBarBudget;
        while (!queue.empty() && budget-- > 0) {
            auto [ref, depth] = queue.front();
            queue.pop_front();
            auto r = role(ref);
            if (!r) return std::nullopt;
            if (*r == roleMenuBar) return ref;
            if (*r == roleMenu || *r == rolePopupMenu || depth >= menuBarDepth) continue;
            auto kids = children(ref);
            if (!kids) continue;
            for (const Ref& kid : *kids) queue.emplace_back(kid, depth + 1);
        }
        return std::nullopt;
    }

    // Tries action 0's key binding first. If that gives nothing that parses, it falls back to the
    // "keyshortcuts" entry of the object's attributes. If neither parses, the item has no key
    // equivalent.
    std::optional<MenuKeyEquivalent> readKey(const Ref& ref) {
        std::optional<MenuKeyBinding> binding;
        if (auto reply = call(ref, actionInterface, QStringLiteral("GetKeyBinding"), {0}); reply && !reply->isEmpty()) {
            binding = parseKeyBinding(reply->front().toString().toStdString());
        }
        if (!binding) {
            auto reply = call(ref, accessibleInterface, QStringLiteral("GetAttributes"));
            if (reply && !reply->isEmpty() && reply->front().canConvert<QDBusArgument>()) {
                const auto argument = qvariant_cast<QDBusArgument>(reply->front());
                argument.beginMap();
                while (!argument.atEnd()) {
                    QString key, value;
                    argument.beginMapEntry();
                    argument >> key >> value;
                    argument.endMapEntry();
                    if (key == QStringLiteral("keyshortcuts")) binding = parseKeyShortcuts(value.toStdString());
                }
                argument.endMap();
            }
        }
        if (!binding) return std::nullopt;
        return keyEquivalent(*binding);
    }
};

AtspiMenus::AtspiMenus(Timeouts timeouts) : impl_(std::make_unique<Impl>()) { impl_->timeouts = timeouts; }
AtspiMenus::~AtspiMenus() = default;

// Reads org.a11y.Status IsEnabled from the session bus's org.a11y.Bus object. Gives none when the
// call fails or lapses.
std::optional<bool> AtspiMenus::isSwitchedOn(int timeoutMs) {
    auto message = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", propertiesInterface, "Get");
    message.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled")});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toBool();
}

// Once switched is set, no further call is made. A failed read or a failed Set leaves it unset, so
// the next call tries again.
bool AtspiMenus::switchOn() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->switched) return true;
    }
    const int timeout = impl_->timeout();
    const auto on = isSwitchedOn(timeout);
    if (!on) return false;
    if (!*on) {
        // IsEnabled, not ScreenReaderEnabled: that one starts a screen reader on GNOME.
        auto message = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", propertiesInterface, "Set");
        message.setArguments(
            {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, timeout);
        if (reply.type() != QDBusMessage::ReplyMessage) return false;
    }
    std::lock_guard lock(impl_->mutex);
    impl_->switched = true;
    return true;
}

// Kinds 3 to 6 are this class's. Kinds 1 and 2 belong to the window adapter.
bool AtspiMenus::owns(AXElement element) {
    const auto kind = kindOf(element);
    return kind >= itemKind && kind <= systemMenuKind;
}

// Gives cannotComplete when the switch cannot be read or set, and noValue when there is no app or
// no menu bar. Clearing the app's hung mark first gives an app that stalled before another chance
// on each new lookup.
AttributeValue AtspiMenus::menuBar(std::int32_t pid) {
    if (!switchOn()) return AXFailure{AXError::cannotComplete};
    auto app = impl_->application(pid);
    if (!app) return AXFailure{AXError::noValue};
    {
        std::lock_guard lock(impl_->mutex);
        impl_->hung.erase(app->service);
    }
    auto bar = impl_->findMenuBar(*app);
    if (!bar) return AXFailure{AXError::noValue};
    return handle(barKind, impl_->indexOf(*bar));
}

AttributeValue AtspiMenus::attribute(AXElement element, const std::string& attribute) {
    const auto kind = kindOf(element);
    if (kind == systemMenuKind) {
        if (attribute == "AXChildren") return std::vector<AXElement>{};
        if (attribute == "AXTitle") return std::string();
        return AXFailure{AXError::noValue};
    }
    auto ref = impl_->refOf(element);
    if (!ref || !owns(element)) return AXFailure{AXError::invalidUIElement};
    const auto index = payloadOf(element);

    if (attribute == "AXChildren") {
        auto kids = impl_->children(*ref);
        if (!kids) return AXFailure{AXError::cannotComplete};
        std::vector<AXElement> out;
        if (kind == barKind) {
            out.push_back(handle(systemMenuKind, 0));
            for (const Ref& kid : *kids) out.push_back(handle(itemKind, impl_->indexOf(kid)));
        } else if (kind == menuKind) {
            for (const Ref& kid : *kids) out.push_back(handle(itemKind, impl_->indexOf(kid)));
        } else if (!kids->empty()) {
            // Qt hangs the menu an item opens below the item; GTK lists the
            // menu's items as the item's own children.
            bool menusBelow = true;
            for (const Ref& kid : *kids) {
                auto r = impl_->role(kid);
                // One child whose role cannot be read fails the whole read.
                if (!r) return AXFailure{AXError::cannotComplete};
                if (*r != rolePopupMenu) menusBelow = false;
            }
            if (menusBelow) {
                for (const Ref& kid : *kids) out.push_back(handle(menuKind, impl_->indexOf(kid)));
            } else {
                out.push_back(handle(menuKind, index));
            }
        }
        return out;
    }
    if (attribute == "AXTitle") {
        auto name = impl_->name(*ref);
        if (!name) return AXFailure{AXError::cannotComplete};
        return *name;
    }
    if (attribute == "AXRole") {
        switch (kind) {
            case barKind:
                return std::string("AXMenuBar");
            case menuKind:
                return std::string("AXMenu");
            default:
                return std::string("AXMenuItem");
        }
    }
    // AXEnabled and the key attributes are answered only for items.
    if (kind != itemKind) return AXFailure{AXError::attributeUnsupported};
    if (attribute == "AXEnabled") {
        auto s = impl_->states(*ref);
        if (!s) return AXFailure{AXError::cannotComplete};
        // An item counts as enabled when either AT-SPI's enabled state or its sensitive state is
        // set.
        return hasState(*s, stateEnabled) || hasState(*s, stateSensitive);
    }
    if (attribute == "AXMenuItemCmdChar" || attribute == "AXMenuItemCmdVirtualKey" ||
        attribute == "AXMenuItemCmdModifiers") {
        // The scanner reads the character first: it reads the binding, the
        // other two take what it found.
        std::optional<MenuKeyEquivalent> key;
        bool known = false;
        // The character always reads fresh and stores the result. The virtual key and the
        // modifiers reuse the stored read when there is one, and read and store it themselves
        // otherwise.
        if (attribute != "AXMenuItemCmdChar") {
            std::lock_guard lock(impl_->mutex);
            if (auto it = impl_->keys.find(index); it != impl_->keys.end()) {
                key = it->second;
                known = true;
            }
        }
        if (!known) {
            key = impl_->readKey(*ref);
            std::lock_guard lock(impl_->mutex);
            impl_->keys[index] = key;
        }
        // No binding means all three key attributes are missing, not failed.
        if (!key) return AXMissing{};
        if (attribute == "AXMenuItemCmdChar") {
            if (key->character) return *key->character;
            return AXMissing{};
        }
        if (attribute == "AXMenuItemCmdVirtualKey") {
            if (key->virtualKey) return static_cast<double>(*key->virtualKey);
            return AXMissing{};
        }
        return static_cast<double>(key->modifierBits);
    }
    return AXFailure{AXError::attributeUnsupported};
}

// Only AXPress on an item is run. Missing states fail the call, and so does a missing NActions. An
// NActions of 0 or less is unsupported.
AXError AtspiMenus::perform(AXElement element, const std::string& action) {
    if (kindOf(element) != itemKind) return AXError::actionUnsupported;
    if (action != "AXPress") return AXError::actionUnsupported;
    auto ref = impl_->refOf(element);
    if (!ref) return AXError::invalidUIElement;
    auto s = impl_->states(*ref);
    if (!s) return AXError::cannotComplete;
    // A disabled command is not run: the caller takes its own fall-back.
    if (!hasState(*s, stateEnabled) && !hasState(*s, stateSensitive)) return AXError::cannotComplete;
    // The first action named press, click or activate (in any case) is chosen. If none has such a
    // name, action 0 is used.
    int chosen = 0;
    if (auto count = impl_->property(*ref, actionInterface, QStringLiteral("NActions")); count) {
        if (count->toInt() <= 0) return AXError::actionUnsupported;
        for (int i = 0; i < count->toInt(); ++i) {
            auto reply = impl_->call(*ref, actionInterface, QStringLiteral("GetName"), {i});
            if (!reply || reply->isEmpty()) return AXError::cannotComplete;
            const QString name = reply->front().toString().toLower();
            if (name == "press" || name == "click" || name == "activate") {
                chosen = i;
                break;
            }
        }
    } else {
        return AXError::cannotComplete;
    }
    auto reply = impl_->call(*ref, actionInterface, QStringLiteral("DoAction"), {chosen});
    if (!reply || reply->isEmpty()) return AXError::cannotComplete;
    // DoAction's boolean answer decides between success and cannotComplete.
    return reply->front().toBool() ? AXError::success : AXError::cannotComplete;
}

}  // namespace velorin::linux_platform
