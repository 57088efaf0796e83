/*
 * Turns a libinput-style YAML recording into test fixtures. loadRecording reads the first device's
 * evdev description and its event frames into a Recording and derives the touchpad axes from them.
 * contactFrames replays those reports through an EvdevTranslator, inserting its repeat frames in
 * time order, and touchFrames wraps each result as a TouchFrame. describeDevice builds an
 * in-memory libevdev device from the same codes, absinfo and properties.
 */
#include "RecordingLoader.h"

#include <libevdev/libevdev.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <stdexcept>

#include "TouchInput/ContactRecords.h"

namespace velorin::testing {

namespace fs = std::filesystem;

fs::path recordingsDir() { return VELORIN_RECORDINGS_DIR; }

namespace {

// Every loading error leaves as one runtime_error prefixed with the file's path, so YAML errors
// and shape errors read alike.
[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw std::runtime_error("recording " + file + ": " + what);
}

// Takes minimum and maximum from the first two absinfo numbers; an absent code or a shorter list
// gives nullopt, leaving the caller to decide whether the axis is required.
std::optional<multitouch::AxisRange> rangeOf(const std::map<int, std::vector<int>>& absinfo, int code) {
    const auto it = absinfo.find(code);
    if (it == absinfo.end() || it->second.size() < 2) return std::nullopt;
    return multitouch::AxisRange{it->second[0], it->second[1]};
}

}  // namespace

Recording loadRecording(const std::string& fileName) {
    const fs::path path = recordingsDir() / fileName;
    YAML::Node root;
    try {
        // A missing or unreadable file throws here; rethrowing through fail puts the path in the
        // message.
        root = YAML::LoadFile(path.string());
    } catch (const YAML::Exception& e) {
        fail(path.string(), e.what());
    }
    // Only the first device is read; any further devices are ignored.
    const YAML::Node device = root["devices"][0];
    if (!device) fail(path.string(), "no device");
    const YAML::Node evdev = device["evdev"];

    Recording r;
    try {
        r.deviceName = evdev["name"].as<std::string>();
        for (const auto& entry : evdev["codes"]) r.codes[entry.first.as<int>()] = entry.second.as<std::vector<int>>();
        for (const auto& entry : evdev["absinfo"]) {
            r.absinfo[entry.first.as<int>()] = entry.second.as<std::vector<int>>();
        }
        r.properties = evdev["properties"].as<std::vector<int>>();
        for (const auto& frame : device["events"]) {
            std::vector<input_event> report;
            for (const auto& row : frame["evdev"]) {
                const auto v = row.as<std::vector<long long>>();
                // Each event row must hold exactly five numbers, or the whole load fails.
                if (v.size() != 5) fail(path.string(), "an event is not [sec, usec, type, code, value]");
                input_event e{};
                // decltype follows whatever type each input_event field has on this platform, so
                // the casts narrow to the real field widths.
                e.input_event_sec = static_cast<decltype(e.input_event_sec)>(v[0]);
                e.input_event_usec = static_cast<decltype(e.input_event_usec)>(v[1]);
                e.type = static_cast<decltype(e.type)>(v[2]);
                e.code = static_cast<decltype(e.code)>(v[3]);
                e.value = static_cast<decltype(e.value)>(v[4]);
                report.push_back(e);
            }
            // Empty frames are kept here; contactFrames skips them.
            r.reports.push_back(std::move(report));
        }
    } catch (const YAML::Exception& e) {
        fail(path.string(), e.what());
    }

    const auto x = rangeOf(r.absinfo, ABS_MT_POSITION_X);
    const auto y = rangeOf(r.absinfo, ABS_MT_POSITION_Y);
    // Position axes are required; pressure and touch-major stay optional.
    if (!x || !y) fail(path.string(), "no multitouch position axes");
    r.axes.x = *x;
    r.axes.y = *y;
    r.axes.pressure = rangeOf(r.absinfo, ABS_MT_PRESSURE);
    r.axes.touchMajor = rangeOf(r.absinfo, ABS_MT_TOUCH_MAJOR);
    const auto has = [](const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    r.axes.semiMultitouch = has(r.properties, INPUT_PROP_SEMI_MT);
    // The count check keeps at() from throwing when the recording lists no EV_KEY codes.
    r.axes.touchButton = r.codes.count(EV_KEY) && has(r.codes.at(EV_KEY), BTN_TOUCH);
    const auto slots = rangeOf(r.absinfo, ABS_MT_SLOT);
    // Slots run from 0 to the axis maximum, so a slot range of [0, 4] gives 5; without a slot axis
    // there is one slot.
    r.axes.slotCount = slots ? slots->maximum + 1 : 1;
    return r;
}

std::vector<multitouch::ContactFrame> contactFrames(const Recording& recording) {
    multitouch::TouchpadSnapshot snapshot;
    snapshot.axes = recording.axes;
    // Slots must be sized before the translator is built on the snapshot.
    snapshot.slots.resize(static_cast<std::size_t>(recording.axes.slotCount));
    multitouch::EvdevTranslator translator(snapshot);

    std::vector<multitouch::ContactFrame> frames;
    for (const auto& report : recording.reports) {
        if (report.empty()) continue;
        // A report arrives whole; before it, the reader's deadline may pass.
        const double arrival = static_cast<double>(report.front().input_event_sec) +
                               static_cast<double>(report.front().input_event_usec) * 1e-6;
        // Repeats due at or before a report's arrival come out before its events, keeping frames
        // in time order. Per the tests, a landing at 0 and a lifting report at 0.065119 s give
        // repeats at 10 through 60 ms.
        for (auto due = translator.nextRepeatTime(); due && *due <= arrival; due = translator.nextRepeatTime()) {
            auto frame = translator.repeat(*due);
            // An empty repeat ends the loop instead of asking again for the same due time.
            if (!frame) break;
            frames.push_back(std::move(*frame));
        }
        for (const auto& event : report) {
            // One event can yield no frame or several; feed returns them all.
            for (auto& frame : translator.feed(event)) frames.push_back(std::move(frame));
        }
    }
    return frames;
}

std::vector<TouchFrame> touchFrames(const Recording& recording, long device) {
    std::vector<TouchFrame> frames;
    for (const auto& frame : contactFrames(recording)) {
        frames.push_back(
            TouchFrame{device, frame.timestamp,
                       touchesFromRecords(frame.touches.data(), static_cast<std::int32_t>(frame.touches.size()))});
    }
    return frames;
}

void LibevdevFree::operator()(libevdev* device) const { libevdev_free(device); }

std::unique_ptr<libevdev, LibevdevFree> describeDevice(const Recording& recording) {
    std::unique_ptr<libevdev, LibevdevFree> device(libevdev_new());
    libevdev_set_name(device.get(), recording.deviceName.c_str());
    for (const auto& [type, codes] : recording.codes) {
        // EV_SYN codes are not enabled.
        if (type == EV_SYN) continue;
        for (int code : codes) {
            input_absinfo info{};
            const auto abs = recording.absinfo.find(code);
            // Axis limits are copied only when all five values are recorded; otherwise the axis is
            // enabled with zeroed info. Non-axis codes pass no info.
            if (type == EV_ABS && abs != recording.absinfo.end() && abs->second.size() == 5) {
                info.minimum = abs->second[0];
                info.maximum = abs->second[1];
                info.fuzz = abs->second[2];
                info.flat = abs->second[3];
                info.resolution = abs->second[4];
            }
            libevdev_enable_event_code(device.get(), static_cast<unsigned>(type), static_cast<unsigned>(code),
                                       type == EV_ABS ? &info : nullptr);
        }
    }
    for (int property : recording.properties) libevdev_enable_property(device.get(), static_cast<unsigned>(property));
    return device;
}

}  // namespace velorin::testing
