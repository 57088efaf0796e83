/*
 * Queries and steers the windows of an EWMH window manager over one XCB connection: describing
 * client windows, measuring, moving and resizing their visible frames, activating and iconifying
 * them, toggling show-desktop, and sending startup-notification messages. Independent requests go
 * out before any reply is read, so each batch costs one round trip. Moves and resizes first clear
 * maximised and full-screen states, then send the request and poll the frame until it reaches the
 * target, settles elsewhere or settleTime runs out. Startup feedback and server-time queries use a
 * second connection, opened on first use, with a hidden window. processEvents turns root property
 * changes into Change callbacks.
 */
#include "Platform/Linux/X11/X11Desktop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <poll.h>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include "Platform/Linux/Apps/StartupNotification.h"
#include "Support/Freed.h"

namespace velorin::linux_platform {

struct X11Desktop::State {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    // Set only when the EWMH atoms were interned; isConnected requires it, and the destructor
    // wipes ewmh only then.
    bool ewmhReady = false;
    int screenNumber = 0;
    // Root of screenNumber, filled only once EWMH setup succeeds.
    xcb_window_t root = 0;
    // Interned at construction, staying XCB_ATOM_NONE if the intern fails; iconify checks for that
    // on WM_CHANGE_STATE.
    xcb_atom_t gtkFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t wmChangeState = XCB_ATOM_NONE;
    xcb_atom_t startupId = XCB_ATOM_NONE;
    std::string displayName;
    // The windows iconified to show the desktop for a window manager that
    // cannot show it itself, given back on the next toggle.
    std::vector<xcb_window_t> iconifiedForDesktop;
    // Startup notification's own connection: waiting there for the event that
    // carries the time takes no event from the main connection's reader.
    xcb_connection_t* feedback = nullptr;
    // The hidden window on feedback: the sender named in startup messages and the target of
    // serverTime's property change.
    xcb_window_t feedbackWindow = 0;
    // Interned on the feedback connection when it opens.
    xcb_atom_t startupInfoBegin = XCB_ATOM_NONE, startupInfo = XCB_ATOM_NONE, timestamp = XCB_ATOM_NONE;
};

namespace {
// Sends the intern request without waiting; pairing it with atomReply later lets several atoms
// share one round trip.
xcb_intern_atom_cookie_t internAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

// Blocks for the reply; a failed request yields XCB_ATOM_NONE.
xcb_atom_t atomReply(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    Freed<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(c, cookie, nullptr)};
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Four CARDINALs: left, right, top, bottom.
FrameEdges edgesReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    // Anything but 32-bit data of at least 16 bytes gives zero edges, so an absent
    // _GTK_FRAME_EXTENTS means no shadow.
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(c, cookie, nullptr)};
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 16) return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3])};
}

using SteadyClock = std::chrono::steady_clock;

// Within a pixel: frames in points are rounded to pixels on the way.
bool near(double a, double b) { return std::abs(a - b) <= 1; }
// Both coordinates must be within a pixel; near(Size) does the same for width and height.
bool near(Point a, Point b) { return near(a.x, b.x) && near(a.y, b.y); }
bool near(Size a, Size b) { return near(a.width, b.width) && near(a.height, b.height); }

}  // namespace

