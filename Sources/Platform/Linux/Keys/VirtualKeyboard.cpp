/*
 * Makes the uinput keyboard only when first needed and writes key changes through it, with one
 * mutex guarding the device for ensure, write and deviceNode. Both ensure and write try to create
 * the device while it is missing, so a failed attempt leaves device_ null and the next call tries
 * again. The device announces every key from allLinuxKeys. While sessionActive_ reports another
 * session on the seat, write sends only the releases and returns false.
 */
#include "Platform/Linux/Keys/VirtualKeyboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <cerrno>
#include <system_error>

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {

// Keeps the releases in their order and drops every press: {Ctrl 1, C 1, C 0, Ctrl 0} becomes {C
// 0, Ctrl 0}.
std::vector<KeyWrite> writableWhileAway(const std::vector<KeyWrite>& writes) {
    std::vector<KeyWrite> releases;
    for (const KeyWrite& w : writes) {
        if (w.value == 0) releases.push_back(w);
    }
    return releases;
}

VirtualKeyboard::VirtualKeyboard(std::string uinputPath, std::function<bool()> sessionActive)
    : path_(std::move(uinputPath)), sessionActive_(std::move(sessionActive)) {}

VirtualKeyboard::~VirtualKeyboard() {
    // The node was opened by us, so libevdev leaves closing it to us (fd_, after this).
    if (device_) libevdev_uinput_destroy(device_);
}

bool VirtualKeyboard::ensure() {
    std::lock_guard lock(mutex_);
    return ensureLocked();
}

// Callers must hold mutex_; once device_ exists this returns at once without touching the node.
bool VirtualKeyboard::ensureLocked() {
    if (device_) return true;
    // UniqueFd closes the node when this scope ends unless creation succeeds and it is moved into
    // fd_.
    UniqueFd fd{open(path_.c_str(), O_RDWR | O_CLOEXEC)};
    if (!fd) {
        qCDebug(logKeys) << "virtual keyboard: can't open" << path_.c_str() << "-"
                         << std::generic_category().message(errno).c_str();
        return false;
    }
    libevdev* description = libevdev_new();
    libevdev_set_name(description, "Velorin virtual keyboard");
    libevdev_set_id_bustype(description, BUS_VIRTUAL);
    libevdev_enable_event_type(description, EV_KEY);
    // The device's key set is fixed when uinput creates it, so every key that may ever be written
    // is enabled here.
    for (int code : allLinuxKeys()) {
        libevdev_enable_event_code(description, EV_KEY, static_cast<unsigned>(code), nullptr);
    }
    // The call returns 0 on success or a negative errno, hence -rc in the message.
    if (const int rc = libevdev_uinput_create_from_device(description, fd.get(), &device_); rc == 0) {
        fd_ = std::move(fd);
        const char* node = libevdev_uinput_get_devnode(device_);
        qCDebug(logKeys) << "virtual keyboard: made" << (node ? node : "(no node named)");
    } else {
        // Keeps device_ null so the next ensure or write retries.
        device_ = nullptr;
        qCDebug(logKeys) << "virtual keyboard: uinput refused the device -"
                         << std::generic_category().message(-rc).c_str();
    }
    // The description is only a template for creation and is freed on both outcomes.
    libevdev_free(description);
    return device_ != nullptr;
}

bool VirtualKeyboard::write(const std::vector<KeyWrite>& writes) {
    std::lock_guard lock(mutex_);
    if (!ensureLocked()) return false;
    // An empty sessionActive_ counts as the active session.
    const bool away = sessionActive_ && !sessionActive_();
    if (away) qCDebug(logKeys) << "keys held back: another user's session is on the seat";
    const std::vector<KeyWrite> allowed = away ? writableWhileAway(writes) : writes;
    // Starts false when any press was held back, so such a write reports false even if every
    // release goes out.
    bool written = allowed.size() == writes.size();
    for (const auto& w : allowed) {
        // Each write is made before `&& written` is evaluated, so a failed key does not stop the
        // later ones from being written.
        written = libevdev_uinput_write_event(device_, EV_KEY, static_cast<unsigned>(w.code), w.value) == 0 &&
                  libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0) == 0 && written;
    }
    // While away, the held-back message already explains the false result.
    if (!written && !away) qCDebug(logKeys) << "virtual keyboard: a key could not be written";
    return written;
}

std::optional<std::string> VirtualKeyboard::deviceNode() {
    std::lock_guard lock(mutex_);
    if (!device_) return std::nullopt;
    const char* node = libevdev_uinput_get_devnode(device_);
    if (!node) return std::nullopt;
    return std::string(node);
}

}  // namespace velorin::linux_platform
