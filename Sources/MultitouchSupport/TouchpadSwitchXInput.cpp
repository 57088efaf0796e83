/*
 * Keeps an XCB connection to one X server and reads the server's input devices from it. connect()
 * checks for XInput 2, interns the four property atoms and asks the root window for every device's
 * property and hierarchy events. The caller then polls fd(), calls takeEvents() to drain what
 * arrived, and calls devices() again when it returns true. devices() skips master devices, asks
 * each remaining device for all four properties, and passes the decoded replies to deviceNodeOf,
 * deviceEventsOf and tappingOf.
 */
#include "MultitouchSupport/TouchpadSwitchXInput.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "Support/Freed.h"

namespace velorin::multitouch {

namespace {

constexpr const char* deviceNodeName = "Device Node";
constexpr const char* deviceEnabledName = "Device Enabled";
constexpr const char* sendEventsName = "libinput Send Events Mode Enabled";
constexpr const char* tappingName = "libinput Tapping Enabled";

// In 4-byte units: far beyond a path or a few flags; a longer value is not one of ours.
constexpr std::uint32_t propertyLimit = 1024;

// Gives none when there is no reply or the property is not set on the device. The type is integer
// or string only for those X atoms, otherwise the default, and it becomes other whenever bytes
// were left unread. Each item is copied with memcpy because the items sit unaligned after the
// reply: with format 16 and three items, it reads bytes 0–1, 2–3 and 4–5.
std::optional<DeviceProperty> propertyOf(const xcb_input_xi_get_property_reply_t* reply) {
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    DeviceProperty property;
    property.format = reply->format;
    if (reply->type == XCB_ATOM_INTEGER) property.type = DeviceProperty::Type::integer;
    if (reply->type == XCB_ATOM_STRING) property.type = DeviceProperty::Type::string;
    // Cut short: neither a flag nor a whole path.
    if (reply->bytes_after != 0) property.type = DeviceProperty::Type::other;
    // The items follow the reply as they came, `num_items` of `format` bits.
    const auto* data = static_cast<const std::uint8_t*>(xcb_input_xi_get_property_items(reply));
    for (std::uint32_t i = 0; i < reply->num_items; ++i) {
        switch (reply->format) {
            case 8:
                property.items.push_back(data[i]);
                break;
            case 16: {
                std::uint16_t v;
                std::memcpy(&v, data + 2 * i, sizeof v);
                property.items.push_back(v);
                break;
            }
            case 32: {
                std::uint32_t v;
                std::memcpy(&v, data + 4 * i, sizeof v);
                property.items.push_back(v);
                break;
            }
            // A format other than 8, 16 or 32 returns at the first item, so the property comes
            // back with no items.
            default:
                return property;
        }
    }
    return property;
}

}  // namespace

// xcb_connect hands back a connection object even when it fails, so this destructor disconnects it
// on every early return from connect() as well. The order of atoms matches names[] in connect()
// and the order of the properties that devices() reads.
struct XInputDevices::Connection {
    xcb_connection_t* c = nullptr;
    std::uint8_t opcode = 0;
    std::array<xcb_atom_t, 4> atoms{};  // node, enabled, send events, tapping

    ~Connection() {
        if (c) xcb_disconnect(c);
    }
};

std::unique_ptr<XInputDevices> XInputDevices::connect(const std::string& display) {
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    // xcb_connect fills in the screen that the display string names, for example 1 for ":0.1".
    // That screen's root window is the one events are selected on.
    connection->c = xcb_connect(display.c_str(), &screenNumber);
    xcb_connection_t* c = connection->c;
    if (xcb_connection_has_error(c)) return nullptr;
    // The extension's major opcode is kept because takeEvents() uses it to recognise XInput's
    // generic events.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present) return nullptr;
    connection->opcode = extension->major_opcode;
    // This asks for XInput 2.0. Selecting XI2 events on the root window needs the server to answer
    // with major version 2 or higher.
    Freed<xcb_input_xi_query_version_reply_t> version{
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr)};
    if (!version || version->major_version < 2) return nullptr;

