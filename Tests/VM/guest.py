"""Runs one group of cases inside the guest (see scripts/vm-test).

A group is a file Tests/VM/cases/<group>.py; its cases are the functions whose names
start with `case_`, run in the file's order, each given the one `Guest` of the run.
A case fails by raising (assert, or `Guest.fail`); it may print figures with
`Guest.figure`. Services start on first use and stay up for the next case:
`guest.sway()`, `guest.client()`, `guest.velorin(config)`.

Everything here waits for an event (a line from a process, a file, a device in a list);
every timeout is only a bound on a failure."""

import argparse
import glob
import importlib.util
import inspect
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases"))
import pad as padlib  # noqa: E402

USER = "velorin-vm"
UID = 4711
# Bounds on failures only: a TCG guest is some ten times slower than the host.
BOUND = 60.0


class CaseFailure(Exception):
    pass


def wait_for(what, predicate, bound=BOUND, every=0.02):
    """Polls a condition that an event makes true; the bound only limits a failure."""
    deadline = time.monotonic() + bound
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise CaseFailure(f"timed out waiting for {what}")
        time.sleep(every)


class Lines:
    """The lines a process writes, collected by a thread, with waits on them."""

    def __init__(self, stream, log_path):
        self.lines = []
        self.cond = threading.Condition()
        self.log = open(log_path, "a", buffering=1)
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in iter(stream.readline, b""):
            line = raw.decode(errors="replace").rstrip("\n")
            self.log.write(line + "\n")
            with self.cond:
                self.lines.append(line)
                self.cond.notify_all()

    def mark(self):
        with self.cond:
            return len(self.lines)

    def find(self, pattern, since=0):
        regex = re.compile(pattern)
        with self.cond:
            return any(regex.search(line) for line in self.lines[since:])

    def wait(self, pattern, since=0, bound=BOUND):
        regex = re.compile(pattern)
        deadline = time.monotonic() + bound
        with self.cond:
            while True:
                for i in range(since, len(self.lines)):
                    if regex.search(self.lines[i]):
                        return i, self.lines[i]
                left = deadline - time.monotonic()
                if left <= 0:
                    raise CaseFailure(f"no line matching {pattern!r}")
                self.cond.wait(left)


class Client:
    """wev, the focused Wayland client: the keys and pointer buttons it receives."""

    KEY = re.compile(r"wl_keyboard\] key: serial: \d+; time: (\d+); key: (\d+); state: (\d+)")
    SYM = re.compile(r"sym: (\S+)")
    BUTTON = re.compile(r"wl_pointer\] button: serial: \d+; time: (\d+); button: (\d+)[^;]*; state: (\d+)|"
                        r"wl_pointer\] button: serial: \d+; time: (\d+); button: (\d+).*state: (\d+)")

    def __init__(self, lines):
        self.out = lines

    def events(self, since=0):
        """(kind, name, pressed, time_ms) from line `since` on: kind 'key' or 'button'."""
        with self.out.cond:
            lines = self.out.lines[since:]
        found = []
        for i, line in enumerate(lines):
            m = self.KEY.search(line)
            if m:
                sym = None
                if i + 1 < len(lines):
                    s = self.SYM.search(lines[i + 1])
                    sym = s.group(1) if s else None
                found.append(("key", sym or m.group(2), m.group(3) == "1", int(m.group(1))))
                continue
            m = self.BUTTON.search(line)
            if m:
                g = [x for x in m.groups() if x is not None]
                found.append(("button", int(g[1]), g[2] == "1", int(g[0])))
        return found