X11Desktop::X11Desktop(const char* display) : state_(std::make_unique<State>()) {
    const char* name = display ? display : std::getenv("DISPLAY");
    if (!name || !*name) return;
    int screen = 0;
    // xcb_connect reports the screen named in the display string, so ":0.1" gives 1.
    xcb_connection_t* c = xcb_connect(name, &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    // The connection is kept even when EWMH setup fails below, so the destructor still closes it
    // while isConnected stays false.
    state_->connection = c;
    state_->screenNumber = screen;
    state_->displayName = name;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(c, &state_->ewmh);
    state_->ewmhReady = xcb_ewmh_init_atoms_replies(&state_->ewmh, cookies, nullptr) != 0;
    if (!state_->ewmhReady) return;
    // The screens array is indexed by the screen number xcb_connect returned.
    state_->root = state_->ewmh.screens[screen]->root;
    const auto gtk = internAtom(c, "_GTK_FRAME_EXTENTS");
    const auto change = internAtom(c, "WM_CHANGE_STATE");
    const auto startup = internAtom(c, "_NET_STARTUP_ID");
    // The three intern requests went out together; their replies are only collected now.
    state_->gtkFrameExtents = atomReply(c, gtk);
    state_->wmChangeState = atomReply(c, change);
    state_->startupId = atomReply(c, startup);
    // Activation and client-list changes arrive as property changes on the root.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Only PropertyNotify on the root is selected; processEvents looks for nothing else.
    xcb_change_window_attributes(c, state_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

// The feedback connection closes first, and ewmh is wiped before the connection it was built on
// goes away.
X11Desktop::~X11Desktop() {
    if (state_->feedback) xcb_disconnect(state_->feedback);
    if (state_->ewmhReady) xcb_ewmh_connection_wipe(&state_->ewmh);
    if (state_->connection) xcb_disconnect(state_->connection);
}

bool X11Desktop::isConnected() const {
    return state_->connection && state_->ewmhReady && !xcb_connection_has_error(state_->connection);
}

int X11Desktop::fileDescriptor() const { return isConnected() ? xcb_get_file_descriptor(state_->connection) : -1; }

// The four requests that describe a window, sent together so that many
// windows cost one round trip rather than four each.
struct X11Desktop::DescribeCookies {
    xcb_window_t window;
    // One cookie per property; collectDescription claims each one in turn.
    xcb_get_property_cookie_t pid, windowClass, name, state, startupId;
};

// Sends all five requests without waiting; the startup id is read up to 256 32-bit words, which is
// 1024 bytes.
X11Desktop::DescribeCookies X11Desktop::requestDescription(std::uint32_t window) {
    auto* c = state_->connection;
    auto& e = state_->ewmh;
    return {window,
            xcb_ewmh_get_wm_pid(&e, window),
            xcb_icccm_get_wm_class(c, window),
            xcb_ewmh_get_wm_name(&e, window),
            xcb_ewmh_get_wm_state(&e, window),
            xcb_get_property(c, 0, window, state_->startupId, XCB_GET_PROPERTY_TYPE_ANY, 0, 256)};
}

// Blocks on each cookie in turn. A property that is missing or malformed leaves its field at the
// default, so a window without properties still comes back with just its id.
X11Window X11Desktop::collectDescription(const DescribeCookies& k) {
    auto* c = state_->connection;
    auto& e = state_->ewmh;
    X11Window w;
    w.id = k.window;
    std::uint32_t pid = 0;
    if (xcb_ewmh_get_wm_pid_reply(&e, k.pid, &pid, nullptr)) w.pid = static_cast<std::int32_t>(pid);
    xcb_icccm_get_wm_class_reply_t cls;
    if (xcb_icccm_get_wm_class_reply(c, k.windowClass, &cls, nullptr)) {
        w.instance = cls.instance_name ? cls.instance_name : "";
        w.windowClass = cls.class_name ? cls.class_name : "";
        xcb_icccm_get_wm_class_reply_wipe(&cls);
    }
    xcb_ewmh_get_utf8_strings_reply_t title;
    if (xcb_ewmh_get_wm_name_reply(&e, k.name, &title, nullptr)) {
        // Takes strings_len bytes rather than stopping at a terminator.
        w.title.assign(title.strings, title.strings_len);
        xcb_ewmh_get_utf8_strings_reply_wipe(&title);
    }
    xcb_ewmh_get_atoms_reply_t states;
    if (xcb_ewmh_get_wm_state_reply(&e, k.state, &states, nullptr)) {
        for (std::uint32_t i = 0; i < states.atoms_len; ++i) {
            // Only the hidden state is kept; every other state atom is ignored.
            if (states.atoms[i] == e._NET_WM_STATE_HIDDEN) w.hidden = true;
        }
        xcb_ewmh_get_atoms_reply_wipe(&states);
    }
    Freed<xcb_get_property_reply_t> startup{xcb_get_property_reply(c, k.startupId, nullptr)};
    // Only 8-bit data is taken as the id; other formats leave it empty.
    if (startup && startup->format == 8) {
        w.startupId.assign(static_cast<const char*>(xcb_get_property_value(startup.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(startup.get())));
    }
    return w;
}

std::optional<X11Window> X11Desktop::describe(std::uint32_t window) {
    // Sends and collects in one step; clientWindows instead splits the two halves across many
    // windows.
    if (!isConnected() || window == 0) return std::nullopt;
    return collectDescription(requestDescription(window));
}

std::optional<X11Window> X11Desktop::activeWindow() {
    if (!isConnected()) return std::nullopt;
    xcb_window_t active = 0;
    if (!xcb_ewmh_get_active_window_reply(
            &state_->ewmh, xcb_ewmh_get_active_window(&state_->ewmh, state_->screenNumber), &active, nullptr)) {
        return std::nullopt;
    }
    // An active-window value of 0, meaning none, reaches describe and comes back as nullopt.
    return describe(active);
}

std::vector<X11Window> X11Desktop::clientWindows() {
    std::vector<X11Window> out;
    if (!isConnected()) return out;
    auto& e = state_->ewmh;
    xcb_ewmh_get_windows_reply_t list;
    // The stacking list, bottom to top, is preferred and the plain client list is the fallback; if
    // neither can be read the result is empty.
    if (!xcb_ewmh_get_client_list_stacking_reply(&e, xcb_ewmh_get_client_list_stacking(&e, state_->screenNumber), &list,
                                                 nullptr) &&
        !xcb_ewmh_get_client_list_reply(&e, xcb_ewmh_get_client_list(&e, state_->screenNumber), &list, nullptr)) {
        return out;
    }
    std::vector<DescribeCookies> cookies;
    cookies.reserve(list.windows_len);
    // Every request goes out before any reply is read, so n windows cost about one round trip
    // instead of n; zero entries are skipped.
    for (std::uint32_t i = 0; i < list.windows_len; ++i) {
        if (list.windows[i] != 0) cookies.push_back(requestDescription(list.windows[i]));
    }
    // The id list is no longer needed once the cookies hold each window.
    xcb_ewmh_get_windows_reply_wipe(&list);
    out.reserve(cookies.size());
    for (const auto& k : cookies) out.push_back(collectDescription(k));
    return out;
}

std::optional<Rect> X11Desktop::outerFrame(std::uint32_t window) {
    auto* c = state_->connection;
    // The window manager's frame is the client's ancestor just below the root.
    xcb_window_t top = window;
    // Walks parent links up to 16 levels, one round trip per step. A window that is itself a child
    // of the root is its own frame.
    for (int depth = 0; depth < 16; ++depth) {
        Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr)};
        if (!tree) return std::nullopt;
        if (tree->parent == state_->root || tree->parent == XCB_WINDOW_NONE) break;
        top = tree->parent;
    }
    Freed<xcb_get_geometry_reply_t> geo{xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr)};
    if (!geo) return std::nullopt;
    // A child of the root: its position is its border's outer corner, in root pixels.
    const double border = geo->border_width;
    return Rect{{static_cast<double>(geo->x), static_cast<double>(geo->y)},
                {geo->width + 2 * border, geo->height + 2 * border}};
}

std::optional<WindowParts> X11Desktop::parts(std::uint32_t window) {
    if (!isConnected() || window == 0) return std::nullopt;
    auto* c = state_->connection;
    // All four asked at once: one round trip.
    const auto geoCookie = xcb_get_geometry(c, window);
    // Translating the client's (0, 0) to the root gives its position in root pixels, however
    // deeply it is nested.
    const auto posCookie = xcb_translate_coordinates(c, window, state_->root, 0, 0);
    const auto decoCookie = xcb_ewmh_get_frame_extents(&state_->ewmh, window);
    const auto shadowCookie = xcb_get_property(c, 0, window, state_->gtkFrameExtents, XCB_ATOM_CARDINAL, 0, 4);
    // All four replies are claimed before the null check, so none is left waiting on the
    // connection.
    Freed<xcb_get_geometry_reply_t> geo{xcb_get_geometry_reply(c, geoCookie, nullptr)};
    Freed<xcb_translate_coordinates_reply_t> pos{xcb_translate_coordinates_reply(c, posCookie, nullptr)};
    xcb_ewmh_get_extents_reply_t ext{};
    const bool decorated = xcb_ewmh_get_frame_extents_reply(&state_->ewmh, decoCookie, &ext, nullptr) != 0;
    const FrameEdges shadow = edgesReply(c, shadowCookie);
    if (!geo || !pos) return std::nullopt;
    WindowParts p;
    p.client = Rect{{static_cast<double>(pos->dst_x), static_cast<double>(pos->dst_y)},
                    {static_cast<double>(geo->width), static_cast<double>(geo->height)}};
    // Stays empty when the window manager sets no _NET_FRAME_EXTENTS, and the frame window's reach
    // then stands in for it.
    std::optional<FrameEdges> declared;
    if (decorated) {
        declared = FrameEdges{static_cast<double>(ext.left), static_cast<double>(ext.right),
                              static_cast<double>(ext.top), static_cast<double>(ext.bottom)};
    }
    // Further round trips; without the frame window, no parts are returned.
    const auto outer = outerFrame(window);
    if (!outer) return std::nullopt;
    p.decorations = decorationsWithin(p.client, *outer, declared);
    p.shadow = shadow;
    return p;
}

// The rectangle the user sees, in root pixels; nullopt when disconnected or when the window can't
// be measured.
std::optional<Rect> X11Desktop::frame(std::uint32_t window) {
    const auto p = parts(window);
    if (!p) return std::nullopt;
    return p->visibleFrame();
}

bool X11Desktop::leaveFixedStates(std::uint32_t window) {
    auto& e = state_->ewmh;
    auto fixedStates = [&] {
        std::vector<xcb_atom_t> found;
        xcb_ewmh_get_atoms_reply_t states;
        if (xcb_ewmh_get_wm_state_reply(&e, xcb_ewmh_get_wm_state(&e, window), &states, nullptr)) {
            for (std::uint32_t i = 0; i < states.atoms_len; ++i) {
                const xcb_atom_t a = states.atoms[i];
                if (a == e._NET_WM_STATE_MAXIMIZED_VERT || a == e._NET_WM_STATE_MAXIMIZED_HORZ ||
                    a == e._NET_WM_STATE_FULLSCREEN) {
                    found.push_back(a);
                }
            }
            xcb_ewmh_get_atoms_reply_wipe(&states);
        }
        return found;
    };
    const auto found = fixedStates();
    // Nothing to leave means no request and no wait.
    if (found.empty()) return true;
    // A maximised, tiled (maximised one way) or full-screen window stays where
    // the window manager keeps it: it leaves that state first.
    for (std::size_t i = 0; i < found.size(); i += 2) {
        // Each _NET_WM_STATE message carries two properties, so states go in pairs: three found
        // send (vert, horz) and then (fullscreen, none).
        xcb_ewmh_request_change_wm_state(&e, state_->screenNumber, window, XCB_EWMH_WM_STATE_REMOVE, found[i],
                                         i + 1 < found.size() ? found[i + 1] : xcb_atom_t{XCB_ATOM_NONE},
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    }
    xcb_flush(state_->connection);
    // Rechecks the state every 5 ms until it has cleared or settleTime has passed. A state still
    // set at the end means failure, and callers then send no move or resize.
    const auto deadline = SteadyClock::now() + settleTime;
    while (SteadyClock::now() < deadline) {
        if (!isConnected()) return false;
        if (fixedStates().empty()) return true;
        poll(nullptr, 0, 5);
    }
    return false;
}

bool X11Desktop::settles(std::uint32_t window, const Rect& before, const std::function<bool(const Rect&)>& reached) {
    // Window managers answer a request by configuring the window, or not at
    // all: wait for the frame to get there, to change and hold still (the
    // window manager placed it its own way), or for the time to run out.
    const auto deadline = SteadyClock::now() + settleTime;
    std::optional<Rect> last;
    int steady = 0;
    for (;;) {
        if (!isConnected()) return false;
        const auto now = frame(window);
        if (!now) return false;
        if (reached(*now)) return true;
        // Movement is judged against the starting frame within a pixel, while the steady count
        // below needs exact repeats.
        const bool moved = !(near(now->origin, before.origin) && near(now->size, before.size));
        // Counts consecutive reads that match the previous one exactly; any change resets it to 0.
        steady = last && *last == *now ? steady + 1 : 0;
        last = now;
        // Ten identical reads after a move, about 50 ms of sleeps plus round trips, count as the
        // window manager's own placement.
        if (moved && steady >= 10) return true;
        // At the deadline, any move counts as success and no move as failure.
        if (SteadyClock::now() >= deadline) return moved;
        poll(nullptr, 0, 5);
    }
}

bool X11Desktop::moveFrame(std::uint32_t window, Point topLeft) {
    if (!isConnected()) return false;
    if (!leaveFixedStates(window)) return false;
    const auto p = parts(window);
    if (!p) return false;
    const Rect before = p->visibleFrame();
    // The target is snapped to whole pixels first, and both the request and the reached test use
    // the snapped value.
    const Point target{static_cast<double>(std::lround(topLeft.x)), static_cast<double>(std::lround(topLeft.y))};
    // With a 20-pixel shadow on the left and top, a visible corner at (100, 50) puts the outer
    // frame at (80, 30).
    const Point outer = p->outerOrigin(target);
    // North-west gravity places the outer frame's corner at the given point.
    const auto flags = static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(XCB_EWMH_MOVERESIZE_WINDOW_X |
                                                                           XCB_EWMH_MOVERESIZE_WINDOW_Y);
    // The coordinates travel as 32-bit words; negative ones keep their sign.
    xcb_ewmh_request_moveresize_window(
        &state_->ewmh, state_->screenNumber, window, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags,
        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(outer.x))),
        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(outer.y))), 0, 0);
    xcb_flush(state_->connection);
    // Done once the visible corner is within a pixel of the target; the size is not checked.
    return settles(window, before, [&](const Rect& now) { return near(now.origin, target); });
}

