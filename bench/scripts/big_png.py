#!/usr/bin/env python3
"""Writes a 16384 × 16384 RGBA PNG of a few horizontal bands (about 1 MB),
for the peak memory of `tavorline info` on a picture at the size limit;
with "noise", a quarter of each row is random, which makes the file about
a quarter of its pixels (some 260 MB), as a photograph's would be.

    big_png.py OUT.png [SIDE] [noise]
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def main():
    out = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 16384
    noise = len(sys.argv) > 3 and sys.argv[3] == "noise"
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    packer = zlib.compressobj(1 if noise else 9)
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header))
        pending = []
        size = 0

        def flush_idat():
            nonlocal pending, size
            if pending:
                f.write(chunk(b"IDAT", b"".join(pending)))
            pending, size = [], 0

        for y in range(side):
            band = (y // 512) % 4
            colour = [bytes((200, 60, 40, 255)), bytes((40, 120, 200, 255)), bytes((250, 250, 250, 255)),
                      bytes((0, 0, 0, 0))][band]
            row = colour * side
            if noise:
                row = os.urandom(side) + row[side:]
            piece = packer.compress(b"\x00" + row)
            pending.append(piece)
            size += len(piece)
            # IDAT chunks of about 1 MiB, as encoders write them.
            if size >= 1 << 20:
                flush_idat()
        pending.append(packer.flush())
        flush_idat()
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
