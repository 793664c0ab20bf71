#!/usr/bin/env python3
"""Writes a layered document with one page of many small shapes (half
ellipses, half rectangles, opaque fills) for the memory and time figures of
the model benchmarks. The picture part is a blank PNG of the page size.

    big_document.py OUT.lx.png [COUNT] [KIND]   (COUNT defaults to 100000)

KIND "radial" writes COUNT copies of the demo's page-sized radial gradient
backdrop instead, "radial-staggered" the same a little smaller and each
moved a step from the one under it, and "guides" a page of 200 shapes with
COUNT guides, half across and half down.
"""
import json
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 1920, 1080


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def blank_png(width, height):
    row = b"\x00" + b"\xff" * (width * 4)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(row * height, 9)) + chunk(b"IEND", b""))


def shape(rng, i):
    x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
    fill = [rng.randrange(256), rng.randrange(256), rng.randrange(256), 255]
    if i % 2 == 0:
        kind = {"Ellipse": {"center": {"x": x, "y": y},
                            "radius": {"x": rng.uniform(2, 14), "y": rng.uniform(2, 14)}, "filled": True}}
        name = "Ellipse"
    else:
        w, h = rng.uniform(2, 24), rng.uniform(2, 24)
        kind = {"Rect": {"min": {"x": x, "y": y}, "max": {"x": x + w, "y": y + h},
                         "corner_radius": 0.0, "filled": True}}
        name = "Rectangle"
    return {"kind": kind, "fill": fill, "gradient": None, "stroke": None, "width": 1.0, "opacity": 1.0,
            "blend_mode": "Normal", "name": name, "visible": True, "locked": False, "effects": []}


def layers(objects):
    base = {"visible": True, "locked": False, "opacity": 1.0, "blend_mode": "Normal"}
    return [dict(base, name="Layer 1", is_web_layer=False, objects=objects),
            dict(base, name="Web Layer", is_web_layer=True, objects=[])]


def backdrop(i, staggered):
    x0, y0, x1, y1 = 0.0, 0.0, float(WIDTH), float(HEIGHT)
    if staggered:
        x0, y0 = (i % 32) * 8.0, (i % 32) * 5.0
        x1, y1 = x0 + 1600.0, y0 + 900.0
    kind = {"Gradient": {"min": {"x": x0, "y": y0}, "max": {"x": x1, "y": y1}, "from": [22, 24, 34, 255],
                         "to": [14, 15, 22, 255], "radial": True}}
    return {"kind": kind, "fill": None, "gradient": None, "stroke": None, "width": 1.0, "opacity": 1.0,
            "blend_mode": "Normal", "name": "Studio Backdrop", "visible": True, "locked": False, "effects": []}


def write_layered(out, objects, guides_h=(), guides_v=()):
    """Writes OBJECTS as the one layer of a 1920 x 1080 page, in a layered
    file whose picture part is a blank PNG of the page size."""
    page = {"name": "Page 1", "width": float(WIDTH), "height": float(HEIGHT), "bg_color": [255, 255, 255, 255],
            "transparent_bg": False, "layers": layers(objects),
            "states": [{"name": "State 1", "delay_cs": 7, "layers": layers(objects)}],
            "current_state": 0, "guides_h": list(guides_h), "guides_v": list(guides_v)}
    doc = {"name": "big.lx.png", "width": float(WIDTH), "height": float(HEIGHT), "dpi": 144, "pages": [page],
           "current_page": 0, "zoom": 1.0, "pan": {"x": 0.0, "y": 0.0}, "dirty": False, "symbols": [],
           "styles": [], "urls": [], "file_path": None,
           "optimize": {"format": "PNG32", "palette": "Adaptive", "quality": 90, "dither": 0,
                        "transparency": True, "matte": [255, 255, 255, 255]}}
    text = json.dumps(doc, separators=(",", ":")).encode()
    png = blank_png(WIDTH, HEIGHT)
    iend = png.rindex(b"IEND") - 4
    document_chunk = chunk(b"iTXt", b"Tavorline\x00\x00\x00\x00\x00" + text)
    with open(out, "wb") as f:
        f.write(png[:iend] + document_chunk + png[iend:])


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    kind = sys.argv[3] if len(sys.argv) > 3 else "shapes"
    rng = random.Random(12)
    if kind in ("radial", "radial-staggered"):
        write_layered(out, [backdrop(i, kind == "radial-staggered") for i in range(count)])
    elif kind == "guides":
        guides = [rng.uniform(0, HEIGHT if i % 2 == 0 else WIDTH) for i in range(count)]
        write_layered(out, [shape(rng, i) for i in range(200)], guides[0::2], guides[1::2])
    else:
        write_layered(out, [shape(rng, i) for i in range(count)])


if __name__ == "__main__":
    main()
