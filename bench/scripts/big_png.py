#!/usr/bin/env python3
"""Writes a 16384 × 16384 RGBA PNG of a few horizontal bands (about 1 MB),
for the peak memory of `tavorline info` on a picture at the size limit.

    big_png.py OUT.png [SIDE]
"""
import struct
import sys
import zlib


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def main():
    out = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 16384
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    packer = zlib.compressobj(9)
    idat = []
    for y in range(side):
        band = (y // 512) % 4
        colour = [bytes((200, 60, 40, 255)), bytes((40, 120, 200, 255)), bytes((250, 250, 250, 255)),
                  bytes((0, 0, 0, 0))][band]
        idat.append(packer.compress(b"\x00" + colour * side))
    idat.append(packer.flush())
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(idat)) +
                chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
