/*
 * Follows the desktop's touchpad switch through up to four sources: a GSettings schema, kcminputrc
 * watched by inotify, X input device properties and sway's IPC. These merge into one
 * TouchpadSwitch handed to a callback. DesktopTouchpadSwitch's constructor opens each source the
 * setup names and attaches a GSource or signal for each to a private GMainContext. begin reads the
 * state once, reports it, then starts a thread that iterates that context. Every source's callback
 * ends in reread, which rebuilds the whole state and reports it only when it differs from the last
 * one. followTouchpadSwitch returns a watch only if some source could actually be opened.
 */
#include "MultitouchSupport/TouchpadSwitchWatch.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fcntl.h>
#include <libevdev/libevdev.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MultitouchSupport/EvdevBackend.h"
#include "MultitouchSupport/TouchpadSwitchSway.h"
#include "MultitouchSupport/TouchpadSwitchXInput.h"
#include "Support/UniqueFd.h"

namespace velorin::multitouch {

namespace {

constexpr const char* kcminputrc = "kcminputrc";

// Far beyond any real kcminputrc; a bigger file is not one, and switches nothing off.
constexpr std::streamsize kcminputrcLimit = 1 << 20;

// Reads up to one byte past the limit, so a file bigger than the limit shows as a count above it
// and yields empty text, as a missing file does. For example, a file of 1048577 bytes or more
// fills the buffer and is refused.
std::string readKcminputrc(const std::string& folder) {
    std::ifstream file(folder + "/" + kcminputrc, std::ios::binary);
    if (!file) return {};
    std::string text(static_cast<std::size_t>(kcminputrcLimit) + 1, '\0');
    file.read(text.data(), kcminputrcLimit + 1);
    if (file.gcount() > kcminputrcLimit) return {};
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// The key's presence is checked before fetching it, since fetching an unknown key aborts.
bool hasKeyOfType(GSettingsSchema* schema, const char* name, const GVariantType* type) {
    if (!g_settings_schema_has_key(schema, name)) return false;
    GSettingsSchemaKey* key = g_settings_schema_get_key(schema, name);
    const bool typed = g_variant_type_equal(g_settings_schema_key_get_value_type(key), type);
    g_settings_schema_key_unref(key);
    return typed;
}

// The touchpad settings of `schemaId`, when that schema is installed with a fixed path and
// a "send-events" string (an enum reads as its nick) or a "tap-to-click" boolean, as
// `sendEvents` and `tap` tell: GLib aborts on a schema or key it does not know, so everything
// is looked up first.
GSettings* openSettings(const std::string& schemaFolder, const std::string& schemaId, bool& sendEvents, bool& tap) {
    // The default source is not owned by the caller, so it gets a reference to balance the unref
    // after lookup, matching a source made from a folder. A folder that fails to load leaves
    // source null, and the error is discarded.
    GSettingsSchemaSource* source = nullptr;
    if (schemaFolder.empty()) {
        source = g_settings_schema_source_get_default();
        if (source) g_settings_schema_source_ref(source);
    } else {
        GError* error = nullptr;
        source = g_settings_schema_source_new_from_directory(schemaFolder.c_str(), nullptr, TRUE, &error);
        if (error) g_error_free(error);
    }
    if (!source) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId.c_str(), TRUE);
    g_settings_schema_source_unref(source);
    if (!schema) return nullptr;
    GSettings* settings = nullptr;
    sendEvents = hasKeyOfType(schema, sendEventsKey, G_VARIANT_TYPE_STRING);
    tap = hasKeyOfType(schema, tapToClickKey, G_VARIANT_TYPE_BOOLEAN);
    // A schema without a fixed path would need a path passed to g_settings_new_full, so such a
    // schema gives no settings, and neither does one lacking both keys.
    if (g_settings_schema_get_path(schema) && (sendEvents || tap)) {
        settings = g_settings_new_full(schema, nullptr, nullptr);
    }
    g_settings_schema_unref(schema);
    return settings;
}

class DesktopTouchpadSwitch final : public TouchpadSwitchWatch {
public:
    // With context_ pushed as this thread's default while the settings are made, their "changed"
    // signals are dispatched in context_. Only the watch's own thread iterates that context, so
    // every handler below runs on that thread.
    DesktopTouchpadSwitch(TouchpadSwitchSetup setup, std::function<void(const TouchpadSwitch&)> changed)
        : setup_(std::move(setup)), changed_(std::move(changed)), context_(g_main_context_new()) {
        // Made with our context as the thread's default, the settings emit "changed" in it.
        g_main_context_push_thread_default(context_);
        if (setup_.sources.schema) {
            settings_ = openSettings(setup_.schemaFolder, *setup_.sources.schema, sendEvents_, tap_);
        }
        if (settings_) {
            for (const char* key : {sendEventsKey, tapToClickKey}) {
                const std::string signal = std::string("changed::") + key;
                g_signal_connect(settings_, signal.c_str(), G_CALLBACK(&DesktopTouchpadSwitch::settingChanged), this);
            }
        }
        g_main_context_pop_thread_default(context_);

        // Without an identify function, device nodes are mapped to identities through
        // identityAtNode under inputFolder.
        if (setup_.sources.xinput && !setup_.display.empty()) xinput_ = XInputDevices::connect(setup_.display);
        if (xinput_) {
            if (!setup_.identify) {
                setup_.identify = [folder = setup_.inputFolder](const std::string& node) {
                    return identityAtNode(folder, node);
                };
            }
            // HUP and ERR are included so a dead server still wakes xinputReadable, which then
            // sees the connection broken.
            xinputSource_ =
                g_unix_fd_source_new(xinput_->fd(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
            g_source_set_callback(xinputSource_, G_SOURCE_FUNC(&DesktopTouchpadSwitch::xinputReadable), this, nullptr);
            g_source_attach(xinputSource_, context_);
        }

        if (!setup_.swaySocket.empty()) sway_ = SwayInputs::connect(setup_.swaySocket);
        if (sway_) {
            swaySource_ = g_unix_fd_source_new(sway_->fd(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
            g_source_set_callback(swaySource_, G_SOURCE_FUNC(&DesktopTouchpadSwitch::swayReadable), this, nullptr);
            g_source_attach(swaySource_, context_);
        }

        // The descriptor is non-blocking so draining stops when the queue is empty. Watching the
        // folder rather than the file catches a kcminputrc that is created later or written
        // elsewhere and moved into place.
        inotify_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (inotify_ && readsKcminputrc()) {
            constexpr std::uint32_t replaced = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
            configWatch_ = inotify_add_watch(inotify_.get(), setup_.configFolder.c_str(), replaced);
        }
        // Input nodes matter when a setting can depend on an external mouse (the schema's or a
        // device's "disabled on external mouse"): a node appearing or vanishing can change that
        // answer.
        if (inotify_ && (settings_ || xinput_)) {
            constexpr std::uint32_t nodes = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
            inputWatch_ = inotify_add_watch(inotify_.get(), setup_.inputFolder.c_str(), nodes);
        }
        if (inotify_) {
            // The source polls the descriptor and never closes it.
            inotifySource_ = g_unix_fd_source_new(inotify_.get(), G_IO_IN);
            g_source_set_callback(inotifySource_, G_SOURCE_FUNC(&DesktopTouchpadSwitch::inotifyReadable), this,
                                  nullptr);
            g_source_attach(inotifySource_, context_);
        }
    }

    // Tells the switch's state at once, then follows it. The key is read only now, with the
    // handler connected: GSettings emits "changed" only for a key read since it was.
    void begin() {
        // state_ is written here without a lock because the thread does not exist yet. From then
        // on, only the thread touches it.
        state_ = read();
        changed_(state_);
        thread_ = std::thread([this] { run(); });
    }

    // Setting the flag and then waking the context makes the blocking iteration return so the loop
    // can see the flag. The thread is joined before any source or object goes, so no callback can
    // run on members being torn down. Each source is destroyed before the descriptor it polls is
    // released.
    ~DesktopTouchpadSwitch() override {
        stopping_.store(true);
        g_main_context_wakeup(context_);
        if (thread_.joinable()) thread_.join();
        if (inotifySource_) {
            g_source_destroy(inotifySource_);
            g_source_unref(inotifySource_);
        }
        inotify_.reset();
        if (xinputSource_) {
            g_source_destroy(xinputSource_);
            g_source_unref(xinputSource_);
        }
        xinput_.reset();
        if (swaySource_) {
            g_source_destroy(swaySource_);
            g_source_unref(swaySource_);
        }
        sway_.reset();
        if (settings_) {
            g_signal_handlers_disconnect_by_data(settings_, this);
            g_object_unref(settings_);
        }
        g_main_context_unref(context_);
    }

    // Whether any source could be read at all.
    bool follows() const { return settings_ || readsKcminputrc() || xinput_ || sway_; }

private:
    // The flag is checked after each iteration, and every iteration blocks until some source fires
    // or the destructor's wakeup arrives.
    void run() {
        g_main_context_push_thread_default(context_);
        while (!stopping_.load()) g_main_context_iteration(context_, TRUE);
        g_main_context_pop_thread_default(context_);
    }

    // Each call starts from an empty state, so a source that stopped answering simply contributes
    // nothing. Sway's pads are appended after kcminputrc's in padsTapOff.
    TouchpadSwitch read() {
        TouchpadSwitch state;
        // The mice are looked for only when a setting depends on them, and once.
        std::optional<bool> mouse;
        // The optional caches the scan, so the input folder is searched at most once per read even
        // with many devices.
        const auto mousePresent = [&] {
            if (!mouse) mouse = externalMousePresent(setup_.inputFolder);
            return *mouse;
        };
        if (settings_ && sendEvents_) {
            gchar* value = g_settings_get_string(settings_, sendEventsKey);
            const std::string sendEvents = value ? value : "";
            g_free(value);
            // The mouse is looked for only under "disabled-on-external-mouse". With "disabled" the
            // pads are off without a scan, and with "enabled" they are on.
            state.allOff = sendEventsSwitchesOff(sendEvents, sendEvents == disabledOnExternalMouse && mousePresent());
        }
        if (settings_ && tap_) state.tapAllOff = !g_settings_get_boolean(settings_, tapToClickKey);
        if (readsKcminputrc()) {
            const std::string text = readKcminputrc(setup_.configFolder);
            state.padsOff = kcminputrcPadsOff(text);
            state.padsTapOff = kcminputrcPadsTapOff(text);
        }
        if (readsXInput()) {
            for (const XInputDevice& device : xinput_->devices()) {
                const bool off = device.events == DeviceEvents::disabled ||
                                 (device.events == DeviceEvents::disabledOnExternalMouse && mousePresent());
                // A device that is on and taps is skipped before identify, which opens its node. A
                // device whose node gives no identity is left out of both lists.
                if (!off && device.tapping) continue;
                auto identity = setup_.identify(device.node);
                if (!identity) continue;
                if (off) state.devicesOff.push_back(*identity);
                if (!device.tapping) state.devicesTapOff.push_back(std::move(*identity));
            }
        }
        // A broken subscription means sway has gone, so it is not asked.
        if (sway_ && !sway_->broken()) {
            for (PadName& pad : sway_->tapOff()) state.padsTapOff.push_back(std::move(pad));
        }
        return state;
    }

    bool readsXInput() const { return xinput_ && !xinput_->broken(); }

    bool readsKcminputrc() const { return setup_.sources.kcminputrc && !setup_.configFolder.empty(); }

    // Reading the devices can leave events queued where the descriptor no longer signals them, so
    // reading repeats until takeEvents reports none or the connection breaks. Comparing with
    // state_ keeps a change with no visible effect from reaching the callback.
    void reread() {
        TouchpadSwitch state = read();
        // Changes that came while the devices were read wait in the connection's queue,
        // where its descriptor no longer shows them: they are taken here.
        while (readsXInput() && xinput_->takeEvents()) state = read();
        if (state == state_) return;
        state_ = std::move(state);
        changed_(state_);
    }

    static void settingChanged(GSettings*, gchar*, gpointer self) {
        static_cast<DesktopTouchpadSwitch*>(self)->reread();
    }

    static gboolean inotifyReadable(gint, GIOCondition, gpointer self) {
        auto* watch = static_cast<DesktopTouchpadSwitch*>(self);
        if (watch->drainInotify()) watch->reread();
        return G_SOURCE_CONTINUE;
    }

    // Once broken, readsXInput turns false, so the reread drops every X device from the state.
    // Removing the source then stops further wakeups from the dead descriptor.
    static gboolean xinputReadable(gint, GIOCondition, gpointer self) {
        auto* watch = static_cast<DesktopTouchpadSwitch*>(self);
        const bool changed = watch->xinput_->takeEvents();
        if (watch->xinput_->broken()) {
            // The server ended: its devices switch nothing off any more.
            watch->reread();
            return G_SOURCE_REMOVE;
        }
        if (changed) watch->reread();
        return G_SOURCE_CONTINUE;
    }

    static gboolean swayReadable(gint, GIOCondition, gpointer self) {
        auto* watch = static_cast<DesktopTouchpadSwitch*>(self);
        const bool changed = watch->sway_->takeEvents();
        if (watch->sway_->broken()) {
            // Sway ended: it says nothing more of its taps.
            watch->reread();
            return G_SOURCE_REMOVE;
        }
        if (changed) watch->reread();
        return G_SOURCE_CONTINUE;
    }

    // Whether kcminputrc or an input node changed.
    bool drainInotify() {
        // An overflow means events were lost, so it counts as a change. In the config folder only
        // kcminputrc's own name counts; in the input folder only names eventNumber accepts do.
        bool relevant = false;
        drainInotifyEvents(inotify_.get(), [&](const inotify_event& event, const std::string& name) {
            if (event.mask & IN_Q_OVERFLOW) relevant = true;
            if (event.wd == configWatch_ && name == kcminputrc) relevant = true;
            if (event.wd == inputWatch_ && eventNumber(name)) relevant = true;
        });
        return relevant;
    }

    TouchpadSwitchSetup setup_;
    std::function<void(const TouchpadSwitch&)> changed_;
    GMainContext* context_;
    GSettings* settings_ = nullptr;
    bool sendEvents_ = false;  // the schema has the switch's key
    bool tap_ = false;         // the schema has tap-to-click's key
    UniqueFd inotify_;
    // Stays -1 when the folder is not watched, which matches no watch descriptor inotify reports;
    // the same holds for inputWatch_.
    int configWatch_ = -1;
    int inputWatch_ = -1;
    GSource* inotifySource_ = nullptr;
    std::unique_ptr<XInputDevices> xinput_;
    GSource* xinputSource_ = nullptr;
    std::unique_ptr<SwayInputs> sway_;
    GSource* swaySource_ = nullptr;
    TouchpadSwitch state_;  // what was told last; the thread's own once it runs
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace

// Both paths are resolved through symlinks, and the node must then be an event node directly
// inside the input folder. A by-path link resolving to /dev/input/event5 passes when the folder is
// /dev/input, while a link leading anywhere else is refused. A node that cannot be opened or read
// by libevdev gives no identity.
std::optional<DeviceIdentity> identityAtNode(const std::string& inputFolder, const std::string& node) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path real = fs::canonical(node, error);
    if (error) return std::nullopt;
    const fs::path folder = fs::canonical(inputFolder, error);
    if (error || real.parent_path() != folder || !eventNumber(real.filename().string())) return std::nullopt;
    const UniqueFd fd{::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd) return std::nullopt;
    libevdev* device = nullptr;
    std::optional<DeviceIdentity> identity;
    if (libevdev_new_from_fd(fd.get(), &device) == 0) identity = identityOf(device);
    if (device) libevdev_free(device);
    return identity;
}

// A variable counts as set only if it is non-empty. DISPLAY is kept only when X input devices are
// a source. XDG_CONFIG_HOME is used only when absolute; otherwise HOME plus "/.config" is used,
// and with neither absolute the config folder stays empty, so kcminputrc is not read.
TouchpadSwitchSetup touchpadSwitchSetupOfSession(std::string inputFolder) {
    TouchpadSwitchSetup setup;
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0];
    };
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    // Started outside the session's own environment, or from a console, the session still
    // shows by its display.
    const std::string sessionType = sessionTypeOf(type ? type : "", set("WAYLAND_DISPLAY"), set("DISPLAY"));
    setup.sources = switchSourcesFor(desktop ? desktop : "", sessionType);
    if (setup.sources.xinput && set("DISPLAY")) setup.display = std::getenv("DISPLAY");
    if (set("SWAYSOCK")) setup.swaySocket = std::getenv("SWAYSOCK");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && config[0] == '/') {
        setup.configFolder = config;
    } else if (home && home[0] == '/') {
        setup.configFolder = std::string(home) + "/.config";
    }
    setup.inputFolder = std::move(inputFolder);
    return setup;
}

std::unique_ptr<TouchpadSwitchWatch> followTouchpadSwitch(TouchpadSwitchSetup setup,
                                                          std::function<void(const TouchpadSwitch&)> changed) {
    // With no source named, there is nothing to open, so nothing is built.
    if (!setup.sources.schema && !setup.sources.kcminputrc && !setup.sources.xinput && setup.swaySocket.empty()) {
        return nullptr;
    }
    auto watch = std::make_unique<DesktopTouchpadSwitch>(std::move(setup), std::move(changed));
    // Naming a source does not mean it opened: a schema may be missing or a server unreachable.
    // begin runs only once at least one source is readable, so no thread is started for a watch
    // that can see nothing.
    if (!watch->follows()) return nullptr;
    watch->begin();
    return watch;
}

}  // namespace velorin::multitouch
