#!/usr/bin/env python3
"""Writes an SVG page of 1920 x 1080 with many small shapes: a quarter each
of rectangles, circles, ellipses and triangles, opaque hex fills, spread over
the page (the mix of bench_export's ExportBigSvgPng).

    big_svg.py OUT.svg [COUNT]   (COUNT defaults to 100000)
"""
import random
import sys


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(3)
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080">']
    for i in range(count):
        x, y = rng.uniform(0, 1920), rng.uniform(0, 1080)
        w, h = rng.uniform(2, 24), rng.uniform(2, 24)
        fill = "#%02x%02x%02x" % (rng.randrange(256), rng.randrange(256), rng.randrange(256))
        kind = i % 4
        if kind == 0:
            lines.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{fill}"/>')
        elif kind == 1:
            lines.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{w / 2:.1f}" fill="{fill}"/>')
        elif kind == 2:
            lines.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{w / 2:.1f}" ry="{h / 2:.1f}" fill="{fill}"/>')
        else:
            lines.append(f'<polygon points="{x:.1f},{y:.1f} {x + w:.1f},{y + h * 0.3:.1f} '
                         f'{x + w * 0.4:.1f},{y + h:.1f}" fill="{fill}"/>')
    lines.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
