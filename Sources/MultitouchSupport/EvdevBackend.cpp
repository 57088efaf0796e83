#include "MultitouchSupport/EvdevBackend.h"

#include "MultitouchSupport/TouchpadSwitchWatch.h"
#include "Support/DevicePoller.h"
#include "Support/LoginSession.h"
#include "Support/UniqueFd.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/uinput.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <systemd/sd-device.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace velorin::multitouch {

namespace {

// A bounded batch keeps a flood of events from starving interrupt().
constexpr int maxEventsPerRead = 1024;

double monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

timespec timeoutUntil(double deadline) {
    const double wait = std::max(0.0, deadline - monotonicNow());
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(wait);
    ts.tv_nsec = static_cast<long>((wait - static_cast<double>(ts.tv_sec)) * 1e9);
    return ts;
}

void drainEventFd(int fd) {
    std::uint64_t value = 0;
    while (::read(fd, &value, sizeof value) > 0) {
    }
}

void wake(int fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
}

// Whether another program holds the device grabbed. Asking means grabbing it ourselves for
// an instant, so it is asked only when listing and when the device fell silent under a finger.
bool grabbedElsewhere(libevdev* device) {
    const int rc = libevdev_grab(device, LIBEVDEV_GRAB);
    if (rc == 0) libevdev_grab(device, LIBEVDEV_UNGRAB);
    return rc == -EBUSY;
}

// Without an eventfd to wake a wait, waits are cut into slices this long, so that a stop
// is still seen.
constexpr double unwakeableSliceSeconds = 0.05;

// libevdev reads the descriptor but never closes it: `fd` stays the owner.
struct OpenDevice {
    UniqueFd fd;
    libevdev* device = nullptr;
};

OpenDevice openTouchpad(const std::string& node) {
    UniqueFd fd{::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd) return {};
    libevdev* device = nullptr;
    // Our own clones are the desktop's, never ours to read.
    if (libevdev_new_from_fd(fd.get(), &device) != 0 || !isMultitouchTouchpad(device) ||
        isOurClone(identityOf(device))) {
        if (device) libevdev_free(device);
        return {};
    }
    return {std::move(fd), device};
}

// What udev says of the device behind `fd`: a property of its database record.
std::string udevProperty(int fd, const char* name) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return {};
    sd_device* device = nullptr;
    if (sd_device_new_from_devnum(&device, 'c', info.st_rdev) < 0) return {};
    const char* value = nullptr;
    std::string out;
    if (sd_device_get_property_value(device, name, &value) >= 0 && value) out = value;
    sd_device_unref(device);
    return out;
}

// The device's copy through uinput: its name, ids, properties and axes (with their
// resolution), so that libinput's quirks, the desktop's settings and udev's classification
// apply to it as to the device, and a phys that marks it as ours and carries the device's
// integration for our udev rule. `uinputFd` is an open /dev/uinput, which the clone keeps.
libevdev_uinput* makeCloneOf(int fd, const libevdev* device, int uinputFd) {
    libevdev* copy = libevdev_new();
    if (!copy) return nullptr;
    libevdev_set_name(copy, libevdev_get_name(device));
    const char* phys = libevdev_get_phys(device);
    const std::string mark = clonePhys(udevProperty(fd, "ID_INPUT_TOUCHPAD_INTEGRATION"), phys ? phys : "");
    // libevdev passes no phys on to uinput: it is set on the node before the device is made.
    if (::ioctl(uinputFd, UI_SET_PHYS, mark.c_str()) != 0) {
        libevdev_free(copy);
        return nullptr;
    }
    libevdev_set_id_bustype(copy, libevdev_get_id_bustype(device));
    libevdev_set_id_vendor(copy, libevdev_get_id_vendor(device));
    libevdev_set_id_product(copy, libevdev_get_id_product(device));
    libevdev_set_id_version(copy, libevdev_get_id_version(device));
    for (unsigned prop = 0; prop <= INPUT_PROP_MAX; ++prop) {
        if (libevdev_has_property(device, prop)) libevdev_enable_property(copy, prop);
    }
    for (unsigned type = 0; type <= EV_MAX; ++type) {
        // Force feedback would need its uploads answered; repeats are the kernel's own.
        if (type == EV_FF || type == EV_REP || !libevdev_has_event_type(device, type)) continue;
        const int max = libevdev_event_type_get_max(type);
        for (int code = 0; code <= max; ++code) {
            if (!libevdev_has_event_code(device, type, static_cast<unsigned>(code))) continue;
            const void* data = type == EV_ABS ? libevdev_get_abs_info(device, static_cast<unsigned>(code)) : nullptr;
            libevdev_enable_event_code(copy, type, static_cast<unsigned>(code), data);
        }
    }
    libevdev_uinput* clone = nullptr;
    const int rc = libevdev_uinput_create_from_device(copy, uinputFd, &clone);
    libevdev_free(copy);
    return rc == 0 ? clone : nullptr;
}

