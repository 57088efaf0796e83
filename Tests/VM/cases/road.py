"""The main road: a touchpad's touches through the real program into the focused
client, and every recording in Tests/data/recordings through a real kernel."""

import os
import subprocess

import configs
from configs import corner, hold, keystroke, media, tap
from guest import wait_for

# Every gesture the recordings could give, each to its own key.
ROAD = configs.bindings(
    tap(1), keystroke("n"),
    tap(2), media("playPause"),
    tap(3), keystroke("t", "command"),
    hold(2), keystroke("a", "command"),
    hold(3), keystroke("a", "command", "shift"),
    corner("topLeft"), keystroke("w"), corner("topRight"), keystroke("e"),
    corner("bottomLeft"), keystroke("z"), corner("bottomRight"), keystroke("x"),
)


def case_cypress_three_finger_tap_types_ctrl_t_once(vm):
    client = vm.client()
    header, frames = vm.recording("cypress-semimt-three-finger-tap.yml")
    pad = vm.pad(header)
    vm.velorin(ROAD, pads=[pad])
    mark = client.out.mark()
    pad.replay(frames)
    configs.expect_combo(client, mark, ["Control_L", "t"], fence=vm.fence)


# What each recording gives, with the default tuning (Tests/data/README.md).
RECORDINGS = [
    ("synaptics-one-finger-taps.yml", ["n"] * 6),
    ("two-finger-swipe.yml", []),
    ("synaptics-semimt-two-finger-scrolls.yml", []),
]


def case_every_recording_gives_what_its_readme_says(vm):
    client = vm.client()
    failures = []
    for name, keys in RECORDINGS:
        header, frames = vm.recording(name)
        pad = vm.pad(header, read=False)
        vm.velorin(ROAD, restart=True, pads=[pad])
        mark = client.out.mark()
        pad.replay(frames)
        try:
            configs.expect_combo(client, mark, keys, fence=vm.fence)
        except AssertionError as e:
            failures.append(f"{name}: {e}")
        pad.unplug()
    assert not failures, "; ".join(failures)


def case_hold_types_its_keys(vm):
    client = vm.client()
    pad = vm.plain_pad()
    vm.velorin(ROAD, pads=[pad])
    mark = client.out.mark()
    pad.touch(configs.fingers(2), 1.6)
    pad.lift()
    configs.expect_combo(client, mark, ["Control_L", "a"], fence=vm.fence)


def case_media_key_reaches_the_client(vm):
    client = vm.client()
    pad = vm.plain_pad()
    vm.velorin(ROAD, pads=[pad])
    mark = client.out.mark()
    pad.tap(configs.fingers(2))
    configs.expect_combo(client, mark, ["XF86AudioPlay"], fence=vm.fence)


def case_terminal_in_front_gets_ctrl_shift_t(vm):
    vm.client()
    pad = vm.plain_pad()
    vm.velorin(ROAD, pads=[pad])
    got = "/tmp/foot-keys"
    open(got, "w").close()
    os.chmod(got, 0o666)
    foot = subprocess.Popen(["foot", "-a", "foot", "python3", os.path.join(vm.src, "Tests/VM/keyreader.py"), got],
                            env=vm.sway(), user=4711, group=4711, extra_groups=[], cwd=vm.home,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # foot answers the flags query once the reader runs: CSI ? 1 u
        wait_for("the key reader in foot", lambda: "1b5b3f3175" in open(got).read())
        # The program follows sway's focus through its IPC events, a moment after sway.
        wait_for("the program to see foot in front", lambda: vm.probe("front") == "com.apple.Terminal")
        pad.tap(configs.fingers(3))
        ctrl_shift_t = b"\x1b[116;6u".hex()
        ctrl_t = b"\x1b[116;5u".hex()
        wait_for("a key in foot", lambda: ctrl_shift_t in open(got).read() or ctrl_t in open(got).read())
        text = open(got).read()
        assert ctrl_shift_t in text and ctrl_t not in text, f"foot read {text!r}"
    finally:
        foot.terminate()
        foot.wait()
        wait_for("wev in front again", lambda: vm.probe("front") != "com.apple.Terminal")
