#!/usr/bin/env python3
"""Gives each named keysym a key of its own on the display, as a keyboard
that has the letter does: xdotool otherwise maps a spare key to it for the
moment of one keystroke and takes it back at once, and a press read after
that has no letter left, before it reaches any window.

  keysyms.py eacute ...
"""
import sys

from Xlib import XK, display


def main(names):
    shown = display.Display()
    first = shown.display.info.min_keycode
    count = shown.display.info.max_keycode - first + 1
    mapping = shown.get_keyboard_mapping(first, count)
    free = [first + i for i, syms in enumerate(mapping) if not any(syms)]
    if len(free) < len(names):
        print("no free keys for " + " ".join(names), file=sys.stderr)
        return 1
    for name, keycode in zip(names, free):
        keysym = XK.string_to_keysym(name)
        if not keysym:
            print("unknown keysym " + name, file=sys.stderr)
            return 1
        shown.change_keyboard_mapping(keycode, [(keysym, keysym)])
    shown.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
