#!/usr/bin/env python3
"""Writes a layered document whose 1920 x 1080 page holds COUNT objects of
the common kinds (stroked rectangles, ellipses, lines, stars, texts, closed
paths), for the canvas's drag and capture checks on a big page.

    big_page.py OUT.lx.png [COUNT]   (COUNT defaults to 10000)

Object COUNT / 2 is a large blue rectangle from (200, 200) to (500, 500);
no other object covers the square from (300, 300) to (400, 400), so a press
at the page point (350, 350) takes that rectangle, with half of the page
under it and half over it.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bench", "scripts"))
from big_document import HEIGHT, WIDTH, write_layered  # noqa: E402

GRAB = (200.0, 200.0, 500.0, 500.0)
CLEAR = (290.0, 290.0, 410.0, 410.0)  # kept free of other objects (with a margin)


def point(x, y):
    return {"x": x, "y": y}


def obj(name, kind, fill, stroke, width=1.0):
    return {"kind": kind, "fill": fill, "gradient": None, "stroke": stroke, "width": width, "opacity": 1.0,
            "blend_mode": "Normal", "name": name, "visible": True, "locked": False, "effects": []}


def shape(rng, i):
    while True:
        x, y = rng.uniform(0, WIDTH - 20), rng.uniform(0, HEIGHT - 20)
        w, h = rng.uniform(4, 60), rng.uniform(4, 60)
        if x + w < CLEAR[0] or x > CLEAR[2] or y + h < CLEAR[1] or y - 20 > CLEAR[3]:
            break
    fill = [(i * 37) % 256, (i * 91) % 256, 200, 255]
    stroke = [20, 20, 24, 255]
    kind = i % 6
    if kind == 0:
        return obj("Rectangle", {"Rect": {"min": point(x, y), "max": point(x + w, y + h), "corner_radius": 0.0,
                                          "filled": True}}, fill, stroke)
    if kind == 1:
        return obj("Ellipse", {"Ellipse": {"center": point(x + w / 2, y + h / 2), "radius": point(w / 2, h / 2),
                                           "filled": True}}, fill, None)
    if kind == 2:
        return obj("Line", {"Line": {"a": point(x, y), "b": point(x + w, y + h)}}, None, stroke)
    if kind == 3:
        return obj("Star", {"Polygon": {"center": point(x + w / 2, y + w / 2), "radius": w / 2, "sides": 5,
                                        "star_inner": 0.5, "angle_rad": 0.0}}, fill, None)
    if kind == 4:
        return obj("Text", {"Text": {"at": point(x, y + 14), "text": "Label", "size": 14.0, "bold": False,
                                     "italic": False, "font_family": ""}}, fill, None)
    corners = [point(x, y), point(x + w, y), point(x + w, y + h), point(x, y + h)]
    return obj("Path", {"Path": {"points": corners, "closed": True, "handles": []}}, fill, stroke)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    rng = random.Random(7)
    objects = [shape(rng, i) for i in range(count - 1)]
    grab = obj("Grab", {"Rect": {"min": point(GRAB[0], GRAB[1]), "max": point(GRAB[2], GRAB[3]),
                                 "corner_radius": 0.0, "filled": True}}, [40, 120, 230, 255], [10, 10, 10, 255], 2.0)
    objects.insert(count // 2, grab)
    write_layered(out, objects)


if __name__ == "__main__":
    main()