    // Made when missing: a driver that comes later names its properties with the same atoms.
    const char* names[] = {deviceNodeName, deviceEnabledName, sendEventsName, tappingName};
    // All four intern requests go out before any reply is awaited, so naming the atoms costs one
    // round trip instead of four.
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) {
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    for (int i = 0; i < 4; ++i) {
        Freed<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(c, cookies[i], nullptr)};
        if (!atom) return nullptr;
        connection->atoms[static_cast<std::size_t>(i)] = atom->atom;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the screen the display named. Reaching the end of the list first means that screen
    // does not exist.
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return nullptr;
    // The request wants each mask header followed directly by its mask words. mask_len 1 means
    // exactly one 32-bit word comes after head.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_PROPERTY | XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
    // The request is checked, so an error arrives here for this one request instead of later in
    // the event queue.
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_input_xi_select_events_checked(c, screens.data->root, 1, &mask.head));
    if (error) {
        std::free(error);
        return nullptr;
    }
    return std::unique_ptr<XInputDevices>(new XInputDevices(std::move(connection)));
}

XInputDevices::XInputDevices(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XInputDevices::~XInputDevices() = default;

int XInputDevices::fd() const { return xcb_get_file_descriptor(connection_->c); }

bool XInputDevices::broken() const { return xcb_connection_has_error(connection_->c) != 0; }

bool XInputDevices::takeEvents() {
    bool relevant = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->c)) {
        // Masking with 0x7f drops the sent-event bit. XInput 2 events arrive as GenericEvents that
        // carry the extension's opcode.
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension == connection_->opcode) {
                // A hierarchy event means a device was added, removed or switched, so the list
                // from devices() may no longer be right.
                if (generic->event_type == XCB_INPUT_HIERARCHY) relevant = true;
                if (generic->event_type == XCB_INPUT_PROPERTY) {
                    const auto* changed = reinterpret_cast<const xcb_input_property_event_t*>(event);
                    // A property change counts only when it is one of the four watched atoms, so
                    // changes to any other property are ignored.
                    for (const xcb_atom_t atom : connection_->atoms) {
                        if (changed->property == atom) relevant = true;
                    }
                }
            }
        }
        // The loop frees each event and runs until nothing is queued. Events left in XCB's queue
        // would not make fd() readable again.
        std::free(event);
    }
    return relevant;
}

std::vector<XInputDevice> XInputDevices::devices() {
    xcb_connection_t* c = connection_->c;
    std::vector<XInputDevice> found;
    // XCB_INPUT_DEVICE_ALL lists master and slave devices alike.
    Freed<xcb_input_xi_query_device_reply_t> list{
        xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr)};
    if (!list) return found;

    // Every question first, then every answer: one round trip for all devices.
    struct Asked {
        std::array<xcb_input_xi_get_property_cookie_t, 4> cookies;
    };
    std::vector<Asked> asked;
    for (auto it = xcb_input_xi_query_device_infos_iterator(list.get()); it.rem; xcb_input_xi_device_info_next(&it)) {
        // Master devices are the server's own; only the others are read from a node.
        if (it.data->type == XCB_INPUT_DEVICE_TYPE_MASTER_POINTER ||
            it.data->type == XCB_INPUT_DEVICE_TYPE_MASTER_KEYBOARD) {
            continue;
        }
        Asked a{};
        for (std::size_t i = 0; i < 4; ++i) {
            // Offset 0 and at most propertyLimit 4-byte units, with no delete. XCB_ATOM_ANY
            // returns the property whatever its type, and propertyOf sorts out the type
            // afterwards.
            a.cookies[i] = xcb_input_xi_get_property(c, it.data->deviceid, 0, connection_->atoms[i], XCB_ATOM_ANY, 0,
                                                     propertyLimit);
        }
        asked.push_back(a);
    }
    // Replies are collected in the same order the requests were sent, each device's four in atom
    // order.
    for (const Asked& a : asked) {
        std::array<std::optional<DeviceProperty>, 4> properties;
        bool gone = false;
        for (std::size_t i = 0; i < 4; ++i) {
            xcb_generic_error_t* error = nullptr;
            Freed<xcb_input_xi_get_property_reply_t> reply{xcb_input_xi_get_property_reply(c, a.cookies[i], &error)};
            if (error) {
                gone = true;  // went away since it was listed
                std::free(error);
            }
            properties[i] = propertyOf(reply.get());
        }
        if (gone) continue;
        // properties[0] is the device node. A device without a readable node is left out of the
        // result.
        const auto node = deviceNodeOf(properties[0]);
        if (!node) continue;
        found.push_back({*node, deviceEventsOf(properties[1], properties[2]), tappingOf(properties[3])});
    }
    return found;
}

}  // namespace velorin::multitouch
