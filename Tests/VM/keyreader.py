"""Runs in foot: asks for the kitty keyboard protocol's unambiguous key reports and
writes every read, in hex, one line each, to the file named by its argument."""

import os
import sys
import tty

out = open(sys.argv[1], "ab", buffering=0)
tty.setraw(0)
os.write(1, b"\x1b[>1u\x1b[?u")  # disambiguate keys; then ask which flags are on
while True:
    data = os.read(0, 1024)
    if not data:
        break
    out.write(data.hex().encode() + b"\n")
