#!/usr/bin/env python3
"""Counts the frames an X window draws, for script tests that must know the
editor has seen their input before they go on.

Usage: frames.py WINDOW_ID COUNT_FILE

Every frame the editor presents damages its window once (the whole back
buffer is put on it); each damage report is counted and the running count
written to COUNT_FILE (replaced whole, so a reader never sees half a
number). Reports come one per drawing request: frames drawn while this
counter is busy are not merged into one. Ends when the window is destroyed
or the display goes away.
"""
import os
import sys

from Xlib import X, display, error
from Xlib.ext import damage


def write_count(path, count):
    temporary = path + ".tmp"
    try:
        with open(temporary, "w") as out:
            out.write(str(count))
        os.replace(temporary, path)
    except OSError:
        # A full disk for a moment: the next frame writes the count again,
        # and a reader waits on in the meantime rather than see the
        # counter end as if the window had gone.
        pass


def main():
    window_id = int(sys.argv[1], 0)
    path = sys.argv[2]
    d = display.Display()
    if not d.has_extension("DAMAGE"):
        print("frames.py: the display has no DAMAGE extension", file=sys.stderr)
        return 1
    d.damage_query_version()
    window = d.create_resource_object("window", window_id)
    window.change_attributes(event_mask=X.StructureNotifyMask)
    window.damage_create(damage.DamageReportRawRectangles)
    count = 0
    write_count(path, count)
    d.flush()
    while True:
        event = d.next_event()
        if event.type == d.extension_event.DamageNotify:
            count += 1
            write_count(path, count)
        elif event.type == X.DestroyNotify and event.window.id == window_id:
            return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (error.ConnectionClosedError, error.DisplayError, error.BadWindow):
        sys.exit(0)
