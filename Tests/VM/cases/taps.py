"""Bound taps with sway's tap-to-click on: the program holds the pad and gives sway a copy
of it, in which only the release of a bound tap comes late, so that it does what it is
bound to and no more, while everything else of the pad works as before."""

import errno
import fcntl
import os
import shutil
import signal
import time

import libevdev

import configs
from configs import corner, keystroke, tap
from guest import CaseFailure, wait_for
from pad import EVIOCGRAB, TOOLS

RULE = "70-velorin.rules"
# The three-finger tap and a corner tap bound; one-finger taps are not.
TAPS = configs.bindings(tap(3), keystroke("t"), corner("bottomRight"), keystroke("n"))
PAD_NAME = "Velorin Test Touchpad"


def held(pad):
    """Whether a program holds the pad grabbed (asked by grabbing it for an instant)."""
    fd = os.open(pad.node, os.O_RDONLY | os.O_NONBLOCK)
    try:
        fcntl.ioctl(fd, EVIOCGRAB, 1)
    except OSError as e:
        return e.errno == errno.EBUSY
    else:
        fcntl.ioctl(fd, EVIOCGRAB, 0)
        return False
    finally:
        os.close(fd)


def clone_nodes(name=PAD_NAME):
    """The event nodes of our copies of the pad of that name."""
    nodes = []
    for block in open("/proc/bus/input/devices").read().split("\n\n"):
        if 'P: Phys=velorin-clone:' in block and f'N: Name="{name}"' in block:
            handlers = block.split("H: Handlers=")[1].split("\n")[0].split()
            nodes += ["/dev/input/" + h for h in handlers if h.startswith("event")]
    return nodes


def start_held(vm, config=TAPS):
    """The program with `config`, holding the plain pad, its copy in sway's list."""
    vm.sway(tap=True)
    client = vm.client()
    pad = vm.plain_pad()
    vm.velorin(config, pads=[pad])
    try:
        wait_for("the pad's copy in sway", lambda: sum(d["name"] == PAD_NAME for d in vm.inputs()) == 2, bound=20)
        wait_for("the program to hold the pad", lambda: held(pad), bound=20)
    except CaseFailure as e:
        devices = open("/proc/bus/input/devices").read()
        names = [(d["name"], d["type"], d.get("libinput", {}).get("tap")) for d in vm.inputs()]
        raise CaseFailure(f"{e}; the kernel lists {devices}; sway lists {names}")
    return client, pad


def buttons(events):
    return [e for e in events if e[0] == "button"]


def case_a_bound_three_finger_tap_types_its_keys_and_clicks_nothing(vm):
    client, pad = start_held(vm)
    for _ in range(3):
        mark = client.out.mark()
        pad.tap(configs.fingers(3))
        events = vm.fence(mark)
        assert not buttons(events), f"the tap also clicked: {events}"
        assert [e[1] for e in events if e[0] == "key" and e[2]] == ["t"], f"keys {events}"
    props = [d for d in vm.inputs() if d["name"] == PAD_NAME]
    vm.figure("taps: sway lists the pad and its copy as " +
              "; ".join(f"{d['identifier']} tap {d['libinput'].get('tap')} dwt {d['libinput'].get('dwt')}"
                        for d in props))


def lift_one_by_one(pad, gap):
    """The fingers down lift one at a time, the highest slot first; gives the time of the last lift."""
    for left in range(len(pad._down) - 1, 0, -1):
        events = [(3, 47, left), (3, 57, -1)]
        events += [(1, libevdev.evbit(tool).value, 1 if count == left else 0) for count, tool in TOOLS.items()]
        del pad._down[left]
        pad.send(events)
        time.sleep(gap)
    return pad.lift()


def case_a_bound_three_finger_tap_lifted_finger_by_finger_clicks_nothing(vm):
    # A finger lifted early starts libinput's tap timer again, and its timer running out
    # after a finger lifted is a three-finger tap for it: the first lift must come late.
    client, pad = start_held(vm)
    mark = client.out.mark()
    pad.touch(configs.fingers(3), 0.04)
    lift_one_by_one(pad, 0.02)
    events = vm.fence(mark)
    assert not buttons(events), f"the tap also clicked: {events}"
    assert [e[1] for e in events if e[0] == "key" and e[2]] == ["t"], f"keys {events}"


