"""Configurations the cases write, and checks on what the client received."""

import uuid

# macOS key codes of the keys the cases bind.
KEYS = {"t": 17, "n": 45, "a": 0, "c": 8, "f": 3, "w": 13, "e": 14, "z": 6, "x": 7}
MODIFIERS = {"command": 1, "shift": 2, "option": 4, "control": 8}


def tap(fingers, count=1):
    return {"tap": {"fingers": fingers, "count": count}}


def hold(fingers):
    return {"hold": {"fingers": fingers}}


def corner(which):
    return {"cornerTap": {"_0": which}}


def keystroke(key, *modifiers):
    return {"keystroke": {"_0": {"keyCode": KEYS[key], "modifiers": sum(MODIFIERS[m] for m in modifiers)}}}


def media(key):
    return {"media": {"_0": key}}


def bindings(*pairs, packs=(), **extra):
    """bindings(gesture, action, gesture, action, ...)"""
    rows = []
    for gesture, action in zip(pairs[0::2], pairs[1::2]):
        rows.append({"id": str(uuid.uuid4()).upper(), "gesture": gesture, "action": action})
    config = {"version": 5, "isEnabled": True, "enabledPacks": list(packs), "bindings": rows}
    config.update(extra)
    return config


def fingers(n, y=0.5):
    """n fingers side by side across the middle of the pad, clear of the corners."""
    return [(0.35 + 0.1 * i, y) for i in range(n)]


def expect_combo(client, mark, keys, fence):
    """The client got exactly these keys pressed in order, each released, and nothing
    else: `fence()` types a key of its own once everything before it has arrived, and
    gives the events up to it."""
    events = [e for e in fence(mark) if e[0] == "key"]
    pressed = [name for _, name, down, _ in events if down]
    if pressed != keys:
        raise AssertionError(f"keys pressed {pressed}, expected {keys}; events {events}")
    held = set()
    for _, name, down, _ in events:
        if down:
            held.add(name)
        else:
            held.discard(name)
    if held:
        raise AssertionError(f"keys left down: {sorted(held)}")
