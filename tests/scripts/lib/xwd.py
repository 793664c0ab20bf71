#!/usr/bin/env python3
"""Questions about window captures in the XWD format (32-bit, either byte
order), for the script tests.

  xwd.py pixel FILE X Y              prints "R G B"; a coordinate below 0
                                     counts from the right or bottom edge
  xwd.py differ A B X Y W H [LEVELS] prints how many pixels of the region differ
                                     (by more than LEVELS in a channel, 0 by default)
  xwd.py run FILE Y "R G B"          prints "start length" of the longest run of
                                     the colour along row Y ("0 0" for none)
  xwd.py light FILE X Y W H [LEVEL]  prints "left right" of the columns of the
                                     region that hold a light pixel (every channel
                                     above LEVEL, 150 by default: text on a dark
                                     field or selection), "-1 -1" for none
  xwd.py png FILE OUT                writes the capture as a PNG, to look at
  xwd.py serve                       answers such questions, one a line on
                                     standard input, each with one line
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import write_png  # noqa: E402


class Capture:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        field = lambda n: struct.unpack_from(">I", self.data, n * 4)[0]
        header, self.width, self.height = field(0), field(4), field(5)
        self.byte_order, self.line, colours = field(7), field(12), field(19)
        self.base = header + colours * 12

    def pixel(self, x, y):
        if x < 0:
            x += self.width
        if y < 0:
            y += self.height
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        o = self.base + y * self.line + x * 4
        p = self.data[o:o + 4]
        return (p[2], p[1], p[0]) if self.byte_order == 0 else (p[1], p[2], p[3])


def main(args):
    question = args[0]
    if question == "pixel":
        colour = Capture(args[1]).pixel(int(args[2]), int(args[3]))
        print("none" if colour is None else "%d %d %d" % colour)
    elif question == "differ":
        a, b = Capture(args[1]), Capture(args[2])
        x0, y0, w, h = (int(v) for v in args[3:7])
        levels = int(args[7]) if len(args) > 7 else 0

        def differ(p, q):
            if p is None or q is None:
                return p != q
            return max(abs(p[i] - q[i]) for i in range(3)) > levels
        print(sum(differ(a.pixel(x, y), b.pixel(x, y)) for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
    elif question == "run":
        capture, y = Capture(args[1]), int(args[2])
        wanted = tuple(int(v) for v in " ".join(args[3:]).split())  # "R G B" as one argument or three
        best, start, length = (0, 0), None, 0
        for x in range(capture.width):
            if capture.pixel(x, y) == wanted:
                if start is None:
                    start, length = x, 0
                length += 1
                if length > best[1]:
                    best = (start, length)
            else:
                start = None
        print(best[0], best[1])
    elif question == "light":
        capture = Capture(args[1])
        x0, y0, w, h = (int(v) for v in args[2:6])
        level = int(args[6]) if len(args) > 6 else 150
        columns = [x for x in range(x0, x0 + w)
                   if any((p := capture.pixel(x, y)) is not None and min(p) > level for y in range(y0, y0 + h))]
        print(*(columns[0], columns[-1]) if columns else (-1, -1))
    elif question == "png":
        capture = Capture(args[1])
        rows = b"".join(b"\x00" + bytes(c for x in range(capture.width) for c in capture.pixel(x, y))
                        for y in range(capture.height))
        write_png(args[2], capture.width, capture.height, rows, 3)
    else:
        print("unknown question " + question, file=sys.stderr)
        return 2
    return 0


def serve():
    for line in sys.stdin:
        try:
            main(line.split())
        except Exception as error:  # one bad question answers, and the next goes on
            print("error " + str(error).replace("\n", " "))
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(serve() if sys.argv[1:] == ["serve"] else main(sys.argv[1:]))
