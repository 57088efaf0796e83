"""The program's trust: without input access it says so, and the rules we ship, applied by
the guest's udevd, give it access without a restart; and how libinput and the program see
our own virtual keyboard. (What the package's rule tags is the access group's.)"""

import os
import shutil
import stat
import grp

import configs
from configs import keystroke, tap
from guest import wait_for

ACCESS = configs.bindings(tap(3), keystroke("t", "command"), tap(1), keystroke("n"))


def udev_properties(vm, node):
    info = vm.run(["udevadm", "info", "--query=property", "--name", node])
    return dict(line.split("=", 1) for line in info.splitlines() if "=" in line)


def apply_our_rules(vm):
    for rules in os.listdir(os.path.join(vm.src, "packaging/udev")):
        if rules.endswith(".rules"):
            shutil.copy(os.path.join(vm.src, "packaging/udev", rules), "/run/udev/rules.d/")
    vm.run(["udevadm", "control", "--reload"])
    vm.run(["udevadm", "trigger", "--action=change", "--subsystem-match=misc", "--subsystem-match=input"])
    vm.settle()


def case_without_access_not_trusted_and_says_why_then_the_rules_give_it_without_a_restart(vm):
    client = vm.client()
    pad = vm.plain_pad()
    st = os.stat("/dev/uinput")
    assert stat.S_IMODE(st.st_mode) == 0o600 and st.st_uid == 0, "uinput starts open to others"
    # A member of the input group, as the rules' notes ask where there is no logind.
    vm.velorin(ACCESS, user=True, fence=False, groups=[grp.getgrnam("input").gr_gid])
    wait_for("the permission banner", lambda: vm.probe("texts permissionBanner") not in ("none", ""))
    banner = vm.probe("texts permissionBanner")
    vm.figure(f"access: without uinput the program says: {banner}")
    assert "Velorin" in banner, banner

    apply_our_rules(vm)
    st = os.stat("/dev/uinput")
    assert stat.S_IMODE(st.st_mode) == 0o660 and st.st_gid == grp.getgrnam("input").gr_gid, \
        f"/dev/uinput mode {oct(st.st_mode)} group {st.st_gid} after our rules"
    # Trust is looked at again every two seconds: the keyboard comes and keys flow.
    wait_for("the program's virtual keyboard in sway",
             lambda: any(d["name"] == "Velorin virtual keyboard" for d in vm.inputs()))
    wait_for("the banner to go", lambda: vm.probe("texts permissionBanner") == "none"
             or not vm.probe("texts permissionBanner"))
    vm.keys_ready()
    mark = client.out.mark()
    pad.tap(configs.fingers(3))
    configs.expect_combo(client, mark, ["Control_L", "t"], fence=vm.fence)


def case_our_keyboard_is_no_typing_no_mouse_and_pairs_with_no_pad(vm):
    client = vm.client()
    pad = vm.plain_pad()
    vm.velorin(ACCESS, pads=[pad])
    ours = [d for d in vm.inputs() if d["name"] == "Velorin virtual keyboard"]
    assert ours and all(d["type"] == "keyboard" for d in ours), f"sway sees {ours}"
    node = None
    for line in open("/proc/bus/input/devices").read().split("\n\n"):
        if 'N: Name="Velorin virtual keyboard"' in line:
            node = "/dev/input/" + [w for w in line.split("H: Handlers=")[1].split("\n")[0].split()
                                    if w.startswith("event")][0]
    props = udev_properties(vm, node)
    assert props.get("ID_INPUT_KEYBOARD") == "1" and "ID_INPUT_MOUSE" not in props \
        and "ID_INPUT_TOUCHPAD" not in props, f"udev sees {props}"
    # libinput's own view: capabilities, and which keyboards disable-while-typing pairs
    # with the touchpad.
    listing = vm.run(["libinput", "list-devices"])
    block = [b for b in listing.split("\n\n") if "Velorin virtual keyboard" in b]
    assert block and "Capabilities:     keyboard \n" in block[0] + "\n", f"libinput lists {block}"
    # Devices are added, and paired, before any event: once the pad's motion shows, all are in.
    events, lines = vm.spawn("libinput-events", ["libinput", "debug-events", "--verbose"])
    lines.wait(r"DEVICE_ADDED.*Velorin Test Touchpad")
    for i in range(20):
        pad.send(pad.down_frame([(0.3 + 0.01 * i, 0.5)]))
    pad.lift()
    lines.wait(pad.sysname() + r".*POINTER_MOTION")
    events.kill()
    with lines.cond:
        pairs = [line.strip() for line in lines.lines if "dwt activated with" in line]
    vm.figure("access: libinput pairs for disable-while-typing: " + " | ".join(pairs))
    assert any("AT Translated Set 2 keyboard" in p for p in pairs), "no pairing seen at all"
    assert not any("Velorin virtual keyboard" in p for p in pairs), "our keyboard disables the pad while typing"
    # Our typing guard ignores our own keys: a tap right after a typed key still counts.
    mark = client.out.mark()
    pad.tap(configs.fingers(1))
    client.out.wait(r"sym: n ", since=mark)
    pad.tap(configs.fingers(1))
    configs.expect_combo(client, mark, ["n", "n"], fence=vm.fence)