def case_a_bound_corner_tap_gives_no_left_click(vm):
    client, pad = start_held(vm)
    mark = client.out.mark()
    pad.tap([(0.90, 0.90)])  # bottom right, 0.10 of the pad from both edges
    events = vm.fence(mark)
    assert not buttons(events), f"the corner tap also clicked: {events}"
    assert [e[1] for e in events if e[0] == "key" and e[2]] == ["n"], f"keys {events}"


def case_an_unbound_one_finger_tap_still_clicks_and_tap_and_drag_drags(vm):
    client, pad = start_held(vm)
    mark = client.out.mark()
    pad.tap(configs.fingers(1))
    client.out.wait(r"wl_pointer\] button: .*state: 0", since=mark)
    pressed = [e for e in buttons(client.events(mark)) if e[2]]
    assert [e[1] for e in pressed] == [272], f"a one-finger tap gave {client.events(mark)}"

    # Tap, then touch again at once and move: libinput's tap-and-drag holds the button
    # down through the motion.
    time.sleep(0.6)  # past libinput's double-tap and drag timeouts: a fresh tap
    mark = client.out.mark()
    pad.tap([(0.4, 0.5)])
    pad.send(pad.down_frame([(0.4, 0.5)]))
    for i in range(1, 30):
        time.sleep(0.01)
        pad.send(pad.down_frame([(0.4 + 0.01 * i, 0.5)]))
    pad.lift()
    client.out.wait(r"wl_pointer\] button: .*state: 0", since=mark, bound=10)
    with client.out.cond:
        lines = client.out.lines[mark:]
    down = next(i for i, l in enumerate(lines) if "wl_pointer] button:" in l and "state: 1" in l)
    up = next(i for i, l in enumerate(lines) if "wl_pointer] button:" in l and "state: 0" in l)
    moved = [l for l in lines[down:up] if "wl_pointer] motion:" in l]
    assert moved, f"no motion while the button was held: {lines}"


def case_a_tap_where_the_pads_last_touch_landed_before_the_copy_was_made_still_clicks(vm):
    # The kernel passes on only values that change: the pad sends no position for this
    # touch, and the copy, made after the last one, must know it from the pad.
    client, pad = start_held(vm)
    vm.stop_velorin()
    wait_for("the pad to be let go", lambda: not held(pad))
    at = [(0.45, 0.55)]
    for what in ("the pad", "the copy"):
        time.sleep(0.6)  # a fresh tap for libinput, past its double-tap timeout
        mark = client.out.mark()
        pad.tap(at)
        try:
            client.out.wait(r"wl_pointer\] button: .*state: 0", since=mark, bound=5)
        except Exception:  # the harness's own failure, under the name it runs as
            raise CaseFailure(f"a one-finger tap on {what} gave no click") from None
        if what == "the pad":
            start_held(vm)


def case_a_two_finger_scroll_still_scrolls(vm):
    client, pad = start_held(vm)
    mark = client.out.mark()
    for i in range(30):
        pad.send(pad.down_frame([(0.4, 0.3 + 0.015 * i), (0.55, 0.3 + 0.015 * i)]))
        time.sleep(0.01)
    pad.lift()
    client.out.wait(r"wl_pointer\] axis: ", since=mark)