class EvdevStream final : public EventStream {
public:
    EvdevStream(UniqueFd fd, libevdev* device, UniqueFd wake)
        : fd_(std::move(fd)), device_(device), wake_(std::move(wake)) {
        // Frame times are seconds on the monotonic clock; where the kernel cannot stamp
        // events with it, they are stamped when read.
        monotonicTimes_ = libevdev_set_clock_id(device_, CLOCK_MONOTONIC) == 0;
        snapshot_ = snapshotOf(device_);
        identity_ = identityOf(device_);
    }
    ~EvdevStream() override {
        dropClone();
        libevdev_free(device_);
    }

    DeviceIdentity identity() const override { return identity_; }
    TouchpadSnapshot snapshot() const override { return snapshot_; }

    Read next(std::optional<double> deadline) override {
        Read read;
        for (;;) {
            if (!gone_) drain(read.events);
            read.now = monotonicNow();
            if (!read.events.empty()) return read;
            if (gone_) {
                read.outcome = Outcome::gone;
                return read;
            }
            if (interrupted_.exchange(false)) {
                if (wake_) drainEventFd(wake_.get());
                read.outcome = Outcome::interrupted;
                return read;
            }
            pollfd fds[2] = {{fd_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
            std::optional<double> until = deadline;
            if (!wake_) {
                const double slice = read.now + unwakeableSliceSeconds;
                until = std::min(deadline.value_or(slice), slice);
            }
            timespec timeout{};
            if (until) timeout = timeoutUntil(*until);
            const int ready = ::ppoll(fds, wake_ ? 2 : 1, until ? &timeout : nullptr, nullptr);
            if (ready < 0) {
                if (errno == EINTR) continue;
                gone_ = true;
                continue;
            }
            if (wake_ && (fds[1].revents & POLLIN)) {
                drainEventFd(wake_.get());  // interrupted: seen at the top of the loop
                continue;
            }
            if (ready == 0) {
                if (deadline && monotonicNow() < *deadline) continue;  // only a slice ended
                if (!deadline) continue;
                read.now = monotonicNow();
                read.outcome = Outcome::deadline;
                return read;
            }
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                drain(read.events);
                gone_ = true;
            }
        }
    }

    void interrupt() override {
        interrupted_.store(true);
        if (wake_) wake(wake_.get());
    }

    bool grabbedElsewhere() override {
        if (!multitouch::grabbedElsewhere(device_)) return false;
        // What libevdev knows of the slots goes stale: the fingers lift while the other program
        // holds the events. Left as it is, libevdev would take the next touch's tracking id in a
        // slot for a second one and drop it, and the first touch after the grab would be lost.
        forgetContacts();
        return true;
    }

    double now() override { return monotonicNow(); }

    bool makeClone() override {
        std::lock_guard lock(cloneMutex_);
        if (clone_) return true;
        UniqueFd uinput{::open("/dev/uinput", O_RDWR | O_NONBLOCK | O_CLOEXEC)};
        if (!uinput) return false;
        clone_ = makeCloneOf(fd_.get(), device_, uinput.get());
        if (clone_) uinputFd_ = std::move(uinput);
        return clone_ != nullptr;
    }

    bool grab() override {
        std::lock_guard lock(cloneMutex_);
        if (!clone_) return false;
        // Our own ioctl, not libevdev's: the grab is let go from another thread too.
        if (!grabbed_) {
            if (::ioctl(fd_.get(), EVIOCGRAB, 1) != 0) return false;
            matchClone();
        }
        grabbed_ = true;
        muted_ = false;
        return true;
    }

    void toClone(const std::vector<input_event>& report) override {
        std::lock_guard lock(cloneMutex_);
        if (!clone_ || muted_) return;
        for (const input_event& e : report) libevdev_uinput_write_event(clone_, e.type, e.code, e.value);
    }

    void release() override {
        std::lock_guard lock(cloneMutex_);
        if (grabbed_) ::ioctl(fd_.get(), EVIOCGRAB, 0);
        grabbed_ = false;
        if (clone_ && !muted_) {
            for (const input_event& e : liftReport(snapshot_.axes.slotCount)) {
                libevdev_uinput_write_event(clone_, e.type, e.code, e.value);
            }
        }
        muted_ = true;
    }

    void dropClone() override {
        release();
        std::lock_guard lock(cloneMutex_);
        if (clone_) libevdev_uinput_destroy(clone_);
        clone_ = nullptr;
        uinputFd_.reset();
    }

private:
    // The kernel passes on only the values that change, measured against the device's own
    // last values: a finger landing where the slot's last one did sends no position. The
    // clone, made with every value at zero, is given the pad's values first, so that each
    // report of the pad means on the clone what it means on the pad. (With cloneMutex_ held,
    // on the reader's thread, which alone reads device_.)
    void matchClone() {
        const auto write = [&](unsigned int type, unsigned int code, int value) {
            libevdev_uinput_write_event(clone_, type, code, value);
        };
        const int slots = libevdev_get_num_slots(device_);
        for (int slot = 0; slot < slots; ++slot) {
            write(EV_ABS, ABS_MT_SLOT, slot);
            for (unsigned int code = ABS_MT_SLOT + 1; code <= ABS_MT_TOOL_Y; ++code) {
                if (libevdev_has_event_code(device_, EV_ABS, code))
                    write(EV_ABS, code, libevdev_get_slot_value(device_, static_cast<unsigned int>(slot), code));
            }
        }
        if (slots > 0) write(EV_ABS, ABS_MT_SLOT, libevdev_get_current_slot(device_));
        for (unsigned int code = 0; code <= ABS_MAX; ++code) {
            const bool perSlot = code >= ABS_MT_SLOT && code <= ABS_MT_TOOL_Y;
            if (!perSlot && libevdev_has_event_code(device_, EV_ABS, code))
                write(EV_ABS, code, libevdev_get_event_value(device_, EV_ABS, code));
        }
        write(EV_SYN, SYN_REPORT, 0);
    }

    void forgetContacts() {
        const int slots = libevdev_get_num_slots(device_);
        for (int slot = 0; slot < slots; ++slot) {
            libevdev_set_slot_value(device_, static_cast<unsigned>(slot), ABS_MT_TRACKING_ID, -1);
        }
    }

    void drain(std::vector<input_event>& events) {
        const std::size_t before = events.size();
        const bool ok = drainEvents(
            [this](unsigned flags, input_event& event) { return libevdev_next_event(device_, flags, &event); },
            syncing_, events, maxEventsPerRead);
        if (!monotonicTimes_) {
            for (std::size_t i = before; i < events.size(); ++i) stamp(events[i]);
        }
        if (!ok) gone_ = true;  // -ENODEV and every other failure: the device is unusable
    }

    static void stamp(input_event& event) {
        const double now = monotonicNow();
        const double whole = std::floor(now);
        event.input_event_sec = static_cast<decltype(event.input_event_sec)>(whole);
        event.input_event_usec = static_cast<decltype(event.input_event_usec)>((now - whole) * 1e6);
    }

    UniqueFd fd_;
    libevdev* device_;  // reads fd_, which it does not own
    UniqueFd wake_;
    std::atomic<bool> interrupted_{false};
    bool monotonicTimes_ = false;
    bool gone_ = false;
    bool syncing_ = false;  // a SYN_DROPPED resync is being replayed
    TouchpadSnapshot snapshot_;
    DeviceIdentity identity_;
    std::mutex cloneMutex_;  // the clone and the grab, which the watchdog lets go from its own thread
    libevdev_uinput* clone_ = nullptr;
    UniqueFd uinputFd_;  // the clone's /dev/uinput, which the clone uses but does not close
    bool grabbed_ = false;
    bool muted_ = true;  // reports are dropped: not grabbed, or let go
};

// Watches the folder for nodes that come and go, and the folder's parent while the
// folder itself does not exist (no input device at all yet).
class InotifyWatch final : public ChangeWatch {
public:
    InotifyWatch(std::filesystem::path folder, UniqueFd wake)
        : folder_(std::move(folder)), inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), wake_(std::move(wake)) {
        addWatches();
    }

