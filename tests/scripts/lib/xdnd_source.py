#!/usr/bin/env python3
"""A small XDND drag source: drops the given files on an X window, or holds
them over it and leaves.

Usage: xdnd_source.py [--hover-until PATH | --vanish] WINDOW_ID X Y FILE...

It owns the XdndSelection, tells the target that text/uri-list data enters
at (X, Y) in the window, waits for the target's status, drops, hands over
the file URIs when the target asks for them and waits for XdndFinished.
Exit code 0 when the target accepted and finished the drop.

With --hover-until it drops nothing: after the target's status it keeps the
files over the window (a position every second, as a hand that is never
quite still) until PATH exists, then sends XdndLeave. Exit code 0 when the
target answered the first position.

With --vanish it enters, sends one position and quits at once, as a source
that crashes mid-drag: its window is gone when the target answers.
"""
import os
import sys
import time
import urllib.parse

from Xlib import X, display, Xatom
from Xlib.protocol import event


def main():
    args = sys.argv[1:]
    hover_until = None
    vanish = args[:1] == ["--vanish"]
    if vanish:
        args = args[1:]
    if args[:1] == ["--hover-until"]:
        hover_until, args = args[1], args[2:]
    target_id = int(args[0], 0)
    x, y = int(args[1]), int(args[2])
    files = args[3:]
    uri_list = "".join("file://" + urllib.parse.quote(f) + "\r\n" for f in files).encode()

    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    xdnd = {n: atom(n) for n in ("XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
                                 "XdndLeave", "XdndDrop", "XdndFinished", "XdndActionCopy", "text/uri-list")}
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    source.set_selection_owner(xdnd["XdndSelection"], X.CurrentTime)
    target = d.create_resource_object("window", target_id)
    origin = target.translate_coords(root, 0, 0)
    root_x, root_y = x - origin.x, y - origin.y

    def send(kind, data):
        message = event.ClientMessage(window=target, client_type=xdnd[kind], data=(32, data))
        target.send_event(message, event_mask=0)
        d.flush()

    def wait_for(kinds, seconds=30.0):
        end = time.time() + seconds
        while time.time() < end:
            while d.pending_events():
                e = d.next_event()
                if e.type == X.ClientMessage and e.client_type in [xdnd[k] for k in kinds]:
                    return e
                if e.type == X.SelectionRequest:
                    answer_selection(e)
            time.sleep(0.01)
        return None

    def answer_selection(e):
        e.requestor.change_property(e.property, e.target, 8, uri_list)
        notify = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                       target=e.target, property=e.property)
        e.requestor.send_event(notify)
        d.flush()

    def position():
        send("XdndPosition", [source.id, 0, (root_x << 16) | root_y, X.CurrentTime, xdnd["XdndActionCopy"]])

    send("XdndEnter", [source.id, 5 << 24, xdnd["text/uri-list"], 0, 0])
    position()
    if vanish:
        # The server takes both messages before the connection goes: a
        # client that closes at once can have its last requests dropped.
        d.sync()
        d.close()
        return 0
    status = wait_for(["XdndStatus"])
    if hover_until is not None:
        if status is None:
            send("XdndLeave", [source.id, 0, 0, 0, 0])
            print("the target did not answer the hover", file=sys.stderr)
            return 1
        end = time.time() + 60.0
        while not os.path.exists(hover_until) and time.time() < end:
            wait_for(["XdndStatus"], 1.0)
            position()
        send("XdndLeave", [source.id, 0, 0, 0, 0])
        return 0
    if status is None or not (status.data[1][1] & 1):
        send("XdndLeave", [source.id, 0, 0, 0, 0])
        print("the target did not accept the drop", file=sys.stderr)
        return 1
    send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
    finished = wait_for(["XdndFinished"])
    if finished is None:
        print("the target did not finish the drop", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
