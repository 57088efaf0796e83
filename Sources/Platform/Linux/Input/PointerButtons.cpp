#include "Platform/Linux/Input/PointerButtons.h"

#include <cerrno>
#include <system_error>

#include <sys/ioctl.h>
#include <unistd.h>

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {
namespace {

std::uint32_t bit(MouseButton b) { return 1u << static_cast<std::uint32_t>(b); }

std::optional<MouseButton> buttonFor(int code) {
    switch (code) {
        case BTN_LEFT:
            return MouseButton::left;
        case BTN_RIGHT:
            return MouseButton::right;
        case BTN_MIDDLE:
            return MouseButton::center;
        default:
            return std::nullopt;
    }
}

bool testBit(const unsigned long* bits, int n) {
    constexpr int perLong = static_cast<int>(sizeof(unsigned long) * 8);
    return (bits[n / perLong] >> (n % perLong)) & 1ul;
}

}  // namespace

std::optional<MouseButton> ButtonState::feed(int device, const input_event& event) {
    if (event.type != EV_KEY) return std::nullopt;
    const auto button = buttonFor(event.code);
    if (!button) return std::nullopt;
    auto& bits = down_[device];
    const bool wasDown = bits & bit(*button);
    if (event.value == 0) {
        bits &= ~bit(*button);
        return std::nullopt;
    }
    bits |= bit(*button);
    // Auto-repeat (value 2) or a second press report is no new press.
    if (wasDown || *button == MouseButton::center) return std::nullopt;
    return button;
}

void ButtonState::seed(int device, bool left, bool right, bool center) {
    auto& bits = down_[device];
    bits = 0;
    if (left) bits |= bit(MouseButton::left);
    if (right) bits |= bit(MouseButton::right);
    if (center) bits |= bit(MouseButton::center);
}

void ButtonState::forget(int device) { down_.erase(device); }

bool ButtonState::isDown(MouseButton button) const {
    for (const auto& [device, bits] : down_) {
        if (bits & bit(button)) return true;
    }
    return false;
}

using KeyBits = unsigned long[(KEY_MAX + 1) / (sizeof(unsigned long) * 8) + 1];

bool isPointerDevice(int fd) {
    KeyBits keys = {};
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) < 0) return false;
    return testBit(keys, BTN_LEFT);
}

PointerButtons::PointerButtons(std::string folder)
    : poller_(std::move(folder), {[this](int fd, const std::string& node) { return accept(fd, node); },
                                  [this](int fd) { return read(fd); }, [this](int fd) { forget(fd); },
                                  [](const std::string& node, int error) {
                                      qCDebug(logInput) << "mouse buttons: can't open" << node.c_str() << "-"
                                                        << std::generic_category().message(error).c_str();
                                  }}) {}

PointerButtons::~PointerButtons() = default;

bool PointerButtons::accept(int fd, const std::string& node) {
    if (!isPointerDevice(fd)) return false;
    qCDebug(logInput) << "mouse buttons: reading" << node.c_str();
    // A button held while the device is opened counts as down, though its
    // press came before us.
    reseed(fd);
    return true;
}

void PointerButtons::reseed(int fd) {
    KeyBits held = {};
    if (ioctl(fd, EVIOCGKEY(sizeof held), held) < 0) return;
    std::lock_guard lock(mutex_);
    state_.seed(fd, testBit(held, BTN_LEFT), testBit(held, BTN_RIGHT), testBit(held, BTN_MIDDLE));
}

void PointerButtons::forget(int fd) {
    // Unplugged: its buttons are up.
    qCDebug(logInput) << "mouse buttons: a device went away";
    {
        std::lock_guard lock(mutex_);
        state_.forget(fd);
    }
    dropping_.erase(fd);
}

bool PointerButtons::isDown(MouseButton button) const {
    std::lock_guard lock(mutex_);
    return state_.isDown(button);
}

void PointerButtons::setPressCallback(PressCallback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
}

bool PointerButtons::read(int fd) {
    input_event events[64];
    const ssize_t n = ::read(fd, events, sizeof events);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(n) / sizeof(input_event);
    for (std::size_t k = 0; k < count; ++k) {
        const input_event& e = events[k];
        if (e.type == EV_SYN && e.code == SYN_DROPPED) {
            dropping_.insert(fd);
            continue;
        }
        if (dropping_.count(fd)) {
            // Events were lost: skip the broken report, then ask the
            // device what is down now (no press notice for it).
            if (e.type == EV_SYN && e.code == SYN_REPORT) {
                dropping_.erase(fd);
                reseed(fd);
            }
            continue;
        }
        PressCallback callback;
        std::optional<MouseButton> pressed;
        {
            std::lock_guard lock(mutex_);
            pressed = state_.feed(fd, e);
            if (pressed) callback = callback_;
        }
        if (pressed && callback) callback(*pressed);
    }
    return true;
}

}  // namespace velorin::linux_platform