    Outcome wait() override {
        for (;;) {
            if (closed_.load()) return Outcome::closed;
            if (nudged_.exchange(false)) {
                if (wake_) drainEventFd(wake_.get());
                return Outcome::changed;
            }
            pollfd fds[2] = {{wake_.get(), POLLIN, 0}, {inotify_.get(), POLLIN, 0}};
            timespec slice = timeoutUntil(monotonicNow() + unwakeableSliceSeconds);
            const int ready = ::ppoll(fds, 2, wake_ ? nullptr : &slice, nullptr);
            if (ready < 0 && errno != EINTR) return Outcome::closed;
            if (closed_.load()) return Outcome::closed;
            bool changed = false;
            if (wake_ && (fds[0].revents & POLLIN)) {
                drainEventFd(wake_.get());
                nudged_.store(false);
                changed = true;
            }
            if (inotify_ && (fds[1].revents & POLLIN)) changed = drainInotify() || changed;
            if (changed) return Outcome::changed;
        }
    }
    void nudge() override {
        nudged_.store(true);
        if (wake_) wake(wake_.get());
    }
    void close() override {
        closed_.store(true);
        if (wake_) wake(wake_.get());
    }

private:
    static constexpr std::uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;

    void addWatches() {
        if (!inotify_) return;
        if (folderWatch_ < 0) folderWatch_ = inotify_add_watch(inotify_.get(), folder_.c_str(), folderEvents);
        if (folderWatch_ < 0 && parentWatch_ < 0) {
            parentWatch_ = inotify_add_watch(inotify_.get(), folder_.parent_path().c_str(), IN_CREATE | IN_MOVED_TO);
            // The folder may have appeared between the two calls.
            folderWatch_ = inotify_add_watch(inotify_.get(), folder_.c_str(), folderEvents);
        }
    }

