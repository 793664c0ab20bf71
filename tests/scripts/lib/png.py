#!/usr/bin/env python3
"""Small PNG pictures for the script tests, written without libraries.

  png.py solid OUT W H R G B A       one colour, RGBA
  png.py halves OUT W H X            red left of column X, blue from it on, RGB
"""
import struct
import sys
import zlib


def write_png(path, width, height, rows, channels):
    """Writes ROWS (each already led by its filter byte) as 8-bit RGB
    (CHANNELS 3) or RGBA (CHANNELS 4)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    colour_type = 6 if channels == 4 else 2
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main(args):
    kind, out = args[0], args[1]
    width, height = int(args[2]), int(args[3])
    if kind == "solid":
        pixel = bytes(int(c) for c in args[4:8])
        write_png(out, width, height, (b"\x00" + pixel * width) * height, 4)
    elif kind == "halves":
        split = int(args[4])
        row = b"\x00" + b"".join(bytes((255, 0, 0) if x < split else (0, 0, 255)) for x in range(width))
        write_png(out, width, height, row * height, 3)
    else:
        print("unknown picture " + kind, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
