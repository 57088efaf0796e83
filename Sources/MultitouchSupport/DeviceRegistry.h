#pragma once
// The stand-in framework's devices: every touchpad it has listed, by identity, so
// a touchpad keeps its device pointer when it goes away and comes back. A started
// device has one reader thread while it is present; a watch thread finds started
// devices again when they return. While a touchpad is suspended (another user's login
// session is the active one, or the desktop's own switch has the pad off), it delivers
// nothing. Stopping joins the threads.
//
// While the desktop's tap-to-click is on for a pad and a tap it would click is bound, the
// reader holds the pad grabbed and passes its reports on to a clone that the desktop reads,
// holding back only the releases of bound taps (TapHold.h). It lets go while nothing such is
// bound, while the pad is not ours to read, when another program holds the pad, and when the
// reader stalls (a watchdog); the kernel lets go of both when the process ends.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "MultitouchSupport/DeviceBackend.h"
#include "MultitouchSupport/MultitouchSupport.h"
#include "MultitouchSupport/TapHold.h"

namespace velorin::multitouch {

// A device silent this long under a finger is asked whether another program grabbed it, and
// asked again as often while it stays silent (the grab may come later).
inline constexpr double silenceCheckSeconds = 0.1;

// Fingers down on a pad that goes lift this long after: longer than the longest tap the
// recogniser can be set to (1.2 s), so that pulling a pad out under a finger is no tap.
inline constexpr double unpluggedLiftDelaySeconds = 1.3;

// A reader holding its pad grabbed that stays this long away from the pad (its frame callback
// blocked, say) lets the pad go, so that the desktop gets it back.
inline constexpr double readerStallSeconds = 0.5;
// A clone is grabbed into only this long after it was made: the desktop needs a moment to
// find it and open it, and reports sent before that would be lost to it.
inline constexpr double cloneSettleSeconds = 1.0;

class DeviceRegistry {
public:
    explicit DeviceRegistry(std::unique_ptr<DeviceBackend> backend);
    ~DeviceRegistry();  // stops every device and joins every thread
    DeviceRegistry(const DeviceRegistry&) = delete;
    DeviceRegistry& operator=(const DeviceRegistry&) = delete;

    // The touchpads present now; a touchpad listed before gets its earlier pointer.
    MTDeviceList* createList();
    // Pointers this registry did not hand out are ignored.
    void registerCallback(MTDeviceRef device, MTContactFrameCallback callback);
    void unregisterCallback(MTDeviceRef device, MTContactFrameCallback callback);
    void start(MTDeviceRef device);
    void stop(MTDeviceRef device);

    // Whether the device has a reader now (it is started and present).
    bool isReading(MTDeviceRef device);
    // How many devices have a reader now: the started ones and those adopted for them, present.
    int presentCount();
    // What the readers ask before a touch lands; the keyboards feed it while a device is started.
    TypingGuard& typingGuard() { return typing_; }
    // The taps bound now, for every pad.
    void setBoundTaps(const BoundTaps& taps);

private:
    struct Device;
    class Reader;

    Device* find(MTDeviceRef device);  // with mutex_ held
    void reconnect();
    void adoptNewPads(const std::vector<FoundDevice>& present);  // with mutex_ held
    bool anyListedStarted() const;                               // with mutex_ held
    void watchLoop(ChangeWatch* watch);
    void deliver(Device& device, const ContactFrame& frame);
    void readerEnded();
    void sessionChanged(bool active);
    void touchpadSwitchChanged(const TouchpadSwitch& state);
    Device& addDevice(const DeviceIdentity& identity, bool adopted);  // with mutex_ held
    bool suspended(const Device& device) const;
    std::pair<BoundTaps, bool> tapPlan(const Device& device);  // the bound taps, and whether the pad's taps click
    void joinRetired();

    std::unique_ptr<DeviceBackend> backend_;
    TypingGuard typing_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Device>> devices_;
    std::unique_ptr<ChangeWatch> watch_;
    std::thread watchThread_;
    std::unique_ptr<KeyboardWatch> keyboards_;
    std::unique_ptr<SessionWatch> session_;
    std::unique_ptr<TouchpadSwitchWatch> touchpadSwitch_;
    std::atomic<bool> sessionActive_{true};         // this login session is the seat's active one
    TouchpadSwitch switchState_;                    // what the desktop's switch last said; with mutex_ held
    BoundTaps taps_;                                // with mutex_ held
    std::vector<std::unique_ptr<Reader>> retired_;  // stopped from their own thread; joined later
};

}  // namespace velorin::multitouch
