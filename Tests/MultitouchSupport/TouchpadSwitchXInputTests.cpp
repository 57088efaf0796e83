// The watch over a real X server (the Xvfb that the test runs under): Xvfb has no libinput
// devices, so the test gives its own input devices the properties a driver gives and changes
// them as a desktop's touchpad settings do, and the nodes are identified from a table.

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "MultitouchSupport/TouchpadSwitchWatch.h"
#include "MultitouchSupport/TouchpadSwitchXInput.h"
#include "TempFolder.h"
#include "TouchpadSwitchTold.h"

using namespace velorin::multitouch;
using velorin::testing::TempFolder;
using velorin::testing::Told;

namespace {

// The test's own client, in the part of a desktop's touchpad settings or of `xinput`.
class Settings {
public:
    // xcb_connect with a null name uses DISPLAY. Each XInput device's name is mapped to its id; on
    // a failed connection or device query the map stays empty, and SetUp's asserts catch that.
    Settings() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        // XI2 requests need the client to announce a version first, so 2.0 is asked for and its
        // reply discarded.
        std::free(xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 0), nullptr));
        auto* list = xcb_input_xi_query_device_reply(c_, xcb_input_xi_query_device(c_, XCB_INPUT_DEVICE_ALL), nullptr);
        if (!list) return;
        // Devices sharing a name keep the last id listed.
        for (auto it = xcb_input_xi_query_device_infos_iterator(list); it.rem; xcb_input_xi_device_info_next(&it)) {
            const std::string name(xcb_input_xi_device_info_name(it.data),
                                   static_cast<std::size_t>(xcb_input_xi_device_info_name_length(it.data)));
            devices_[name] = it.data->deviceid;
        }
        std::free(list);
    }
    ~Settings() { xcb_disconnect(c_); }

    bool connected() const { return !xcb_connection_has_error(c_); }
    std::optional<xcb_input_device_id_t> device(const std::string& name) const {
        const auto it = devices_.find(name);
        if (it == devices_.end()) return std::nullopt;
        return it->second;
    }
    // Whether the server took it.
    bool set(xcb_input_device_id_t device, const char* property, xcb_atom_t type, std::vector<std::uint8_t> items) {
        // The count is taken before padding. For {1, 0} it stays 2 while the buffer grows to 4
        // bytes, so the server stores just the two items.
        const auto count = static_cast<std::uint32_t>(items.size());
        items.resize((items.size() + 3) / 4 * 4);  // XCB copies the request's padding from the items too
        // Always 8-bit and replace mode, so each call overwrites the whole property.
        return check(xcb_input_xi_change_property_checked(c_, device, XCB_PROP_MODE_REPLACE, 8, atom(property), type,
                                                          count, items.data()));
    }
    bool setNode(xcb_input_device_id_t device, const std::string& node) {
        return set(device, "Device Node", XCB_ATOM_STRING, std::vector<std::uint8_t>(node.begin(), node.end()));
    }
    // TearDown calls this for properties a test may never have set and ignores the result.
    bool remove(xcb_input_device_id_t device, const char* property) {
        return check(xcb_input_xi_delete_property_checked(c_, device, atom(property)));
    }

private:
    // With only_if_exists 0 a name the server has not seen gets a new atom; a failed reply gives
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }
    bool check(xcb_void_cookie_t cookie) {
        // Blocks until the server has handled the checked request, so a true result means the
        // change is made before the watch is waited on.
        xcb_generic_error_t* error = xcb_request_check(c_, cookie);
        std::free(error);
        return !error;
    }

    xcb_connection_t* c_;
    std::map<std::string, xcb_input_device_id_t> devices_;
};

// Identities as the identify table hands them back; phys and uniq stay default, and the expected
// states compare whole DeviceIdentity values.
DeviceIdentity pad(const char* name, int product) {
    DeviceIdentity identity;
    identity.name = name;
    identity.bustype = 0x18;  // I2C
    identity.vendor = 1267;
    identity.product = product;
    return identity;
}

const DeviceIdentity elan = pad("ELAN1200:00 04F3:3090 Touchpad", 12432);
const DeviceIdentity second = pad("ELAN0501:00 04F3:3060 Touchpad", 12384);

