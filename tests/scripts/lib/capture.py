#!/usr/bin/env python3
"""Questions about pictures of the window, for the script tests: window
captures in the XWD format (32-bit, either byte order) and screenshots in
BMP (24- or 32-bit, either row order). A coordinate below 0 counts from the
right or bottom edge; a point outside the picture matches nothing. Paths
hold no white space (the script tests' scratch folders do not).

A COLOUR is three numbers "R G B"; a MATCH is a COLOUR (that colour
exactly), "R G B .. R G B" (every channel within those bounds), "near R G B
S" (the channels' differences from the colour add up to S at most) or "not
MATCH" (any other). A list of them is read one after the other.

  capture.py size FILE                 "width height"
  capture.py pixel FILE X Y            "R G B" ("none" outside)
  capture.py count FILE X Y W H MATCH  how many pixels of the region match
  capture.py find FILE X Y W H DX DY MATCH [DX DY MATCH ...]
                                       "x y" of the first point of the region,
                                       row by row, whose offsets match theirs
                                       ("-1 -1": none)
  capture.py run FILE Y MATCH          "start length" of the longest run along
                                       row Y ("0 0" for none)
  capture.py runs FILE row|column AT MATCH [MIN [FROM TO]]
                                       "start length" of every run of at least
                                       MIN (1) along the row or column, from
                                       FROM up to TO (the whole line)
  capture.py in_order FILE X Y W H MATCH [MATCH ...]
                                       "x y" of the first row of the region
                                       that holds the matches in that order
                                       (x: where the first is), "-1 -1": none
  capture.py light FILE X Y W H [LEVEL]
                                       "left right" of the columns of the region
                                       that hold a light pixel (every channel
                                       above LEVEL, 150 by default: text on a
                                       dark field or selection), "-1 -1": none
  capture.py ellipses FILE X Y W H MATCH
                                       how many "…" the region's rows show: three
                                       dots of MATCH on one row, 3 px apart, not
                                       joined, with none of it above them
  capture.py slider FILE Y X0 X1       where the grab of the slider through
                                       (X0 + 10, Y) sits along its travel, as a
                                       fraction (0 … 1; -1: no grab)
  capture.py differ A B X Y W H [LEVELS [DX DY]]
                                       how many pixels of the region differ (by
                                       more than LEVELS in a channel, 0 by
                                       default) from B's, that region moved by
                                       (DX, DY)
  capture.py bounds A B                "x0 y0 x1 y1" around the pixels that
                                       differ ("-1 -1 -1 -1": none)
  capture.py png FILE OUT              writes the picture as a PNG, to look at
  capture.py serve                     answers such questions, one a line on
                                       standard input, each with one line
"""
import contextlib
import io
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import write_png  # noqa: E402


class Capture:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        if self.data[:2] == b"BM":
            offset, = struct.unpack_from("<I", self.data, 10)
            self.width, height = struct.unpack_from("<ii", self.data, 18)
            bits, = struct.unpack_from("<H", self.data, 28)
            self.step, self.height = bits // 8, abs(height)
            self.line = (self.width * self.step + 3) // 4 * 4
            self.bottom_up = height > 0
            self.base, self.bmp = offset, True
            return
        field = lambda n: struct.unpack_from(">I", self.data, n * 4)[0]
        header, self.width, self.height = field(0), field(4), field(5)
        self.byte_order, self.line, colours = field(7), field(12), field(19)
        self.base, self.step, self.bmp = header + colours * 12, 4, False

    def pixel(self, x, y):
        if x < 0:
            x += self.width
        if y < 0:
            y += self.height
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        row = self.height - 1 - y if self.bmp and self.bottom_up else y
        o = self.base + row * self.line + x * self.step
        p = self.data[o:o + 4]
        if self.bmp or self.byte_order == 0:
            return (p[2], p[1], p[0])
        return (p[1], p[2], p[3])

    def row_bytes(self, y):
        start = self.base + y * self.line
        return self.data[start:start + self.width * self.step]


