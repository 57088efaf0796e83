"""Figures, printed and not asserted: for each tap the starter packs bind, with sway's
tap-to-click on, whether the client also got a pointer button, and the time from the
lift to the key in the client."""

import json
import time

import configs
from configs import hold, keystroke

# A key for each tap (macOS key codes of letters no other binding uses).
LETTERS = [("b", 11), ("v", 9), ("q", 12), ("r", 15), ("y", 16), ("u", 32), ("i", 34), ("o", 31), ("p", 35),
           ("l", 37), ("j", 38), ("k", 40), ("m", 46), ("s", 1), ("d", 2), ("h", 4)]
# Corner taps at two depths into the corner (its size is 0.15 of the pad): near the very
# edge, where libinput's edge palm zone ignores a touch, and further in.
CORNERS = {"topLeft": (0, 0), "topRight": (1, 0), "bottomLeft": (0, 1), "bottomRight": (1, 1)}
DEPTHS = [0.04, 0.10]


def starter_taps(vm):
    answer = vm.probe("taps everyday-mac claude")
    rows = [json.loads(line) for line in answer.splitlines() if line != "end"]
    seen, taps = set(), []
    for row in rows:
        key = json.dumps(row["gesture"], sort_keys=True)
        if key not in seen:
            seen.add(key)
            taps.append(row)
    return taps


def play(pad, gesture, depth):
    if "cornerTap" in gesture:
        cx, cy = CORNERS[gesture["cornerTap"]["_0"]]
        return pad.tap([(abs(cx - depth), abs(cy - depth))])
    n, count = gesture["tap"]["fingers"], gesture["tap"]["count"]
    for _ in range(count - 1):
        pad.tap(configs.fingers(n))
        time.sleep(0.08)  # the gap between the taps of a double or triple tap
    return pad.tap(configs.fingers(n))


def case_taps_of_the_starter_packs_with_tap_to_click(vm):
    vm.sway(tap=True)
    client = vm.client()
    pad = vm.plain_pad()
    # The fence and the ready key as holds here: every tap is the packs'.
    vm.fence_gestures(hold(4), hold(5))
    vm.velorin(configs.bindings(), pads=[pad])
    taps = starter_taps(vm)
    pairs = []
    for row, (letter, code) in zip(taps, LETTERS):
        configs.KEYS[letter] = code
        pairs += [row["gesture"], keystroke(letter)]
    vm.velorin(configs.bindings(*pairs), pads=[pad])
    plays = []
    for row, (letter, _) in zip(taps, LETTERS):
        for depth in DEPTHS if "cornerTap" in row["gesture"] else [None]:
            plays.append((row, depth))
    for row, depth in plays:
        mark = client.out.mark()
        lifted = play(pad, row["gesture"], depth)
        events = vm.fence(mark)
        buttons = [e for e in events if e[0] == "button" and e[2]]
        keys = [e for e in events if e[0] == "key" and e[2]]
        latency = f"{keys[0][3] - int(lifted * 1000) % 2 ** 32} ms" if keys else "no key"
        click = ", ".join(f"button {b[1]}" for b in buttons) or "no click"
        where = ", ".join(row["apps"]) or "all apps"
        if depth is not None:
            where += f", {depth:.2f} of the pad from both edges"
        vm.figure(f"tap-to-click on: {row['pack']} '{row['title']}' {json.dumps(row['gesture'])} ({where}): "
                  f"{click}; lift to key {latency}")