// The two X properties the steps toggle: the server's generic flag and libinput's two-item mode.
constexpr const char* enabled = "Device Enabled";
constexpr const char* sendEvents = "libinput Send Events Mode Enabled";

// KDE on x11 follows the X devices. identify is replaced so no node under /dev is opened, and
// inputFolder is an empty folder, so no external mouse is seen.
TouchpadSwitchSetup plasmaX11(const std::string& inputFolder) {
    TouchpadSwitchSetup setup;
    setup.sources = switchSourcesFor("KDE", "x11");
    setup.display = std::getenv("DISPLAY");
    setup.inputFolder = inputFolder;
    // The nodes the devices claim, as the pads there would answer.
    setup.identify = [](const std::string& node) -> std::optional<DeviceIdentity> {
        // Only these two nodes answer; any other, such as event12 below, identifies no pad and
        // drops out of the state.
        if (node == "/dev/input/event7") return elan;
        if (node == "/dev/input/event9") return second;
        return std::nullopt;
    };
    return setup;
}

class XInputSwitch : public ::testing::Test {
protected:
    // The asserts stop here if the test is not run under Xvfb or the server lacks these devices.
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
        ASSERT_TRUE(settings_.connected());
        // Xvfb's own input devices: unlike its XTEST ones, the server lets them be disabled.
        const auto m = settings_.device("Xvfb mouse");
        const auto k = settings_.device("Xvfb keyboard");
        const auto t = settings_.device("Virtual core XTEST pointer");
        ASSERT_TRUE(m && k && t);
        mouse_ = *m;
        keyboard_ = *k;
        xtest_ = *t;
    }
    // One Xvfb outlives each test, so the node and send-events properties come off all three
    // devices and mouse and keyboard are re-enabled. The XTEST pointer's Device Enabled is never
    // set in these tests, so it needs no reset.
    void TearDown() override {
        for (const auto device : {mouse_, keyboard_, xtest_}) {
            settings_.remove(device, "Device Node");
            settings_.remove(device, sendEvents);
        }
        settings_.set(mouse_, enabled, XCB_ATOM_INTEGER, {1});
        settings_.set(keyboard_, enabled, XCB_ATOM_INTEGER, {1});
    }

    Settings settings_;
    xcb_input_device_id_t mouse_ = 0, keyboard_ = 0, xtest_ = 0;
    TempFolder input_;  // no mouse in it
};

}  // namespace

