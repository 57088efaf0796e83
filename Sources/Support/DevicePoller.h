#pragma once
// Reads a changing set of input devices: the event nodes of one folder
// (/dev/input), on a thread of its own. Nodes that appear later, or become
// readable when their permissions change, are opened as they do; a node whose
// device went away is closed. What a node is and what its input means is the
// owner's: the poller only opens, waits and closes.

#include <functional>
#include <map>
#include <string>
#include <thread>

#include "Support/UniqueFd.h"

namespace velorin {

class DevicePoller {
public:
    struct Handlers {
        // A node just opened (read-only, non-blocking): whether to keep reading it.
        std::function<bool(int fd, const std::string& node)> accept;
        // A kept node has input (or an error): read it. False when its device is gone.
        std::function<bool(int fd)> readable;
        // A kept node whose device went away, just before it is closed.
        std::function<void(int fd)> gone;
        // Optional: a node that could not be opened, with the errno (it is tried
        // again when the folder changes, as its permissions may have).
        std::function<void(const std::string& node, int error)> unopened;
    };

    // Opens the nodes there are before returning (`accept` runs on the caller's
    // thread for those), then watches and reads on a thread of its own, where
    // every later call of the handlers runs.
    DevicePoller(std::string folder, Handlers handlers);
    // Stops the thread, then closes every node (without `gone`).
    ~DevicePoller();
    DevicePoller(const DevicePoller&) = delete;
    DevicePoller& operator=(const DevicePoller&) = delete;

private:
    void scan();
    void run();

    std::string folder_;
    Handlers handlers_;
    std::map<std::string, UniqueFd> open_;  // node → its descriptor; the thread's own once it runs
    UniqueFd wake_;
    std::thread thread_;
};

// Whether `name` is an evdev event node's: "event" and its number.
bool isEventNodeName(const std::string& name);

}  // namespace velorin