class Guest:
    def __init__(self, args):
        self.src = args.src
        self.build = args.build
        self.out = args.out
        self.procs = []
        self.runtime = f"/run/user/{UID}"
        self.home = "/tmp/vm-home"
        self.sway_env = None
        self.client_ = None
        self.app = None
        self.app_config = None
        self.fence_pad = None
        self.keys_checked = False
        self.fence_gestures({"tap": {"fingers": 4, "count": 1}}, {"tap": {"fingers": 5, "count": 1}})
        self.results = open(os.path.join(self.out, "results"), "a", buffering=1)
        self.case = None
        self._start_udev()

    # --- the machine's services -------------------------------------------------
    def spawn(self, name, argv, env=None, user=False, stdin=None, groups=()):
        log = open(os.path.join(self.out, f"{name}.log"), "a", buffering=1)
        kwargs = {}
        if user:
            kwargs = {"user": UID, "group": UID, "extra_groups": list(groups), "cwd": self.home}
        p = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=stdin or
                             subprocess.DEVNULL, **kwargs)
        lines = Lines(p.stdout, os.path.join(self.out, f"{name}.log"))
        log.close()
        self.procs.append(p)
        return p, lines

    def run(self, argv, **kw):
        return subprocess.run(argv, check=True, capture_output=True, text=True, **kw).stdout

    def _start_udev(self):
        # A user for the compositor and the client: sway refuses to run as root.
        for name in ("passwd", "group"):
            shutil.copy(f"/etc/{name}", f"/run/{name}")
        with open("/run/passwd", "a") as f:
            f.write(f"{USER}:x:{UID}:{UID}::{self.home}:/bin/sh\n")
        with open("/run/group", "a") as f:
            f.write(f"{USER}:x:{UID}:\n")
        for name in ("passwd", "group"):
            subprocess.run(["mount", "--bind", f"/run/{name}", f"/etc/{name}"], check=True)
        os.makedirs(self.home, exist_ok=True)
        os.chown(self.home, UID, UID)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        os.chown(self.runtime, UID, UID)
        os.makedirs("/run/udev/rules.d", exist_ok=True)
        self.spawn("udevd", ["/lib/systemd/systemd-udevd"])
        wait_for("udevd's control socket", lambda: os.path.exists("/run/udev/control"))
        self.run(["udevadm", "trigger", "--action=add"])
        self.settle()
        shutil.copy("/proc/bus/input/devices", os.path.join(self.out, "input-devices-at-start"))
        with open(os.path.join(self.out, "udev-db"), "w") as f:
            subprocess.run(["udevadm", "info", "--export-db"], stdout=f)
        with open(os.path.join(self.out, "libinput-list"), "w") as f:
            subprocess.run(["libinput", "list-devices"], stdout=f, stderr=f)

    def settle(self):
        self.run(["udevadm", "settle", "--timeout=60"])

    def sway(self, tap=False):
        """seatd and headless sway reading the devices through libinput."""
        if self.sway_env:
            return self.sway_env
        env = {"PATH": os.environ["PATH"], "SEATD_VTBOUND": "0"}
        self.spawn("seatd", ["seatd", "-u", USER, "-g", USER], env=env)
        wait_for("seatd's socket", lambda: os.path.exists("/run/seatd.sock"))
        config = os.path.join(self.home, "sway.config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x720\n")
            f.write("default_border none\nxwayland disable\nfocus_follows_mouse no\n")
            if tap:
                f.write("input type:touchpad tap enabled\n")
        env = {"PATH": os.environ["PATH"], "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless,libinput", "WLR_RENDERER": "pixman", "LIBSEAT_BACKEND": "seatd",
               # the cursor theme's files take seconds to read over 9p in the guest
               "XCURSOR_PATH": "/nonexistent"}
        self.spawn("sway", ["sway", "-c", config], env=env, user=True)
        sock = wait_for("sway's IPC socket", lambda: glob.glob(f"{self.runtime}/sway-ipc.*.sock"))[0]
        display = wait_for("sway's Wayland socket",
                           lambda: [os.path.basename(p) for p in glob.glob(f"{self.runtime}/wayland-*")
                                    if not p.endswith(".lock")])[0]
        env.update({"SWAYSOCK": sock, "WAYLAND_DISPLAY": display})
        self.sway_env = env
        # Ready once libinput has brought in the machine's own keyboard.
        wait_for("sway's libinput devices", lambda: any(d["type"] == "keyboard" for d in self.inputs(early=True)))
        return env

    def swaymsg(self, *args):
        return json.loads(self.run(["swaymsg", "-r", *args], env=self.sway_env))

    def inputs(self, early=False):
        try:
            return self.swaymsg("-t", "get_inputs")
        except subprocess.CalledProcessError:
            if early:  # the socket is there before sway answers on it
                return []
            raise

    def focused_app(self):
        def walk(node):
            if node.get("focused"):
                return node.get("app_id")
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.swaymsg("-t", "get_tree"))

    def client(self):
        """wev in front, with the pointer over it."""
        if self.client_:
            return self.client_
        env = self.sway()
        p, lines = self.spawn("wev", ["stdbuf", "-oL", "wev"], env=env, user=True)
        lines.wait(r"wl_keyboard\] enter")
        self.swaymsg("seat", "-", "cursor", "set", "640", "360")
        self.client_ = Client(lines)
        return self.client_

    FENCE_KEY = {"keystroke": {"_0": {"keyCode": 3, "modifiers": 0}}}  # f
    READY_KEY = {"keystroke": {"_0": {"keyCode": 5, "modifiers": 0}}}  # g

    def velorin(self, config, user=False, restart=False, pads=(), fence=True, groups=()):
        """The real program from the build, with a fresh home and this configuration;
        ready once its virtual keyboard is in sway's list of inputs and it reads `pads`.
        A four-finger tap types f and a five-finger tap g, on any pad (see `fence`). With
        `fence`, the fence pad is there from the start and keys are known to flow."""
        config = dict(config)
        config["bindings"] = config["bindings"] + [
            {"id": "F0F0F0F0-0000-4000-8000-000000000001", "gesture": self.fence_gesture, "action": self.FENCE_KEY},
            {"id": "F0F0F0F0-0000-4000-8000-000000000002", "gesture": self.ready_gesture, "action": self.READY_KEY}]
        if fence and not self.fence_pad:
            self.fence_pad = padlib.Pad(name="Velorin VM fence pad")
            self.settle()
        if fence:
            pads = list(pads) + [self.fence_pad]
        if self.app and self.app_config == config and not restart and self.app.poll() is None:
            for p in pads:
                wait_for(f"the program to open {p.node}", lambda: self.reads(p) or self._app_died())
            return self.app
        self.stop_velorin()
        home = "/tmp/velorin-home"
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(f"{home}/.config/Velorin")
        os.makedirs(f"{home}/runtime", mode=0o700)
        with open(f"{home}/.config/Velorin/config.json", "w") as f:
            json.dump(config, f)
        if user:
            for root, dirs, files in os.walk(home):
                for n in dirs + files:
                    os.chown(os.path.join(root, n), UID, UID)
            os.chown(home, UID, UID)
        env = dict(self.sway())
        env.update({"HOME": home, "XDG_CONFIG_HOME": f"{home}/.config", "XDG_RUNTIME_DIR": f"{home}/runtime",
                    "QT_QPA_PLATFORM": "offscreen", "XDG_SESSION_TYPE": "wayland",
                    "VELORIN_PROBE": f"{home}/runtime/probe"})
        before = {d["identifier"] for d in self.inputs()}
        self.app, self.app_lines = self.spawn("velorin", [self.velorin_path()], env=env, user=user, groups=groups)
        self.app_config = config
        self.keys_checked = False
        if not user:
            wait_for("the program's virtual keyboard in sway",
                     lambda: any(d["name"] == "Velorin virtual keyboard" and d["identifier"] not in before
                                 for d in self.inputs()) or self._app_died())
            if self.app.poll() is not None:
                raise CaseFailure("the program ended at start")
        for p in pads:
            wait_for(f"the program to open {p.node}", lambda: self.reads(p) or self._app_died())
        if fence and not user:
            self.keys_ready()
        return self.app

    def fence_gestures(self, fence, ready):
        """The gestures that type the fence's f and the ready g (taps of four and five
        fingers unless a group needs those)."""
        self.fence_gesture, self.ready_gesture = fence, ready

    def _play_marker(self, gesture, sym, since, bound):
        """Plays a tap or a hold on the fence pad; a hold lasts until `sym` arrives."""
        client = self.client()
        if "tap" in gesture:
            self.fence_pad.tap(padlib.fingers(gesture["tap"]["fingers"]))
            client.out.wait(rf"sym: {sym} ", since=since, bound=bound)
            return
        positions = padlib.fingers(gesture["hold"]["fingers"])
        landed = self.fence_pad.send(self.fence_pad.down_frame(positions))
        try:
            while not client.out.find(rf"sym: {sym} ", since):
                if time.monotonic() - landed > bound:
                    raise CaseFailure(f"no {sym} from the program")
                time.sleep(0.01)
                self.fence_pad.send(self.fence_pad.down_frame(positions))
        finally:
            self.fence_pad.lift()

    def keys_ready(self):
        """Makes the fence pad if there is none, and waits until keys from the program
        reach the client."""
        if not self.fence_pad:
            self.fence_pad = padlib.Pad(name="Velorin VM fence pad")
            self.settle()
        wait_for(f"the program to open {self.fence_pad.node}", lambda: self.reads(self.fence_pad) or self._app_died())
        if not self.keys_checked:
            self._keys_flow()
            self.keys_checked = True

    def _keys_flow(self):
        """Sway lists a new keyboard a moment before keys from it reach clients (its keymap
        is still being made): a five-finger tap on the fence pad types g, tapped until a g
        comes through; a fence then drains the g's that came late."""
        client = self.client()
        deadline = time.monotonic() + BOUND
        while True:
            before = client.out.mark()
            try:
                self._play_marker(self.ready_gesture, "g", before, 3 if "tap" in self.ready_gesture else 6)
                break
            except CaseFailure:
                if time.monotonic() > deadline or self._app_died():
                    raise CaseFailure("no key from the program reached the client")
        self.fence(client.out.mark())

    def probe(self, request):
        """Asks the program's probe (Tests/VM/VmProbe.cpp) one question."""
        import socket
        path = "/tmp/velorin-home/runtime/probe"
        wait_for("the program's probe", lambda: os.path.exists(path) or self._app_died())
        with socket.socket(socket.AF_UNIX) as s:
            s.connect(path)
            s.sendall((request + "\n").encode())
            data = b""
            while not data.endswith(b"\n"):
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        return data.decode().rstrip("\n")

    def status(self):
        """What the menu says of the touchpad: the error after "Trackpad unavailable: ", or
        "Listening" when it names none (the General tab's words for a running engine)."""
        for item in self.probe("menu").split("\t"):
            if item.startswith("Trackpad unavailable: "):
                return item[len("Trackpad unavailable: "):]
        return "Listening"

    def wait_status(self, text):
        seen = []
        try:
            wait_for(f"the status {text!r}", lambda: seen.append(self.status()) or seen[-1] == text)
        except CaseFailure:
            raise CaseFailure(f"the menu said {seen[-1]!r}, not {text!r}: {self.probe('menu')!r}") from None

    def _app_died(self):
        return self.app.poll() is not None

    def velorin_path(self):
        return os.path.join(self.build, "Tests/VM/app/velorin")

    def stop_velorin(self):
        if self.app and self.app.poll() is None:
            self.app.terminate()
            self.app.wait()
        self.app = None

    def reads(self, pad):
        """Whether the program holds the pad's node open."""
        node = pad.node if hasattr(pad, "node") else pad
        try:
            fds = os.listdir(f"/proc/{self.app.pid}/fd")
        except FileNotFoundError:
            return False
        for fd in fds:
            try:
                if os.readlink(f"/proc/{self.app.pid}/fd/{fd}") == node:
                    return True
            except OSError:
                pass
        return False

    def pad(self, header=padlib.PLAIN_PAD, name=None, read=True):
        """A new pad; once libinput's udev properties are set and (read) the program has it open."""
        p = padlib.Pad(header, name)
        self.settle()
        if read and self.app:
            wait_for(f"the program to open {p.node}", lambda: self.reads(p) or self._app_died())
        return p

    def plain_pad(self):
        """A five-finger clickpad that the program reads (see pad.PLAIN_PAD)."""
        if not getattr(self, "plain", None):
            self.plain = padlib.Pad()
            self.settle()
        if self.app:
            wait_for(f"the program to open {self.plain.node}", lambda: self.reads(self.plain) or self._app_died())
        return self.plain

    def fence(self, mark):
        """Types f through the program (a four-finger tap on the fence pad) and gives the
        client's events from `mark` up to it: keys are typed in order, so everything the
        program typed before has arrived."""
        client = self.client()
        before = client.out.mark()
        self._play_marker(self.fence_gesture, "f", before, BOUND)
        wait_for("the fence key", lambda: [e for e in client.events(before) if e[0] == "key" and e[1] == "f"
                                             and not e[2]])
        events = client.events(mark)
        for i, e in enumerate(events):
            if e[0] == "key" and e[1] == "f" and e[2]:
                return events[:i]
        return events

    def frames(self, name="padframes"):
        """The touchpad library's frames, as Tests/VM/padframes.cpp prints them."""
        p, lines = self.spawn(name, [os.path.join(self.build, "Tests/VM/VmPadFrames")])
        lines.wait(r"^started|^no pads")
        return p, lines

    def recording(self, name):
        return padlib.load_recording(os.path.join(self.src, "Tests/data/recordings", name))

    # --- results ----------------------------------------------------------------
    def fail(self, message):
        raise CaseFailure(message)

    def figure(self, text):
        self.results.write(f"FIGURE {text}\n")

    def data(self, *parts):
        return os.path.join(self.src, "Tests/data", *parts)