def case_disable_while_typing_pairs_the_copy_with_the_built_in_keyboard_and_ignores_it_while_typing(vm):
    # Our udev rule, with the plain pad taken for a built-in one as a laptop's pad is.
    shutil.copy(os.path.join(vm.src, "packaging/udev", RULE), "/run/udev/rules.d/")
    with open("/run/udev/rules.d/69-velorin-test-integration.rules", "w") as f:
        f.write(f'SUBSYSTEM=="input", ATTRS{{name}}=="{PAD_NAME}", '
                'ENV{ID_INPUT_TOUCHPAD_INTEGRATION}="internal"\n')
    vm.run(["udevadm", "control", "--reload"])
    vm.run(["udevadm", "trigger", "--sysname-match=event*"])
    vm.settle()
    events, lines = vm.spawn("libinput-events", ["libinput", "debug-events", "--verbose"])
    try:
        lines.wait(r"DEVICE_ADDED")
        vm.stop_velorin()
        client, pad = start_held(vm, configs.bindings(tap(3), keystroke("t"), packs=()))
        clones = wait_for("the copy's node", clone_nodes)
        vm.settle()
        props = vm.run(["udevadm", "info", "--query=property", clones[0]])
        assert "ID_INPUT_TOUCHPAD_INTEGRATION=internal" in props, f"udev gives the copy {props}"
        sysname = os.path.basename(clones[0])
        lines.wait(sysname + r".*DEVICE_ADDED")
        # Its motion shows once libinput has paired it.
        for i in range(20):
            pad.send(pad.down_frame([(0.3 + 0.01 * i, 0.5)]))
        pad.lift()
        lines.wait(sysname + r".*POINTER_MOTION")
    finally:
        events.kill()
    with lines.cond:
        pairs = [line.strip() for line in lines.lines if "dwt activated with" in line and sysname in line]
    vm.figure("taps: disable-while-typing pairs the copy: " + " | ".join(pairs))
    assert any("AT Translated Set 2 keyboard" in p for p in pairs), "the copy is not paired with the keyboard"

    # In sway: a stroke on the pad while a key of the built-in keyboard is down moves nothing;
    # the same stroke once the key is up moves the pointer.
    def stroke():
        for i in range(20):
            pad.send(pad.down_frame([(0.3 + 0.01 * i, 0.45)]))
            time.sleep(0.01)
        pad.lift()

    def motions(since):
        with client.out.cond:
            return sum("wl_pointer] motion:" in line for line in client.out.lines[since:])

    mark = client.out.mark()
    i8042_key(0x1e)  # A down
    client.out.wait(r"wl_keyboard\] key: .*state: 1", since=mark)
    stroke()
    i8042_key(0x9e)  # A up
    client.out.wait(r"wl_keyboard\] key: .*state: 0", since=mark)
    time.sleep(0.6)  # past libinput's typing timeout
    typing = motions(mark)
    after = client.out.mark()
    stroke()
    client.out.wait(r"wl_pointer\] motion:", since=after)
    assert typing == 0, f"sway moved the pointer {typing} times for a stroke while a key was down"


def i8042_key(scancode):
    """A key of the guest's PS/2 keyboard (a scancode of set 1), given to the keyboard
    controller to pass on as if typed: its command D2 writes the keyboard's output buffer."""
    fd = os.open("/dev/port", os.O_RDWR)
    try:
        def ready():
            os.lseek(fd, 0x64, os.SEEK_SET)
            return not os.read(fd, 1)[0] & 0x02  # the controller's input buffer is empty

        for port, byte in ((0x64, 0xD2), (0x60, scancode)):
            wait_for("the keyboard controller", ready, bound=5, every=0.001)
            os.lseek(fd, port, os.SEEK_SET)
            os.write(fd, bytes([byte]))
    finally:
        os.close(fd)


def pad_works(vm, client, pad):
    """Whether a one-finger tap clicks in sway (tap-to-click is on)."""
    time.sleep(0.6)  # a fresh tap for libinput, past its double-tap timeout
    mark = client.out.mark()
    # The kernel passes on only the values that change: sway's reader, which missed what the
    # pad said while it was held, would keep its own last value for an axis on which this
    # touch repeats the held one's exactly. A finger never lands twice on the same raw
    # point; this one lands where no case touched.
    pad.tap([(0.57, 0.63)])
    try:
        client.out.wait(r"wl_pointer\] button: .*state: 0", since=mark, bound=5)
        return True
    except Exception:  # the harness's own failure, under the name it runs as
        return False


def kill_program(vm):
    vm.app.send_signal(signal.SIGKILL)
    vm.app.wait()
    vm.app = None


def given_back(vm, pad):
    """The kernel lets go of the pad and takes the copy away with the killed program."""
    wait_for("the pad to be let go", lambda: not held(pad))
    wait_for("the copy to go from sway", lambda: sum(d["name"] == PAD_NAME for d in vm.inputs()) == 1)


def case_killing_the_program_leaves_the_pad_working(vm):
    client, pad = start_held(vm)
    kill_program(vm)
    given_back(vm, pad)
    assert pad_works(vm, client, pad), "after SIGKILL a one-finger tap on the pad does nothing in sway"


def case_killing_the_program_under_a_finger_leaves_the_pad_working(vm):
    # Sway saw this touch land on the copy, and sees it lift on the pad, where it never
    # began: libinput lets that lift go, and the next touch is a tap as any.
    client, pad = start_held(vm)
    pad.send(pad.down_frame([(0.5, 0.5)]))
    pad.send(pad.down_frame([(0.51, 0.5)]))
    kill_program(vm)
    pad.lift()
    given_back(vm, pad)
    assert pad_works(vm, client, pad), "after SIGKILL under a finger a one-finger tap on the pad does nothing in sway"