bool X11Desktop::resizeFrame(std::uint32_t window, Size size) {
    if (!isConnected()) return false;
    if (!leaveFixedStates(window)) return false;
    const auto p = parts(window);
    if (!p) return false;
    // The request sizes the client; the frame adds the decorations around it
    // and takes off the shadow inside it.
    const Size client = p->clientSize(size);
    // A visible 800 by 600 with a 30-pixel title bar and a 20-pixel shadow on each side asks for a
    // client of 840 by 610.
    const long w = std::lround(client.width);
    const long h = std::lround(client.height);
    // Sizes outside 1 to 32767 are refused before the resize request is sent.
    if (w < 1 || h < 1 || w > 32767 || h > 32767) return false;
    const Rect before = p->visibleFrame();
    // The size the window manager is expected to settle on: the client's size hints applied to the
    // request, then grown back to a visible size, so a window that snaps to increments still
    // counts as reached.
    const Size expected =
        p->visibleSize(constrainedClientSize({static_cast<double>(w), static_cast<double>(h)}, sizeHints(window)));
    const auto flags = static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(XCB_EWMH_MOVERESIZE_WINDOW_WIDTH |
                                                                           XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT);
    xcb_ewmh_request_moveresize_window(&state_->ewmh, state_->screenNumber, window, XCB_GRAVITY_NORTH_WEST,
                                       XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags, 0, 0, static_cast<std::uint32_t>(w),
                                       static_cast<std::uint32_t>(h));
    xcb_flush(state_->connection);
    return settles(window, before, [&](const Rect& now) { return near(now.size, expected); });
}

