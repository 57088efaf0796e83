"""Input access through the package's udev rule and maintainer scripts, on a real
udev: which devices the rule tags "uaccess" (logind turns the tag into access for
the user at the seat; the guest has no logind, so the tags and the rules that act
on them are what is checked), and that postinst and postrm apply it to the
devices already there."""

import os
import re
import stat
import subprocess

import libevdev

from guest import wait_for

RULE = "70-velorin.rules"


def device(name, bus, codes):
    d = libevdev.Device()
    d.name = name
    d.id = {"bustype": bus, "vendor": 0x1234, "product": 0x5678, "version": 1}
    for code in codes:
        d.enable(code)
    return d.create_uinput_device()


def keyboard(name, bus):
    # udev counts a device with the first 31 keys (Esc, digits, Q to D) as a keyboard.
    return device(name, bus, [libevdev.evbit(1, code) for code in range(1, 58)])


def mouse(name, bus):
    return device(name, bus, [libevdev.EV_REL.REL_X, libevdev.EV_REL.REL_Y, libevdev.EV_KEY.BTN_LEFT])


def properties(node):
    out = subprocess.run(["udevadm", "info", "--query=property", f"--name={node}"], check=True,
                         capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)


def tagged(node):
    return ":uaccess:" in properties(node).get("CURRENT_TAGS", "")


def script(vm, name, argument):
    env = {"PATH": os.environ["PATH"]}  # no DPKG_ROOT: this machine
    subprocess.run(["/bin/sh", os.path.join(vm.src, "packaging/debian", name), argument], check=True, env=env)
    vm.settle()


def case_the_package_tags_uinput_touchpads_built_in_keyboards_and_plugged_mice(vm):
    pad = vm.pad(read=False)  # on I2C, as most laptops' pads are
    made = [  # kept, or the devices go with their objects
        (keyboard("Velorin VM built-in keyboard", 0x11), True),  # the PS/2 controller
        (keyboard("Velorin VM USB keyboard", 0x03), False),
        (mouse("Velorin VM USB mouse", 0x03), True),
        (mouse("Velorin VM PS/2 mouse", 0x11), False),
    ]
    devices = {"/dev/uinput": True, pad.node: True}
    devices.update({d.devnode: want for d, want in made})
    vm.settle()
    for node in devices:
        assert not tagged(node), f"{node} is tagged before the rule is there: {properties(node)}"

    # What installing the package does: the rule in a folder udev reads, then postinst.
    with open(os.path.join(vm.src, "packaging/udev", RULE)) as f:
        rule = f.read()
    with open(os.path.join("/run/udev/rules.d", RULE), "w") as f:
        f.write(rule)
    script(vm, "postinst", "configure")
    wrong = [f"{node} {'untagged' if want else 'tagged'}" for node, want in devices.items() if tagged(node) != want]
    assert not wrong, "after postinst: " + ", ".join(wrong)

    # The rule grants through the tag only: the node's own owner and mode stay.
    info = os.stat("/dev/uinput")
    assert (info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode)) == (0, 0, 0o600), \
        f"/dev/uinput is {info.st_uid}:{info.st_gid} {oct(stat.S_IMODE(info.st_mode))}"

    # A touchpad plugged in later gets the tag as it comes, before 73-seat-late.rules,
    # which runs logind's uaccess for tagged devices (udevd's debug log tells).
    subprocess.run(["udevadm", "control", "--log-level=debug"], check=True)
    later = vm.pad(name="Velorin VM later pad", read=False)
    subprocess.run(["udevadm", "control", "--log-level=info"], check=True)
    assert tagged(later.node), f"a pad plugged in later is untagged: {properties(later.node)}"
    run = f"{later.sysname()}: .*/73-seat-late.rules:[0-9]+ RUN 'uaccess'"
    wait_for("73-seat-late.rules to run uaccess for the pad plugged in later",
             lambda: re.search(run, open(os.path.join(vm.out, "udevd.log")).read()))

    # Removing the package: the rule goes, then postrm.
    os.remove(os.path.join("/run/udev/rules.d", RULE))
    script(vm, "postrm", "remove")
    left = [node for node in list(devices) + [later.node] if tagged(node)]
    assert not left, f"still tagged after postrm: {left}"