    bool drainInotify() {
        bool changed = false;
        drainInotifyEvents(inotify_.get(), [&](const inotify_event& event, const std::string& name) {
            if (event.wd == folderWatch_ && eventNumber(name)) changed = true;
            if (event.wd == folderWatch_ && (event.mask & (IN_IGNORED | IN_DELETE_SELF))) folderWatch_ = -1;
            if (event.wd == parentWatch_ && name == folder_.filename().string()) changed = true;
        });
        if (folderWatch_ < 0) addWatches();
        return changed;
    }

    std::filesystem::path folder_;
    UniqueFd inotify_;
    UniqueFd wake_;
    int folderWatch_ = -1;
    int parentWatch_ = -1;
    std::atomic<bool> closed_{false};
    std::atomic<bool> nudged_{false};
};

// A keyboard built into the computer: one on an internal bus (the laptop's PS/2 controller,
// I2C, SPI), as libinput pairs keyboards with touchpads for disable-while-typing. USB and
// Bluetooth keyboards are external; ours is virtual.
bool isBuiltInKeyboard(const libevdev* device) {
    for (unsigned code : {KEY_A, KEY_Z, KEY_SPACE}) {
        if (!libevdev_has_event_code(device, EV_KEY, code)) return false;
    }
    switch (libevdev_get_id_bustype(device)) {
        case BUS_I8042:
        case BUS_I2C:
        case BUS_SPI:
        case BUS_HOST:
            return true;
        default:
            return false;
    }
}