// Only hint groups whose flag is set are filled. If the property can't be read, all stay empty and
// constrainedClientSize leaves the request unchanged.
SizeHints X11Desktop::sizeHints(std::uint32_t window) {
    auto* c = state_->connection;
    xcb_size_hints_t h{};
    SizeHints out;
    if (!xcb_icccm_get_wm_normal_hints_reply(c, xcb_icccm_get_wm_normal_hints(c, window), &h, nullptr)) return out;
    auto size = [](std::int32_t w, std::int32_t hh) { return Size{static_cast<double>(w), static_cast<double>(hh)}; };
    if (h.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE) out.minimum = size(h.min_width, h.min_height);
    if (h.flags & XCB_ICCCM_SIZE_HINT_P_MAX_SIZE) out.maximum = size(h.max_width, h.max_height);
    if (h.flags & XCB_ICCCM_SIZE_HINT_BASE_SIZE) out.base = size(h.base_width, h.base_height);
    if (h.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC) out.increment = size(h.width_inc, h.height_inc);
    return out;
}

// Asks the window manager as a pager-type source with the current time; returns true once the
// message is flushed, without waiting to see the window activated.
bool X11Desktop::activate(std::uint32_t window) {
    if (!isConnected()) return false;
    xcb_ewmh_request_change_active_window(&state_->ewmh, state_->screenNumber, window,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME, 0);
    xcb_flush(state_->connection);
    return true;
}

