"""Pads that come and go, are grabbed by another program, flood the kernel's buffer, or
report positions far outside their axes."""

import os
import signal
import time

import configs
from configs import corner, hold, keystroke, tap
from guest import wait_for

PADS = configs.bindings(
    tap(1), keystroke("n"),
    tap(3), keystroke("t", "command"),
    hold(2), keystroke("a", "command"),
    hold(3), keystroke("a", "command", "shift"),
    corner("topLeft"), keystroke("w"), corner("topRight"), keystroke("e"),
    corner("bottomLeft"), keystroke("z"), corner("bottomRight"), keystroke("x"),
)

NO_PADS = "No multitouch trackpads found"


def three_finger_tap_types_ctrl_t(vm, pad):
    client = vm.client()
    mark = client.out.mark()
    pad.tap(configs.fingers(3))
    configs.expect_combo(client, mark, ["Control_L", "t"], fence=vm.fence)


# First: no pad at all when the program starts.
def case_a_pad_plugged_in_after_start_is_used_also_when_there_was_none(vm):
    vm.client()
    vm.velorin(PADS, fence=False)
    vm.wait_status(NO_PADS)
    pad = vm.pad()
    vm.wait_status("Listening")
    vm.keys_ready()
    three_finger_tap_types_ctrl_t(vm, pad)
    # Every pad gone: not listening any more.
    pad.unplug()
    vm.fence_pad.unplug()
    vm.fence_pad = None
    vm.wait_status(NO_PADS)
    # And back.
    pad = vm.pad()
    vm.wait_status("Listening")
    vm.keys_ready()
    three_finger_tap_types_ctrl_t(vm, pad)
    pad.unplug()


def case_a_second_pad_plugged_in_later_is_used(vm):
    vm.client()
    vm.velorin(PADS)
    pad = vm.pad()
    three_finger_tap_types_ctrl_t(vm, pad)
    pad.unplug()


# (name, fingers, when the grab comes after landing, how long the fingers stay)
GRABS = [
    ("three fingers held past the hold time", 3, 0.05, 1.8),
    ("three fingers lifted within a tap's time", 3, 0.02, 0.12),
]


def case_a_pad_grabbed_under_a_finger_gives_no_hold_and_no_tap(vm):
    client = vm.client()
    pad = vm.plain_pad()
    vm.velorin(PADS, pads=[pad])
    failures = []
    for name, n, grab_after, stay in GRABS:
        mark = client.out.mark()
        landed = pad.touch(configs.fingers(n), grab_after)
        pad.grab()
        while time.monotonic() - landed < stay:
            time.sleep(0.01)
            pad.send(pad.down_frame(configs.fingers(n)))
        pad.lift()
        try:
            configs.expect_combo(client, mark, [], fence=vm.fence)
        except AssertionError as e:
            failures.append(f"{name}: {e}")
        pad.ungrab()
        # Released: taps work again.
        try:
            three_finger_tap_types_ctrl_t(vm, pad)
        except AssertionError as e:
            failures.append(f"{name}, after the grab: {e}")
    assert not failures, "; ".join(failures)


# (name, fingers, seconds from landing to the unplug, seconds to wait after it)
UNPLUGS = [
    ("three fingers, unplugged 0.1 s after landing", 3, 0.1),
    ("two fingers, unplugged 0.1 s after landing, then past the hold time", 2, 0.1),
]


def case_a_pad_unplugged_under_a_finger_gives_no_tap_and_no_hold(vm):
    client = vm.client()
    # A fresh program, whose list has the fence pad: the pads made here come later.
    vm.velorin(PADS, restart=True)
    failures = []
    for name, n, after in UNPLUGS:
        pad = vm.pad()
        mark = client.out.mark()
        pad.touch(configs.fingers(n), after)
        node = pad.node
        pad.unplug()
        vm.settle()
        wait_for("the pad's node to go", lambda: not os.path.exists(node))
        # A hold would come 1.2 s after landing: the fence goes later than that.
        time.sleep(1.5)
        try:
            configs.expect_combo(client, mark, [], fence=vm.fence)
        except AssertionError as e:
            failures.append(f"{name}: {e}")
    assert not failures, "; ".join(failures)


def case_dropped_events_leave_no_stuck_finger(vm):
    client = vm.client()
    pad = vm.plain_pad()
    app = vm.velorin(PADS, pads=[pad])
    # A reader of our own that reads nothing until the end shows that the kernel dropped events.
    witness = os.open(pad.node, os.O_RDONLY | os.O_NONBLOCK)
    try:
        # Two fingers rest until their hold comes through: the program has seen them.
        mark = client.out.mark()
        held = pad.send(pad.down_frame(configs.fingers(2)))
        while not [e for e in client.events(mark) if e[0] == "key" and e[1] == "a" and not e[2]]:
            assert time.monotonic() - held < 60, "the hold never came"
            time.sleep(0.01)
            pad.send(pad.down_frame(configs.fingers(2)))
        # Then it stops reading while the pad goes on, and the fingers lift.
        os.kill(app.pid, signal.SIGSTOP)
        try:
            for i in range(400):
                pad.send(pad.down_frame([(0.3 + i * 0.0005, 0.5), (0.5 + i * 0.0005, 0.5)]))
            pad.lift()
        finally:
            os.kill(app.pid, signal.SIGCONT)
        data = os.read(witness, 1 << 20)
        dropped = any(int.from_bytes(data[i + 16:i + 18], "little") == 0 and
                      int.from_bytes(data[i + 18:i + 20], "little") == 3
                      for i in range(0, len(data) - 23, 24))
        assert dropped, "the kernel dropped no events; the flood is too small"
    finally:
        os.close(witness)
    # No finger is left down: a three-finger tap is exactly that, and no hold comes.
    three_finger_tap_types_ctrl_t(vm, pad)


# (name, position in device units, keys expected)
EXCURSIONS = [
    ("2^31 - 1 on both axes", lambda p: [(2 ** 31 - 1, 2 ** 31 - 1)], []),
    ("-2^31 on both axes", lambda p: [(-2 ** 31, -2 ** 31)], []),
    ("far past the bottom right", lambda p: [(p.xrange[1] * 50, p.yrange[1] * 50)], []),
    ("just past the bottom right", lambda p: [(p.xrange[1] + 8, p.yrange[1] + 8)], ["x"]),
    ("just before the top left", lambda p: [(p.xrange[0] - 8, p.yrange[0] - 8)], ["w"]),
]


def case_positions_far_outside_the_axes_are_not_a_finger(vm):
    client = vm.client()
    pad = vm.plain_pad()
    vm.velorin(PADS, pads=[pad])
    failures = []
    for name, position, keys in EXCURSIONS:
        mark = client.out.mark()
        pad.tap(None, raw=position(pad))
        try:
            configs.expect_combo(client, mark, keys, fence=vm.fence)
        except AssertionError as e:
            failures.append(f"{name}: {e}")
    assert not failures, "; ".join(failures)