// Reads every built-in keyboard, listen-only, into the typing guard; the poller finds
// keyboards that come later (or become readable).
class EvdevKeyboards final : public KeyboardWatch {
public:
    EvdevKeyboards(std::string folder, TypingGuard& guard)
        : guard_(guard),
          poller_(std::move(folder), {.accept = [this](int fd, const std::string&) { return accept(fd); },
                                      .readable = [this](int fd) { return read(fd); },
                                      .gone = [this](int fd) { forget(fd); },
                                      .unopened = {}}) {}

private:
    struct FreeDevice {
        void operator()(libevdev* device) const { libevdev_free(device); }
    };

    bool accept(int fd) {
        libevdev* device = nullptr;
        if (libevdev_new_from_fd(fd, &device) != 0 || !isBuiltInKeyboard(device)) {
            if (device) libevdev_free(device);
            return false;
        }
        libevdev_set_clock_id(device, CLOCK_MONOTONIC);  // the touch frames' clock
        boards_[fd].reset(device);
        return true;
    }

    bool read(int fd) {
        libevdev* device = boards_.at(fd).get();
        std::vector<input_event> events;
        bool syncing = false;
        const bool ok = drainEvents(
            [&](unsigned flags, input_event& e) { return libevdev_next_event(device, static_cast<int>(flags), &e); },
            syncing, events, maxEventsPerRead);
        for (const input_event& e : events) {
            if (e.type != EV_KEY) continue;
            const double time = static_cast<double>(e.input_event_sec) + static_cast<double>(e.input_event_usec) * 1e-6;
            guard_.key(fd, e.code, e.value, time);
        }
        return ok;
    }

    void forget(int fd) {
        guard_.forget(fd);
        boards_.erase(fd);
    }

    TypingGuard& guard_;
    // Each keyboard's libevdev, by the descriptor it reads (the poller's, which closes it).
    std::map<int, std::unique_ptr<libevdev, FreeDevice>> boards_;
    DevicePoller poller_;  // last: it calls the members above from its first moment to its last
};

}  // namespace

std::optional<int> eventNumber(const std::string& name) {
    const std::string prefix = "event";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 100000) return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

void drainInotifyEvents(int fd, const std::function<void(const inotify_event&, const std::string& name)>& seen) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const auto length = ::read(fd, buffer, sizeof buffer);
        if (length <= 0) return;
        for (char* p = buffer; p < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            seen(*event, event->len ? std::string(event->name) : std::string());
            p += sizeof(inotify_event) + event->len;
        }
    }
}

bool externalMousePresent(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!eventNumber(entry.path().filename().string())) continue;
        const UniqueFd fd{::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
        if (!fd) continue;  // unreadable: not counted, so the touchpad stays on
        libevdev* device = nullptr;
        const bool mouse = libevdev_new_from_fd(fd.get(), &device) == 0 && isExternalMouse(device);
        if (device) libevdev_free(device);
        if (mouse) return true;
    }
    return false;
}

static int makeEventFd() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

EvdevBackend::EvdevBackend(std::string folder, std::function<int()> makeWakeFd)
    : folder_(std::move(folder)), makeWakeFd_(makeWakeFd ? std::move(makeWakeFd) : makeEventFd) {}

std::vector<FoundDevice> EvdevBackend::scan() {
    std::vector<std::pair<int, std::string>> nodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (const auto number = eventNumber(name)) nodes.emplace_back(*number, entry.path().string());
    }
    std::sort(nodes.begin(), nodes.end());
    std::vector<FoundDevice> found;
    for (const auto& [number, node] : nodes) {
        const OpenDevice opened = openTouchpad(node);
        if (!opened.device) continue;
        if (!grabbedElsewhere(opened.device)) found.push_back({identityOf(opened.device), node});
        libevdev_free(opened.device);
    }
    return found;
}