bool X11Desktop::iconify(std::uint32_t window) {
    if (!isConnected()) return false;
    auto* c = state_->connection;
    // Without the WM_CHANGE_STATE atom there is no message to send.
    if (state_->wmChangeState == XCB_ATOM_NONE) return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = state_->wmChangeState;
    ev.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    // The ICCCM iconify request is WM_CHANGE_STATE naming the window with IconicState, sent to the
    // root with the redirect and notify masks so the window manager receives it.
    xcb_send_event(c, 0, state_->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}

// Reads _NET_SUPPORTED afresh on each call; an unreadable list counts as not supported.
bool X11Desktop::supports(xcb_atom_t hint) {
    auto& e = state_->ewmh;
    xcb_ewmh_get_atoms_reply_t supported;
    if (!xcb_ewmh_get_supported_reply(&e, xcb_ewmh_get_supported(&e, state_->screenNumber), &supported, nullptr)) {
        return false;
    }
    const bool found = std::find(supported.atoms, supported.atoms + supported.atoms_len, hint) !=
                       supported.atoms + supported.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&supported);
    return found;
}

bool X11Desktop::toggleShowingDesktop() {
    if (!isConnected()) return false;
    if (!supports(state_->ewmh._NET_SHOWING_DESKTOP)) return toggleDesktopByIconifying();
    std::uint32_t showing = 0;
    // If the read fails, showing stays 0 and the toggle asks for the desktop to be shown.
    xcb_ewmh_get_showing_desktop_reply(&state_->ewmh, xcb_ewmh_get_showing_desktop(&state_->ewmh, state_->screenNumber),
                                       &showing, nullptr);
    // Written out here: the helper library's request names no window, and
    // window managers take this message only when it names the root.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = state_->root;
    ev.type = state_->ewmh._NET_SHOWING_DESKTOP;
    ev.data.data32[0] = showing ? 0 : 1;
    xcb_send_event(state_->connection, 0, state_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(state_->connection);
    return true;
}

bool X11Desktop::toggleDesktopByIconifying() {
    auto& e = state_->ewmh;
    auto& iconified = state_->iconifiedForDesktop;
    const auto clients = clientWindows();
    auto stillHidden = [&](xcb_window_t w) {
        return std::any_of(clients.begin(), clients.end(), [&](const X11Window& c) { return c.id == w && c.hidden; });
    };
    // Restores only if at least one remembered window is still hidden; if the user brought them
    // all back, this call iconifies afresh instead.
    if (std::any_of(iconified.begin(), iconified.end(), stillHidden)) {
        // Mapping an iconified window makes it normal again; bottom first, so
        // the stack comes back as it was.
        for (const xcb_window_t w : iconified) {
            if (stillHidden(w)) xcb_map_window(state_->connection, w);
        }
        xcb_flush(state_->connection);
        // Forgotten once mapped, so the next toggle hides again.
        iconified.clear();
        return true;
    }
    iconified.clear();
    // When the stacking list was available, clients come bottom first, and that is the order kept
    // for restoring.
    for (const auto& c : clients) {
        if (c.hidden) continue;
        // Panels and the desktop itself stay.
        bool kept = false;
        xcb_ewmh_get_atoms_reply_t types;
        // One round trip per client to read its types.
        if (xcb_ewmh_get_wm_window_type_reply(&e, xcb_ewmh_get_wm_window_type(&e, c.id), &types, nullptr)) {
            for (std::uint32_t i = 0; i < types.atoms_len; ++i) {
                kept = kept || types.atoms[i] == e._NET_WM_WINDOW_TYPE_DOCK ||
                       types.atoms[i] == e._NET_WM_WINDOW_TYPE_DESKTOP;
            }
            xcb_ewmh_get_atoms_reply_wipe(&types);
        }
        if (kept) continue;
        // Only windows whose iconify message was sent are remembered.
        if (iconify(c.id)) iconified.push_back(c.id);
    }
    return true;
}

bool X11Desktop::openFeedbackConnection() {
    // Opened once and reused; once it has an error, this keeps returning false without
    // reconnecting.
    if (state_->feedback) return !xcb_connection_has_error(state_->feedback);
    if (!isConnected()) return false;
    int screen = 0;
    // Uses the same display as the main connection.
    xcb_connection_t* c = xcb_connect(state_->displayName.c_str(), &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return false;
    }
    state_->feedback = c;
    // Never mapped: it names the messages' sender and takes the property
    // changes that tell the time.
    const xcb_window_t window = xcb_generate_id(c);
    // Values follow the mask's bit order, override-redirect before event mask, as X requires;
    // override-redirect keeps the window manager from managing the window.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, state_->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    state_->feedbackWindow = window;
    const auto begin = internAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const auto info = internAtom(c, "_NET_STARTUP_INFO");
    const auto timestamp = internAtom(c, "_VELORIN_TIMESTAMP");
    state_->startupInfoBegin = atomReply(c, begin);
    state_->startupInfo = atomReply(c, info);
    state_->timestamp = atomReply(c, timestamp);
    return !xcb_connection_has_error(c) && state_->startupInfoBegin != XCB_ATOM_NONE &&
           state_->startupInfo != XCB_ATOM_NONE;
}

int X11Desktop::screenNumber() const { return state_->screenNumber; }

std::optional<std::uint32_t> X11Desktop::serverTime() {
    if (!openFeedbackConnection()) return std::nullopt;
    auto* c = state_->feedback;
    // Appending nothing changes nothing, yet the server reports the change
    // with its time.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, state_->feedbackWindow, state_->timestamp, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
    // Waits up to one second, reading whatever is queued and then sleeping on the socket for at
    // most 50 ms at a time.
    const auto deadline = SteadyClock::now() + std::chrono::seconds(1);
    while (SteadyClock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            std::optional<std::uint32_t> time;
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
                // Other events on this connection are dropped; only the notice for this window's
                // timestamp property ends the wait.
                if (p->window == state_->feedbackWindow && p->atom == state_->timestamp) time = p->time;
            }
            std::free(event);
            if (time) return time;
        }
        if (xcb_connection_has_error(c)) return std::nullopt;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, 50);
    }
    return std::nullopt;
}

