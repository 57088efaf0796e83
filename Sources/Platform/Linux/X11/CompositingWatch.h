#pragma once
// Whether a compositing manager runs on an X11 screen: by convention it owns
// the screen's _NET_WM_CM_S<n> selection for as long as it runs. Followed
// through XFixes selection notices on a connection of its own, so a manager
// that starts or stops later is heard without asking again.

#include <memory>

namespace velorin::linux_platform {

class CompositingWatch {
public:
    // Connects to $DISPLAY (or `display`) and watches its default screen;
    // stays unconnected without an X server or its XFixes extension.
    explicit CompositingWatch(const char* display = nullptr);
    ~CompositingWatch();
    CompositingWatch(const CompositingWatch&) = delete;
    CompositingWatch& operator=(const CompositingWatch&) = delete;

    bool isConnected() const;
    int fileDescriptor() const;  // -1 when unconnected

    // The selection had an owner at the last notice (false when unconnected).
    bool active() const;

    // Handles the notices there are; whether active() changed. `readSocket`
    // false takes only those already read off the socket.
    bool processEvents(bool readSocket = true);
    // One round trip to the server, then processEvents(): every change the
    // server made before it has been heard.
    bool synchronize();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velorin::linux_platform
