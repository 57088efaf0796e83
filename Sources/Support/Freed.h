#pragma once
// Owns what a C library hands over to be released with free(): xcb replies,
// strings from libsystemd and the like.

#include <cstdlib>
#include <memory>

namespace velorin {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

// `Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, cookie, nullptr)};`
// is null when the call failed, and freed with its scope.
template <typename T>
using Freed = std::unique_ptr<T, FreeDeleter>;

}  // namespace velorin
