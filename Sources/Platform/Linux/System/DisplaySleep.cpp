/*
 * Implements the ways of putting displays to sleep that makeSystemControls chooses among. Each way
 * sits behind DisplaySleep::sleep, which returns nullopt on success or a description of what
 * failed. The ways are a fixed failure, a D-Bus property on Mutter, a launched program, a
 * compositor command given as a function, and DPMS over an X connection of its own. Only the
 * program way uses the late-failure callback. Every other way succeeds or fails before sleep
 * returns.
 */
#include <QDBusMessage>
#include <QDBusVariant>

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "Platform/Linux/System/DesktopSystemControls.h"

namespace velorin::linux_platform {
namespace {

class NoSleep : public DisplaySleep {
public:
    explicit NoSleep(std::string what) : what_(std::move(what)) {}
    // The failure is known up front, so failedLater is never needed.
    std::optional<std::string> sleep(LateFailure) override { return what_; }

private:
    std::string what_;
};

constexpr const char* mutterService = "org.gnome.Mutter.DisplayConfig";

class MutterSleep : public DisplaySleep {
public:
    explicit MutterSleep(QDBusConnection bus) : bus_(std::move(bus)) {}

    std::optional<std::string> sleep(LateFailure) override {
        // PowerSaveMode: 0 on, 1 standby, 2 suspend, 3 off.
        QDBusMessage set = QDBusMessage::createMethodCall(mutterService, "/org/gnome/Mutter/DisplayConfig",
                                                          "org.freedesktop.DBus.Properties", "Set");
        // Properties.Set takes the interface name, the property name and the value as a D-Bus
        // variant. QDBusVariant makes the int go out as 'v' rather than as a bare 'i'.
        set << QString(mutterService) << QString("PowerSaveMode") << QVariant::fromValue(QDBusVariant(int(3)));
        const QDBusMessage reply = bus_.call(set, QDBus::Block, DesktopSystemControls::callTimeoutMs);
        // Any other reply, whether an error or a timeout that Qt reports as one, fails with the
        // service name and D-Bus's error text in parentheses.
        if (reply.type() == QDBusMessage::ReplyMessage) return std::nullopt;
        return std::string(mutterService) + " (" + reply.errorMessage().toStdString() + ")";
    }

private:
    QDBusConnection bus_;
};

class ProgramSleep : public DisplaySleep {
public:
    ProgramSleep(Processes& processes, std::string program, std::vector<std::string> arguments)
        : processes_(processes), program_(std::move(program)), arguments_(std::move(arguments)) {}
    std::optional<std::string> sleep(LateFailure failedLater) override {
        return runProgram(processes_, program_, arguments_, std::move(failedLater));
    }

private:
    // This is a reference, so the Processes passed to programDisplaySleep must outlive this
    // object.
    Processes& processes_;
    std::string program_;
    std::vector<std::string> arguments_;
};

class CompositorSleep : public DisplaySleep {
public:
    CompositorSleep(std::function<bool()> run, std::string what) : run_(std::move(run)), what_(std::move(what)) {}
    std::optional<std::string> sleep(LateFailure) override {
        // An empty function fails like a refused command instead of throwing
        // std::bad_function_call.
        if (run_ && run_()) return std::nullopt;
        return what_;
    }

private:
    std::function<bool()> run_;
    std::string what_;
};

// DPMS over a connection of our own, made for each use: the command is rare,
// and a connection kept open would break with the server.
class X11Sleep : public DisplaySleep {
public:
    explicit X11Sleep(std::string display) : display_(std::move(display)) {}

    std::optional<std::string> sleep(LateFailure) override {
        const std::string what = "the X server's DPMS extension";
        // A null display name makes xcb use $DISPLAY.
        xcb_connection_t* c = xcb_connect(display_.empty() ? nullptr : display_.c_str(), nullptr);
        // xcb_connect returns a connection in an error state rather than null on failure, and that
        // connection must still be disconnected to be freed.
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return what + " (no X server)";
        }
        std::optional<std::string> failure;
        // Waits for the server's reply. A null reply, from a missing extension or a lost
        // connection, counts as not available.
        xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr);
        if (!capable || !capable->capable) {
            failure = what + " (not available)";
        } else {
            // Forcing a level needs DPMS on; it stays on, as the desktop's own idle sleep wants it.
            xcb_generic_error_t* error = xcb_request_check(c, xcb_dpms_enable_checked(c));
            // The force request is sent only after enable succeeded. Each checked request waits
            // for the server's answer, so a refusal shows up here and not later.
            if (!error) error = xcb_request_check(c, xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF));
            if (error) failure = what + " (refused)";
            // The reply and the error are malloc'd by xcb; freeing a null error does nothing.
            free(error);
        }
        free(capable);
        xcb_disconnect(c);
        return failure;
    }

private:
    std::string display_;
};

}  // namespace

std::unique_ptr<DisplaySleep> noDisplaySleep(std::string what) { return std::make_unique<NoSleep>(std::move(what)); }

std::unique_ptr<DisplaySleep> mutterDisplaySleep(QDBusConnection sessionBus) {
    return std::make_unique<MutterSleep>(std::move(sessionBus));
}

std::unique_ptr<DisplaySleep> programDisplaySleep(Processes& processes, std::string program,
                                                  std::vector<std::string> arguments) {
    return std::make_unique<ProgramSleep>(processes, std::move(program), std::move(arguments));
}

std::unique_ptr<DisplaySleep> compositorDisplaySleep(std::function<bool()> run, std::string what) {
    return std::make_unique<CompositorSleep>(std::move(run), std::move(what));
}

std::unique_ptr<DisplaySleep> x11DisplaySleep(std::string display) {
    return std::make_unique<X11Sleep>(std::move(display));
}

}  // namespace velorin::linux_platform
