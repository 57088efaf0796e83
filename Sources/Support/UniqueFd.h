#pragma once
// One owner for a file descriptor: closed when its owner goes, or when the
// owner takes another. Move-only, so a descriptor is never closed twice.

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velorin {

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    // Takes `fd` over; a negative one (a failed open) owns nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    // Gives the descriptor up without closing it.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes the one held, if any, and takes `fd`.
    void reset(int fd = -1) noexcept {
        const int old = std::exchange(fd_, fd < 0 ? -1 : fd);
        if (old >= 0) ::close(old);
    }
    // Closes now and tells how it went: 0, or the errno of a failed close
    // (for a file, written data may then be lost). Owns nothing afterwards.
    int close() noexcept {
        const int old = release();
        if (old < 0) return 0;
        return ::close(old) == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

}  // namespace velorin