// Each step makes one change as a desktop's client would and waits for the whole expected state,
// so it also checks what did not change.
TEST_F(XInputSwitch, followsTheDevicesPropertiesAsTheDesktopChangesThem) {
    ASSERT_TRUE(settings_.setNode(mouse_, "/dev/input/event7"));
    // Send-events starts at {0, 0}, so the first state told is all on.
    ASSERT_TRUE(settings_.set(mouse_, sendEvents, XCB_ATOM_INTEGER, {0, 0}));
    Told told;
    auto watch = followTouchpadSwitch(plasmaX11(input_.path().string()), told.callback());
    ASSERT_NE(watch, nullptr);
    ASSERT_EQ(told.states().size(), 1u);  // told at once
    EXPECT_EQ(told.states()[0], TouchpadSwitch{});

    const TouchpadSwitch elanOff{false, {}, {elan}, false, {}, {}};
    struct Step {
        const char* name;
        std::function<bool()> change;
        TouchpadSwitch expected;
    };
    const Step steps[] = {
        {"libinput's events disabled",
         [&] {
             return settings_.set(mouse_, sendEvents, XCB_ATOM_INTEGER, {1, 0});
         },
         elanOff},
        {"and enabled",
         [&] {
             return settings_.set(mouse_, sendEvents, XCB_ATOM_INTEGER, {0, 0});
         },
         {}},
        {"the device disabled", [&] { return settings_.set(mouse_, enabled, XCB_ATOM_INTEGER, {0}); }, elanOff},
        {"and enabled again", [&] { return settings_.set(mouse_, enabled, XCB_ATOM_INTEGER, {1}); }, {}},
        {"libinput's events disabled again",
         [&] {
             return settings_.set(mouse_, sendEvents, XCB_ATOM_INTEGER, {1, 0});
         },
         elanOff},
        {"off only while a mouse is there, and none is",
         [&] {
             // {0, 1} asks for off only while an external mouse is there; input_ holds none, so
             // the pad reads on.
             return settings_.set(mouse_, sendEvents, XCB_ATOM_INTEGER, {0, 1});
         },
         {}},
        {"(back to disabled)",
         [&] {
             return settings_.set(mouse_, sendEvents, XCB_ATOM_INTEGER, {1, 0});
         },
         elanOff},
        {"a second pad disabled too",
         [&] {
             // The keyboard, given the node that identifies as the second pad, stands in for it.
             return settings_.setNode(keyboard_, "/dev/input/event9") &&
                    settings_.set(keyboard_, enabled, XCB_ATOM_INTEGER, {0});
         },
         {false, {}, {elan, second}, false, {}, {}}},
        {"the first pad's node gone",
         [&] { return settings_.remove(mouse_, "Device Node"); },
         {false, {}, {second}, false, {}, {}}},
        {"a node no pad answers", [&] { return settings_.setNode(keyboard_, "/dev/input/event12"); }, {}},
        {"a device that can't be disabled, with its events off",
         [&] {
             // The XTEST pointer's Device Enabled is left alone, but its send-events mode alone
             // still puts the second pad off.
             return settings_.setNode(xtest_, "/dev/input/event9") &&
                    settings_.set(xtest_, sendEvents, XCB_ATOM_INTEGER, {1, 0});
         },
         {false, {}, {second}, false, {}, {}}},
        {"its property removed", [&] { return settings_.remove(xtest_, sendEvents); }, {}},
    };
    for (const Step& step : steps) {
        // Later steps build on earlier ones, so the first change the server refuses stops the
        // test.
        ASSERT_TRUE(step.change()) << step.name;
        EXPECT_TRUE(told.waitFor(step.expected)) << step.name;
    }
}

// Both properties are set before the watch starts, so the very first callback must carry the off
// state.
TEST_F(XInputSwitch, aPadOffWhenTheWatchBeginsIsToldSoAtOnce) {
    ASSERT_TRUE(settings_.setNode(mouse_, "/dev/input/event9"));
    ASSERT_TRUE(settings_.set(mouse_, enabled, XCB_ATOM_INTEGER, {0}));
    Told told;
    auto watch = followTouchpadSwitch(plasmaX11(input_.path().string()), told.callback());
    ASSERT_NE(watch, nullptr);
    ASSERT_EQ(told.states().size(), 1u);
    EXPECT_EQ(told.states()[0], (TouchpadSwitch{false, {}, {second}, false, {}, {}}));
}

TEST_F(XInputSwitch, devicesListTheirNodesAndWhatTheirPropertiesSay) {
    // XInputDevices lists only devices with a Device Node, each with what its properties say.
    auto devices = XInputDevices::connect(std::getenv("DISPLAY"));
    ASSERT_NE(devices, nullptr);
    EXPECT_TRUE(devices->devices().empty());  // Xvfb's devices name no node
    ASSERT_TRUE(settings_.setNode(mouse_, "/dev/input/event7"));
    ASSERT_TRUE(settings_.setNode(xtest_, "/dev/input/event9"));
    ASSERT_TRUE(settings_.set(xtest_, sendEvents, XCB_ATOM_INTEGER, {0, 1}));
    const std::vector<XInputDevice> expected = {{"/dev/input/event7", DeviceEvents::enabled},
                                                {"/dev/input/event9", DeviceEvents::disabledOnExternalMouse}};
    auto found = devices->devices();
    // The server's device order is not what is being checked, so both sides are compared sorted by
    // node.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.node < b.node; });
    EXPECT_EQ(found, expected);
    // The property changes made above are expected to be reported as events taken.
    EXPECT_TRUE(devices->takeEvents());  // the changes were told
    EXPECT_FALSE(devices->broken());
}