# Pictures already read, while their files stay as they were: a question
# polled in many rounds reads each capture once.
_read = {}


def capture(path):
    state = os.stat(path)
    key = (state.st_ino, state.st_mtime_ns, state.st_size)
    kept = _read.get(path)
    if kept is None or kept[0] != key:
        kept = (key, Capture(path))
        _read[path] = kept
    return kept[1]


def match(words):
    """Reads a MATCH off the front of the list; returns the test and the rest."""
    if words[0] == "not":
        inner, rest = match(words[1:])
        return (lambda p: p is not None and not inner(p)), rest
    if words[0] == "near":
        colour, limit = tuple(int(v) for v in words[1:4]), int(words[4])
        return (lambda p: p is not None and sum(abs(a - b) for a, b in zip(p, colour)) <= limit), words[5:]
    low = tuple(int(v) for v in words[:3])
    if len(words) > 3 and words[3] == "..":
        high = tuple(int(v) for v in words[4:7])
        return (lambda p: p is not None and all(a <= c <= b for a, c, b in zip(low, p, high))), words[7:]
    return (lambda p: p == low), words[3:]


def matches(words):
    found = []
    while words:
        test, words = match(words)
        found.append(test)
    return found


def region(args):
    return (int(v) for v in args[:4])


def runs_along(values, test, least):
    """(start index, length) of every run of at least `least` passing values."""
    out, start = [], None
    for i, value in enumerate(values + [None]):
        if value is not None and test(value):
            start = i if start is None else start
        elif start is not None:
            if i - start >= least:
                out.append((start, i - start))
            start = None
    return out


def ellipses(c, x0, y0, w, h, ink):
    dot = lambda x, y: ink(c.pixel(x, y))
    found = 0
    for y in range(y0, y0 + h):
        x = x0
        while x < x0 + w:
            dots = all(dot(x + 3 * k, y) for k in range(3))
            apart = not any(dot(x + 3 * k + 1, y) and dot(x + 3 * k + 2, y) for k in range(2))
            clear = not any(dot(xx, yy) for xx in range(x - 1, x + 8) for yy in range(y - 8, y - 1))
            if dots and apart and clear:
                found += 1
                x += 8
            else:
                x += 1
    return found


def slider(c, y, x0, x1):
    # A row near the frame's top, above the value text, across the grab.
    frame = c.pixel(x0 + 10, y)
    while c.pixel(x0 + 10, y - 1) == frame:
        y -= 1
    y += 3
    inner = [x for x in range(x0, x1) if c.pixel(x, y) == frame]
    grab = [x for x in range(inner[0], inner[-1]) if c.pixel(x, y) != frame]
    travel = (inner[-1] - inner[0] + 1) - 4 - len(grab)
    return (grab[0] - inner[0] - 2) / travel if grab and travel > 0 else -1


def bounds(a, b):
    xs, ys = [], []
    for y in range(a.height):
        row_a, row_b = a.row_bytes(y), b.row_bytes(y)
        if row_a == row_b:
            continue
        step = a.step
        changed = [x for x in range(a.width) if row_a[step * x:step * x + step] != row_b[step * x:step * x + step]]
        xs += [changed[0], changed[-1]]
        ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else (-1, -1, -1, -1)


