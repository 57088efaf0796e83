/*
 * Decides from libevdev's view of a device whether it is a touchpad or an external mouse, and
 * reads what later code needs of a pad: an identity that finds it again under another node, its
 * axis ranges and each slot's current values. Clones made for the desktop are marked by a phys
 * prefix, and liftReport builds a report that releases everything at once.
 */
#include "MultitouchSupport/Touchpad.h"

#include <libevdev/libevdev.h>

namespace velorin::multitouch {

namespace {

// A null name, phys or uniq becomes the empty string.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// None when the device has no such axis.
std::optional<AxisRange> rangeOf(const libevdev* device, unsigned code) {
    const input_absinfo* info = libevdev_get_abs_info(device, code);
    if (!info) return std::nullopt;
    return AxisRange{info->minimum, info->maximum};
}

// A range whose maximum does not exceed its minimum spans no positions and is refused.
bool usable(const std::optional<AxisRange>& range) { return range && range->maximum > range->minimum; }

}  // namespace

bool isMultitouchTouchpad(const libevdev* device) {
    // All four codes of protocol B must be present, and a direct device (a touchscreen) is never a
    // touchpad.
    for (unsigned code : {ABS_MT_SLOT, ABS_MT_TRACKING_ID, ABS_MT_POSITION_X, ABS_MT_POSITION_Y}) {
        if (!libevdev_has_event_code(device, EV_ABS, code)) return false;
    }
    if (libevdev_has_property(device, INPUT_PROP_DIRECT)) return false;
    // Older PS/2 pads do not set INPUT_PROP_POINTER; like udev, take a finger tool without a
    // pen as a touchpad.
    const bool fingerTool = libevdev_has_event_code(device, EV_KEY, BTN_TOOL_FINGER) &&
                            !libevdev_has_event_code(device, EV_KEY, BTN_TOOL_PEN);
    // Either the pointer property or a finger tool without a pen will do; only then are the
    // position ranges checked.
    if (!libevdev_has_property(device, INPUT_PROP_POINTER) && !fingerTool) return false;
    return usable(rangeOf(device, ABS_MT_POSITION_X)) && usable(rangeOf(device, ABS_MT_POSITION_Y));
}

bool isExternalMouse(const libevdev* device) {
    // A touchpad never counts as a mouse, even when it also reports relative motion.
    if (isMultitouchTouchpad(device)) return false;
    if (!libevdev_has_event_code(device, EV_REL, REL_X) || !libevdev_has_event_code(device, EV_REL, REL_Y) ||
        !libevdev_has_event_code(device, EV_KEY, BTN_LEFT)) {
        return false;
    }
    const int bus = libevdev_get_id_bustype(device);
    return bus == BUS_USB || bus == BUS_BLUETOOTH;
}

// Compares everything but phys, unlike DeviceIdentity's ==, so a pad replugged at another port is
// still the same pad.
bool samePad(const DeviceIdentity& a, const DeviceIdentity& b) {
    return a.name == b.name && a.uniq == b.uniq && a.bustype == b.bustype && a.vendor == b.vendor &&
           a.product == b.product;
}

DeviceIdentity identityOf(const libevdev* device) {
    DeviceIdentity id;
    id.name = text(libevdev_get_name(device));
    id.phys = text(libevdev_get_phys(device));
    id.uniq = text(libevdev_get_uniq(device));
    id.bustype = libevdev_get_id_bustype(device);
    id.vendor = libevdev_get_id_vendor(device);
    id.product = libevdev_get_id_product(device);
    return id;
}

TouchpadSnapshot snapshotOf(const libevdev* device) {
    TouchpadSnapshot snapshot;
    TouchpadAxes& axes = snapshot.axes;
    // Absent position axes become a default AxisRange, while pressure and touch major stay empty
    // unless the device has them.
    axes.x = rangeOf(device, ABS_MT_POSITION_X).value_or(AxisRange{});
    axes.y = rangeOf(device, ABS_MT_POSITION_Y).value_or(AxisRange{});
    if (libevdev_has_event_code(device, EV_ABS, ABS_MT_PRESSURE)) axes.pressure = rangeOf(device, ABS_MT_PRESSURE);
    if (libevdev_has_event_code(device, EV_ABS, ABS_MT_TOUCH_MAJOR)) {
        axes.touchMajor = rangeOf(device, ABS_MT_TOUCH_MAJOR);
    }
    axes.semiMultitouch = libevdev_has_property(device, INPUT_PROP_SEMI_MT);
    axes.touchButton = libevdev_has_event_code(device, EV_KEY, BTN_TOUCH);
    snapshot.touching = libevdev_get_event_value(device, EV_KEY, BTN_TOUCH) != 0;
    const unsigned tools[] = {BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP, BTN_TOOL_QUADTAP,
                              BTN_TOOL_QUINTTAP};
    // The highest tool set wins, since each later match overwrites: FINGER and TRIPLETAP both set
    // give 3.
    for (int fingers = 1; fingers <= maxToolFingers; ++fingers) {
        if (libevdev_get_event_value(device, EV_KEY, tools[fingers - 1]) != 0) snapshot.toolFingers = fingers;
    }
    // Without slots the count is not positive: the pad is then described as one slot with current
    // slot 0, and no slot values are read.
    const int slots = libevdev_get_num_slots(device);
    axes.slotCount = slots > 0 ? slots : 1;
    snapshot.currentSlot = slots > 0 ? libevdev_get_current_slot(device) : 0;
    for (int s = 0; s < slots; ++s) {
        auto value = [&](unsigned code) { return libevdev_get_slot_value(device, static_cast<unsigned>(s), code); };
        SlotValues v;
        v.trackingId = value(ABS_MT_TRACKING_ID);
        // Any negative tracking id, which means no finger in the slot, is stored as -1.
        if (v.trackingId < 0) v.trackingId = -1;
        v.x = value(ABS_MT_POSITION_X);
        v.y = value(ABS_MT_POSITION_Y);
        v.pressure = value(ABS_MT_PRESSURE);
        v.touchMajor = value(ABS_MT_TOUCH_MAJOR);
        v.toolType = value(ABS_MT_TOOL_TYPE);
        snapshot.slots.push_back(v);
    }
    return snapshot;
}

// Integration internal and phys p give velorin-clone:internal:p; an empty integration gives
// velorin-clone::p.
std::string clonePhys(const std::string& integration, const std::string& phys) {
    return std::string(clonePhysMark) + ":" + integration + ":" + phys;
}

// The mark and its ':' must start phys, so a phys that merely contains the mark, or begins with a
// longer word, is no clone.
bool isOurClone(const DeviceIdentity& device) { return device.phys.rfind(std::string(clonePhysMark) + ":", 0) == 0; }

// For 2 slots: two pairs of slot select and tracking id -1, nine key releases and the closing
// SYN_REPORT, 14 events in all.
std::vector<input_event> liftReport(int slots) {
    std::vector<input_event> out;
    const auto add = [&](unsigned short type, unsigned short code, int value) {
        input_event e{};
        e.type = type;
        e.code = code;
        e.value = value;
        out.push_back(e);
    };
    // The kernel passes on only what changes, so lifting what is up already sends nothing.
    for (int slot = 0; slot < slots; ++slot) {
        add(EV_ABS, ABS_MT_SLOT, slot);
        add(EV_ABS, ABS_MT_TRACKING_ID, -1);
    }
    for (unsigned short key : {BTN_TOUCH, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP, BTN_TOOL_QUADTAP,
                               BTN_TOOL_QUINTTAP, BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}) {
        add(EV_KEY, key, 0);
    }
    add(EV_SYN, SYN_REPORT, 0);
    return out;
}

}  // namespace velorin::multitouch