def run_group(guest, group_file):
    found = importlib.util.spec_from_file_location("group", group_file)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    cases = [(name, fn) for name, fn in vars(module).items() if name.startswith("case_") and callable(fn)]
    cases.sort(key=lambda c: inspect.getsourcelines(c[1])[1])
    only = os.environ.get("VM_CASES")
    for name, fn in cases:
        short = name[len("case_"):]
        if only and not re.search(only, short):
            continue
        guest.case = short
        started = time.monotonic()
        print(f"--- {short}", flush=True)
        try:
            fn(guest)
            guest.results.write(f"PASS {short} ({time.monotonic() - started:.1f} s)\n")
        except Exception as e:  # noqa: BLE001 - every error fails the case, the rest still run
            traceback.print_exc()
            why = str(e) or type(e).__name__
            guest.results.write(f"FAIL {short}: {why}\n")
            # The next case starts from a fresh program.
            guest.stop_velorin()


def main():
    parser = argparse.ArgumentParser()
    for a in ("--src", "--build", "--group", "--out"):
        parser.add_argument(a, required=True)
    args = parser.parse_args()
    os.environ["PATH"] = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
    try:
        guest = Guest(args)
    except Exception as e:  # noqa: BLE001
        traceback.print_exc()
        with open(os.path.join(args.out, "results"), "a") as f:
            f.write(f"FAIL {args.group}.machine: {e}\n")
        return 1
    run_group(guest, os.path.join(args.src, "Tests/VM/cases", f"{args.group}.py"))
    for p in reversed(guest.procs):
        if p.poll() is None:
            p.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