def main(args):
    question = args[0]
    if question == "size":
        c = capture(args[1])
        print(c.width, c.height)
    elif question == "pixel":
        colour = capture(args[1]).pixel(int(args[2]), int(args[3]))
        print("none" if colour is None else "%d %d %d" % colour)
    elif question == "count":
        c, (x0, y0, w, h), (test,) = capture(args[1]), region(args[2:]), matches(args[6:])
        print(sum(test(c.pixel(x, y)) for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
    elif question == "find":
        c, (x0, y0, w, h) = capture(args[1]), region(args[2:])
        wanted, rest = [], args[6:]
        while rest:
            dx, dy = int(rest[0]), int(rest[1])
            test, rest = match(rest[2:])
            wanted.append((dx, dy, test))
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if all(test(c.pixel(x + dx, y + dy)) for dx, dy, test in wanted):
                    print(x, y)
                    return 0
        print(-1, -1)
    elif question == "run":
        c, y, (test,) = capture(args[1]), int(args[2]), matches(args[3:])
        found = runs_along([c.pixel(x, y) for x in range(c.width)], test, 1)
        print(*max(found, key=lambda run: run[1]) if found else (0, 0))
    elif question == "runs":
        c, axis, at = capture(args[1]), args[2], int(args[3])
        test, rest = match(args[4:])
        least = int(rest[0]) if rest else 1
        size = c.width if axis == "row" else c.height
        low, high = (int(rest[1]), min(int(rest[2]), size)) if len(rest) > 2 else (0, size)
        line = [c.pixel(v, at) if axis == "row" else c.pixel(at, v) for v in range(low, high)]
        print(" ".join("%d %d" % (low + start, length) for start, length in runs_along(line, test, least)))
    elif question == "in_order":
        c, (x0, y0, w, h), order = capture(args[1]), region(args[2:]), matches(args[6:])
        for y in range(y0, y0 + h):
            at, left = 0, None
            for x in range(x0, x0 + w):
                if at < len(order) and order[at](c.pixel(x, y)):
                    left = x if left is None else left
                    at += 1
            if at == len(order):
                print(left, y)
                return 0
        print(-1, -1)
    elif question == "light":
        c, (x0, y0, w, h) = capture(args[1]), region(args[2:])
        level = int(args[6]) if len(args) > 6 else 150
        columns = [x for x in range(x0, x0 + w)
                   if any((p := c.pixel(x, y)) is not None and min(p) > level for y in range(y0, y0 + h))]
        print(*(columns[0], columns[-1]) if columns else (-1, -1))
    elif question == "ellipses":
        c, (x0, y0, w, h), (ink,) = capture(args[1]), region(args[2:]), matches(args[6:])
        print(ellipses(c, x0, y0, w, h, ink))
    elif question == "slider":
        fraction = slider(capture(args[1]), *(int(v) for v in args[2:5]))
        print("%.3f" % fraction if fraction != -1 else -1)
    elif question == "differ":
        a, b = capture(args[1]), capture(args[2])
        x0, y0, w, h = region(args[3:])
        levels = int(args[7]) if len(args) > 7 else 0
        dx, dy = (int(args[8]), int(args[9])) if len(args) > 9 else (0, 0)

        def differ(p, q):
            if p is None or q is None:
                return p != q
            return max(abs(p[i] - q[i]) for i in range(3)) > levels
        print(sum(differ(a.pixel(x, y), b.pixel(x + dx, y + dy)) for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
    elif question == "bounds":
        print(*bounds(capture(args[1]), capture(args[2])))
    elif question == "png":
        c = capture(args[1])
        rows = b"".join(b"\x00" + bytes(v for x in range(c.width) for v in c.pixel(x, y)) for y in range(c.height))
        write_png(args[2], c.width, c.height, rows, 3)
    else:
        print("unknown question " + question, file=sys.stderr)
        return 2
    return 0


def serve():
    for line in sys.stdin:
        answer = io.StringIO()
        try:
            with contextlib.redirect_stdout(answer):
                main(line.split())
        except Exception as error:  # one bad question answers, and the next goes on
            answer = io.StringIO("error " + str(error))
        # One line each, also for a question that prints none.
        print(answer.getvalue().strip().replace("\n", " "), flush=True)
    return 0


if __name__ == "__main__":
    # "R G B" may come as one argument or three, as it does to `serve`.
    words = " ".join(sys.argv[1:]).split()
    sys.exit(serve() if words == ["serve"] else main(words))