std::unique_ptr<EventStream> EvdevBackend::open(const std::string& node) {
    OpenDevice opened = openTouchpad(node);
    if (!opened.device) return nullptr;
    return std::make_unique<EvdevStream>(std::move(opened.fd), opened.device, UniqueFd{makeWakeFd_()});
}

std::unique_ptr<ChangeWatch> EvdevBackend::watch() {
    return std::make_unique<InotifyWatch>(folder_, UniqueFd{makeWakeFd_()});
}

// Follows this login session's active state on a thread of its own, woken by
// logind's records changing.
class LoginSessionWatch final : public SessionWatch {
public:
    LoginSessionWatch(std::string session, std::function<void(bool)> changed, UniqueFd wake)
        : session_(std::move(session)), changed_(std::move(changed)), wake_(std::move(wake)) {
        active_ = LoginSession::isActive(session_);
        changed_(active_);
        thread_ = std::thread([this] { run(); });
    }
    ~LoginSessionWatch() override {
        stopping_.store(true);
        if (wake_) wake(wake_.get());
        thread_.join();
    }

private:
    void run() {
        while (!stopping_.load()) {
            pollfd fds[2] = {{wake_.get(), POLLIN, 0}, {monitor_.fd(), POLLIN, 0}};
            // Without a monitor (or a wake) the state is read again every slice.
            const bool wakeable = wake_ && monitor_.fd() >= 0;
            timespec slice = timeoutUntil(monotonicNow() + unwakeableSliceSeconds);
            if (::ppoll(fds, 2, wakeable ? nullptr : &slice, nullptr) < 0 && errno != EINTR) return;
            if (stopping_.load()) return;
            if (wake_ && (fds[0].revents & POLLIN)) drainEventFd(wake_.get());
            if (fds[1].revents & POLLIN) monitor_.flush();
            const bool active = LoginSession::isActive(session_);
            if (active == active_) continue;
            active_ = active;
            changed_(active);
        }
    }

    std::string session_;
    std::function<void(bool)> changed_;
    UniqueFd wake_;
    LoginSession::Monitor monitor_;
    bool active_ = true;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

std::unique_ptr<SessionWatch> EvdevBackend::watchSession(std::function<void(bool active)> changed) {
    auto session = LoginSession::current();
    if (!session) return nullptr;
    return std::make_unique<LoginSessionWatch>(std::move(*session), std::move(changed), UniqueFd{makeWakeFd_()});
}

std::unique_ptr<TouchpadSwitchWatch> EvdevBackend::watchTouchpadSwitch(
    std::function<void(const TouchpadSwitch&)> changed) {
    return followTouchpadSwitch(touchpadSwitchSetupOfSession(folder_), std::move(changed));
}

std::unique_ptr<KeyboardWatch> EvdevBackend::watchKeyboards(TypingGuard& guard) {
    return std::make_unique<EvdevKeyboards>(folder_, guard);
}

bool drainEvents(const std::function<int(unsigned flags, input_event& event)>& nextEvent, bool& syncing,
                 std::vector<input_event>& events, int maxEvents) {
    input_event event{};
    int live = 0;
    // A resync is never cut short: what it leaves out would stay stale in our slots.
    while (syncing || live < maxEvents) {
        const int rc = nextEvent(syncing ? LIBEVDEV_READ_FLAG_SYNC : LIBEVDEV_READ_FLAG_NORMAL, event);
        if (rc == -EAGAIN) {
            if (!syncing) return true;
            syncing = false;  // resynchronised; back to the live stream
            continue;
        }
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            syncing = true;  // SYN_DROPPED (or a replayed event): libevdev replays the state
        } else if (rc != LIBEVDEV_READ_STATUS_SUCCESS) {
            return false;
        } else {
            ++live;
        }
        events.push_back(event);
    }
    return true;
}

}  // namespace velorin::multitouch
