"""Touchpads made with uinput: from the header of a recording, or a plain five-finger
pad; they replay a recording's frames in its own timing, or play touches made here."""

import fcntl
import gc
import os
import time

import libevdev
import yaml

EVIOCGRAB = 0x40044590

TOOLS = {1: "BTN_TOOL_FINGER", 2: "BTN_TOOL_DOUBLETAP", 3: "BTN_TOOL_TRIPLETAP",
         4: "BTN_TOOL_QUADTAP", 5: "BTN_TOOL_QUINTTAP"}


def load_recording(path):
    with open(path) as f:
        doc = yaml.load(f, Loader=yaml.CSafeLoader)
    device = doc["devices"][0]
    frames = []
    for entry in device["events"]:
        events = entry.get("evdev") if isinstance(entry, dict) else None
        if not events:
            continue
        frames.append([tuple(e) for e in events])
    return device["evdev"], frames


# A clickpad like most laptops have: five slots, 100 x 66 mm.
PLAIN_PAD = {
    "name": "Velorin Test Touchpad",
    "id": [0x18, 0x06CB, 0x7E7E, 0x100],
    "codes": {1: [272, 325, 330, 333, 334, 335, 328], 3: [0, 1, 47, 53, 54, 57], 4: [5]},
    "absinfo": {0: [0, 1200, 0, 0, 12], 1: [0, 800, 0, 0, 12], 47: [0, 4, 0, 0, 0],
                53: [0, 1200, 0, 0, 12], 54: [0, 800, 0, 0, 12], 57: [0, 65535, 0, 0, 0]},
    "properties": [0, 2],
}


class Pad:
    def __init__(self, header=PLAIN_PAD, name=None):
        self.header = header
        d = libevdev.Device()
        d.name = name or header["name"]
        bus, vendor, product, version = header["id"]
        d.id = {"bustype": bus, "vendor": vendor, "product": product, "version": version}
        for prop in header.get("properties", []):
            d.enable(libevdev.propbit(prop))
        absinfo = {int(k): v for k, v in header.get("absinfo", {}).items()}
        for etype, codes in header["codes"].items():
            etype = int(etype)
            if etype == 0:
                continue
            for code in codes:
                bit = libevdev.evbit(etype, code)
                if bit is None:
                    continue
                if etype == 3:
                    mn, mx, fuzz, flat, res = absinfo[code]
                    d.enable(bit, libevdev.InputAbsInfo(minimum=mn, maximum=mx, fuzz=fuzz, flat=flat,
                                                        resolution=res))
                else:
                    d.enable(bit)
        self.uinput = d.create_uinput_device()
        self.node = self.uinput.devnode
        self.grab_fd = None
        self.tracking = 100
        ax = absinfo.get(53, absinfo.get(0, [0, 0]))
        ay = absinfo.get(54, absinfo.get(1, [0, 0]))
        self.xrange = (ax[0], ax[1])
        self.yrange = (ay[0], ay[1])
        self.slots = absinfo[47][1] + 1 if 47 in absinfo else 1

    def sysname(self):
        return os.path.basename(self.node)

    def send(self, raw):
        """Sends one frame of (type, code, value), with its SYN_REPORT."""
        events = [libevdev.InputEvent(libevdev.evbit(t, c), v) for t, c, v in raw if t != 0]
        events.append(libevdev.InputEvent(libevdev.EV_SYN.SYN_REPORT, 0))
        self.uinput.send_events(events)
        return time.monotonic()

    def replay(self, frames):
        """Plays a recording's frames in their own timing; gives the monotonic time of
        the last frame (the lift)."""
        start = time.monotonic()
        first = frames[0][0][0] + frames[0][0][1] / 1e6
        sent = start
        for frame in frames:
            at = start + (frame[0][0] + frame[0][1] / 1e6 - first)
            delay = at - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            sent = self.send([(t, c, v) for _, _, t, c, v in frame])
        return sent

    # Touches made here: positions are fractions of the pad, origin at the top left
    # as the kernel counts.
    def point(self, fx, fy):
        x = self.xrange[0] + fx * (self.xrange[1] - self.xrange[0])
        y = self.yrange[0] + fy * (self.yrange[1] - self.yrange[0])
        return int(round(x)), int(round(y))

    def down_frame(self, positions, raw=None):
        """Frame for fingers at positions (fractions), or raw device units."""
        events = []
        points = raw if raw is not None else [self.point(x, y) for x, y in positions]
        # Values the kernel passes on as they are, however far out: clamp to 32 bits.
        points = [(max(-2 ** 31, min(2 ** 31 - 1, int(x))), max(-2 ** 31, min(2 ** 31 - 1, int(y))))
                  for x, y in points]
        for slot, (x, y) in enumerate(points):
            events += [(3, 47, slot)]
            if not getattr(self, "_down", {}).get(slot):
                self.tracking += 1
                events += [(3, 57, self.tracking)]
            events += [(3, 53, x), (3, 54, y)]
        self._down = {slot: True for slot in range(len(points))}
        n = len(points)
        events += [(1, 330, 1)]
        for count, tool in TOOLS.items():
            code = libevdev.evbit(tool).value
            events += [(1, code, 1 if count == n else 0)]
        events += [(3, 0, points[0][0]), (3, 1, points[0][1])]
        return events

    def up_frame(self):
        events = []
        for slot in sorted(getattr(self, "_down", {})):
            events += [(3, 47, slot), (3, 57, -1)]
        self._down = {}
        events += [(1, 330, 0)]
        for tool in TOOLS.values():
            events += [(1, libevdev.evbit(tool).value, 0)]
        return events

    def touch(self, positions, seconds, raw=None, interval=0.01):
        """Fingers land together, stay still for `seconds` with a frame every `interval`."""
        landed = self.send(self.down_frame(positions, raw))
        while time.monotonic() - landed < seconds:
            time.sleep(interval)
            self.send(self.down_frame(positions, raw))
        return landed

    def lift(self):
        return self.send(self.up_frame())

    def tap(self, positions, seconds=0.06, raw=None):
        self.touch(positions, seconds, raw)
        return self.lift()

    def grab(self):
        self.grab_fd = os.open(self.node, os.O_RDONLY | os.O_NONBLOCK)
        fcntl.ioctl(self.grab_fd, EVIOCGRAB, 1)

    def ungrab(self):
        if self.grab_fd is not None:
            fcntl.ioctl(self.grab_fd, EVIOCGRAB, 0)
            os.close(self.grab_fd)
            self.grab_fd = None

    def unplug(self):
        self.ungrab()
        # The uinput device goes with the last reference to it (python-libevdev's objects
        # refer to each other, so only a collection frees them).
        self.uinput = None
        gc.collect()


def fingers(n, y=0.5):
    """n fingers side by side across the middle of the pad."""
    return [(0.35 + 0.1 * i, y) for i in range(n)]