// nullopt when disconnected or when _NET_CURRENT_DESKTOP can't be read.
std::optional<std::uint32_t> X11Desktop::currentDesktop() {
    if (!isConnected()) return std::nullopt;
    std::uint32_t desktop = 0;
    if (!xcb_ewmh_get_current_desktop_reply(
            &state_->ewmh, xcb_ewmh_get_current_desktop(&state_->ewmh, state_->screenNumber), &desktop, nullptr)) {
        return std::nullopt;
    }
    return desktop;
}

bool X11Desktop::broadcastStartupMessage(std::string_view message) {
    if (!openFeedbackConnection()) return false;
    auto* c = state_->feedback;
    bool first = true;
    // startupMessagePieces splits the text. The first piece goes as _NET_STARTUP_INFO_BEGIN and
    // the rest as _NET_STARTUP_INFO, which is how receivers tell where a message starts.
    for (const auto& piece : startupMessagePieces(message)) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 8;
        ev.window = state_->feedbackWindow;
        ev.type = first ? state_->startupInfoBegin : state_->startupInfo;
        std::memcpy(ev.data.data8, piece.data(), piece.size());
        // Sent to the root with the property-change mask, so it reaches every client that selected
        // property changes there.
        xcb_send_event(c, 0, state_->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&ev));
        first = false;
    }
    xcb_flush(c);
    return !xcb_connection_has_error(c);
}

void X11Desktop::processEvents(const std::function<void(Change)>& changed, bool readSocket) {
    if (!isConnected()) return;
    auto* c = state_->connection;
    // With readSocket false, only events already queued are handled, such as those read while
    // waiting for a reply.
    while (xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c)) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (p->window == state_->root) {
                // Only root changes to _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST are reported, and
                // the callback can run several times per call, once per matching event.
                if (p->atom == state_->ewmh._NET_ACTIVE_WINDOW) changed(Change::activeWindow);
                if (p->atom == state_->ewmh._NET_CLIENT_LIST) changed(Change::clientList);
            }
        }
        // Every other event is freed without being reported.
        std::free(event);
    }
}

}  // namespace velorin::linux_platform
