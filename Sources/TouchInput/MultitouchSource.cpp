/*
 * Loads the multitouch library at run time, resolves its functions by name, and routes every
 * device's contact frames to one handler kept in process-wide state. start fills the device list,
 * publishes the handler and a map from device pointer to index under a mutex, and then registers
 * the static callback and starts each device. stop unregisters and stops each device before
 * clearing that state. The callback copies the handler under the lock and calls it outside the
 * lock.
 */
#include "TouchInput/MultitouchSource.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "TouchInput/ContactRecords.h"

namespace velorin {

namespace {

constexpr const char* libraryFileName = "libMultitouchSupport.so";

// Shared by every source: the framework's callback has no context argument.
struct State {
    // Guards handler and deviceIndex, which the framework's threads read while start and stop
    // write them.
    std::mutex lock;
    // Shared so that a callback already holding a copy keeps the old handler alive after stop or a
    // new start replaces it.
    std::shared_ptr<const TouchFrameHandler> handler;
    // Keyed by the device pointer's value; the value is the device's position in devices_ at
    // start.
    std::unordered_map<std::uintptr_t, long> deviceIndex;
};

// Never destroyed: the framework's threads may still call back while the process exits.
State& state() {
    // Allocated on the heap and never freed, so no static destructor runs at exit.
    static State* shared = new State;
    return *shared;
}

// At exit nothing more reaches the handler, whose owner may already be gone; the
// framework stops and joins its own threads when it is unloaded.
void dropHandlerAtExit() {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.handler.reset();
    s.deviceIndex.clear();
}

template <typename Fn>
Fn lookUp(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    // A missing required function aborts start before any device list is created or any callback
    // is registered.
    if (!symbol) throw MultitouchError::symbolMissing(name);
    return reinterpret_cast<Fn>(symbol);
}

}  // namespace

std::string MultitouchSource::defaultLibraryPath() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link can't be read, the bare file name goes to dlopen, which then searches its
    // standard library paths.
    if (error) return libraryFileName;
    return (executable.parent_path() / libraryFileName).string();
}

MultitouchSource::MultitouchSource(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

MultitouchSource::~MultitouchSource() {
    // Only a started source calls stop, so destroying one that never started leaves another
    // source's shared handler in place.
    if (!devices_.empty()) stop();
}

void MultitouchSource::ReleaseList::operator()(MTDeviceList* list) const {
    if (list && list->release) list->release(list);
}

void MultitouchSource::start(TouchFrameHandler handler) {
    // The framework stays loaded for the life of the process.
    void* library = dlopen(libraryPath_.c_str(), RTLD_NOW);
    if (!library) throw MultitouchError::frameworkNotFound();

    using CreateListFn = MTDeviceList* (*)();
    const auto createList = lookUp<CreateListFn>(library, "MTDeviceCreateList");
    register_ = lookUp<CallbackFn>(library, "MTRegisterContactFrameCallback");
    unregister_ = lookUp<CallbackFn>(library, "MTUnregisterContactFrameCallback");
    startFn_ = lookUp<StartFn>(library, "MTDeviceStart");
    stopFn_ = lookUp<StopFn>(library, "MTDeviceStop");
    // These two functions are optional: a null from dlsym is kept rather than thrown.
    presentCount_ = reinterpret_cast<PresentCountFn>(dlsym(library, "MTDevicePresentCount"));
    boundTapsFn_ = reinterpret_cast<BoundTapsFn>(dlsym(library, "MTDeviceSetBoundTaps"));
    // Settings given before start are pushed now that the function may exist.
    if (boundTaps_) setBoundTaps(*boundTaps_);

    MTDeviceList* list = createList();
    if (!list) throw MultitouchError::noDevices();
    deviceList_.reset(list);
    devices_.clear();
    // A null array or a non-positive count leaves devices_ empty, so start throws just below.
    if (list->devices && list->count > 0) devices_.assign(list->devices, list->devices + list->count);
    if (devices_.empty()) throw MultitouchError::noDevices();

    std::unordered_map<std::uintptr_t, long> table;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        table.emplace(reinterpret_cast<std::uintptr_t>(devices_[i]), static_cast<long>(i));
    }
    {
        State& s = state();
        std::lock_guard guard(s.lock);
        // Replaces any handler published by an earlier start, for every source, because the
        // callback has no context.
        s.handler = std::make_shared<const TouchFrameHandler>(std::move(handler));
        s.deviceIndex = std::move(table);
    }
    static std::once_flag exitHook;
    // call_once registers the exit hook once per process, however many sources start.
    std::call_once(exitHook, [] { std::atexit(dropHandlerAtExit); });

    // Registering after the state is published means the first frame finds both its handler and
    // its device index.
    for (MTDeviceRef device : devices_) {
        register_(device, &MultitouchSource::frameCallback);
        startFn_(device, 0);
    }
}

std::optional<long> MultitouchSource::presentDevices() {
    if (!presentCount_ || devices_.empty()) return std::nullopt;
    return presentCount_();
}

void MultitouchSource::setBoundTaps(const BoundTaps& taps) {
    boundTaps_ = taps;
    if (!boundTapsFn_) return;
    MTBoundTaps plain{};
    // Bit n marks an n-finger tap; for example, bound 1- and 3-finger taps give 0b1010. Index 0 is
    // never read.
    for (std::size_t n = 1; n <= 3; ++n) {
        if (taps.fingers[n]) plain.fingers |= 1u << n;
    }
    // Corner c sets bit c; for example, corners 0 and 2 give 0b0101.
    for (std::size_t c = 0; c < 4; ++c) {
        if (taps.corners[c]) plain.corners |= 1u << c;
    }
    plain.recording = taps.recording ? 1 : 0;
    plain.maxTravel = taps.maxTravel;
    plain.cornerSize = taps.cornerSize;
    plain.maxTapDuration = taps.maxTapDuration;
    boundTapsFn_(&plain);
}

void MultitouchSource::stop() {
    for (MTDeviceRef device : devices_) {
        if (unregister_) unregister_(device, &MultitouchSource::frameCallback);
        if (stopFn_) stopFn_(device);
    }
    devices_.clear();
    // The framework's list is released only after every device has been unregistered and stopped.
    deviceList_.reset();
    State& s = state();
    std::lock_guard guard(s.lock);
    s.handler.reset();
    s.deviceIndex.clear();
}

std::int32_t MultitouchSource::frameCallback(MTDeviceRef device, const MTTouch* touches, std::int32_t count,
                                             double timestamp, std::int32_t) {
    std::shared_ptr<const TouchFrameHandler> handler;
    // Stays -1 when the device is not in the map, as for a frame that arrives after stop has
    // cleared it.
    long index = -1;
    {
        State& s = state();
        std::lock_guard guard(s.lock);
        handler = s.handler;
        const auto found = s.deviceIndex.find(reinterpret_cast<std::uintptr_t>(device));
        if (found != s.deviceIndex.end()) index = found->second;
    }
    // A frame is dropped when no handler is set or the function is empty.
    if (!handler || !*handler) return 0;
    (*handler)(TouchFrame{index, timestamp, touchesFromRecords(touches, count)});
    return 0;
}

}  // namespace velorin
