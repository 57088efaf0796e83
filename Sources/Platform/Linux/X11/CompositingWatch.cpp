/*
 * Tracks whether a compositing manager holds the current screen's _NET_WM_CM_S<n> selection, on a
 * private XCB connection. The constructor checks XFixes, negotiates its version, interns the
 * selection atom, subscribes to owner changes on the root and reads the owner once. Any failure
 * disconnects and leaves State empty, so every later call reports unconnected. processEvents folds
 * queued selection notices into State::active; synchronize forces a round trip before it.
 */
#include "Platform/Linux/X11/CompositingWatch.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

#include "Support/Freed.h"

namespace velorin::linux_platform {

// Filled in only after every setup step succeeds; connection stays null otherwise, and isConnected
// and the destructor test exactly that.
struct CompositingWatch::State {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE;
    // XFixes event codes are offset by the extension's first_event on this connection, so the
    // selection-notify code is worked out once at setup.
    std::uint8_t notifyEvent = 0;
    bool active = false;
};

CompositingWatch::CompositingWatch(const char* display) : state_(std::make_unique<State>()) {
    const char* name = display ? display : std::getenv("DISPLAY");
    if (!name || !*name) return;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(name, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Advances the root iterator to the screen number xcb_connect picked; a number past the last
    // screen leaves rem at zero and fails the check below.
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!xfixes || !xfixes->present || !screens.rem) {
        xcb_disconnect(c);
        return;
    }
    const xcb_window_t root = screens.data->root;
    // XFixes answers nothing until told which version its client speaks.
    const Freed<xcb_xfixes_query_version_reply_t> version{xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr)};
    // Screen 0 gives "_NET_WM_CM_S0".
    const std::string selectionName = "_NET_WM_CM_S" + std::to_string(screenNumber);
    const Freed<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(selectionName.size()), selectionName.c_str()), nullptr)};
    if (!version || !atom) {
        xcb_disconnect(c);
        return;
    }
    state_->connection = c;
    state_->selection = atom->atom;
    state_->notifyEvent = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // A manager that crashes never gives the selection up: its window's end
    // and its client's end count as losing it too.
    xcb_xfixes_select_selection_input(c, root, state_->selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    const Freed<xcb_get_selection_owner_reply_t> owner{
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, state_->selection), nullptr)};
    // A missing reply counts as no compositor.
    state_->active = owner && owner->owner != XCB_WINDOW_NONE;
    // Notices that came before the answer tell an older story than it.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c)) std::free(event);
}

CompositingWatch::~CompositingWatch() {
    if (state_->connection) xcb_disconnect(state_->connection);
}

bool CompositingWatch::isConnected() const {
    return state_->connection && !xcb_connection_has_error(state_->connection);
}

int CompositingWatch::fileDescriptor() const {
    return state_->connection ? xcb_get_file_descriptor(state_->connection) : -1;
}

bool CompositingWatch::active() const { return state_->active; }

bool CompositingWatch::processEvents(bool readSocket) {
    if (!isConnected()) return false;
    xcb_connection_t* c = state_->connection;
    const bool before = state_->active;
    while (xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c)) {
        // Masking 0x80 drops the flag carried by events sent from another client, so those match
        // too.
        if ((event->response_type & ~0x80) == state_->notifyEvent) {
            const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
            if (notice->selection == state_->selection) {
                // Window-destroy and client-close notices, and a set-owner notice naming no
                // window, all leave it false.
                state_->active = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                                 notice->owner != XCB_WINDOW_NONE;
            }
        }
        std::free(event);
    }
    // Compared with the value at entry only, so a loss and a regain within one batch return false.
    return state_->active != before;
}

bool CompositingWatch::synchronize() {
    if (!isConnected()) return false;
    // The reply is waited for and dropped; events the server sent before it are queued by then, so
    // processEvents(false) reads them without touching the socket.
    const Freed<xcb_get_input_focus_reply_t> reply{
        xcb_get_input_focus_reply(state_->connection, xcb_get_input_focus(state_->connection), nullptr)};
    return processEvents(false);
}

}  // namespace velorin::linux_platform
