#pragma once
// The desktop's own system commands: its light/dark preference, putting the
// displays to sleep, locking the session and starting the screen saver. Each
// desktop has its own way; where it has none, a command fails with a text
// rather than doing nothing.

#include <functional>
#include <optional>
#include <string>

namespace velorin {

class SystemControls {
public:
    virtual ~SystemControls() = default;

    // What failed, in words that follow "Couldn't open " ("kscreen-doctor",
    // "the light/dark setting (…)"). Told on the main thread, at most once,
    // of a failure that shows only after the call returned.
    using LateFailure = std::function<void(const std::string& what)>;

    // Each gives nothing when the command was carried out or handed to the
    // desktop, and what failed when it failed at once. None blocks beyond a
    // short timeout.
    virtual std::optional<std::string> toggleDarkMode(LateFailure failedLater) = 0;
    virtual std::optional<std::string> sleepDisplay(LateFailure failedLater) = 0;
    virtual std::optional<std::string> startScreenSaver(LateFailure failedLater) = 0;
    // Asks the session's manager to lock this session; false when there is
    // none to ask, so the caller presses the desktop's shortcut instead.
    virtual bool lockSession() = 0;
};

}  // namespace velorin
