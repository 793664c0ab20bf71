#!/usr/bin/env bash
# Runs the real editor under a virtual display and checks translucent
# gradient shapes at 170 % zoom, where band and ring edges fall between
# pixels: on a white page, a linear and a radial gradient from half-opaque
# red to half-opaque blue. Each point is blended once, at its own alpha: the
# linear one's rows change steadily from top to bottom with no row standing
# out, and the radial one's centre is the red at half alpha over white (not
# made nearly opaque by rings stacked on it), changing steadily out to the
# blue with no jump.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# The page, in document units at scale 1: 300 × 200 with the linear gradient
# at (20, 20)–(140, 120) and the radial one at (160, 20)–(280, 120). The
# page is fitted to the canvas on start, so a first run at scale 1 tells
# the zoom the fit gives, and the second scales everything to be fitted at
# 170 %.
fixture() {
  python3 - "$1" "$2" "$here/../../bench/scripts" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
import big_document

scale = float(sys.argv[2])
big_document.WIDTH, big_document.HEIGHT = round(300 * scale), round(200 * scale)  # write_layered's page size


def gradient(name, x0, x1, radial):
    corner = lambda x, y: {"x": x * scale, "y": y * scale}
    kind = {"Gradient": {"min": corner(x0, 20), "max": corner(x1, 120), "from": [100, 20, 20, 128],
                         "to": [20, 20, 100, 128], "radial": radial}}
    return {"kind": kind, "fill": None, "gradient": None, "stroke": None, "width": 1.0, "opacity": 1.0,
            "blend_mode": "Normal", "name": name, "visible": True, "locked": False, "effects": []}


big_document.write_layered(sys.argv[1], [gradient("Linear", 20, 140, False), gradient("Radial", 160, 280, True)])
PY
}

# What the screenshot shows, as "zoom left top" of the page (the zoom from
# its width on screen over the page's), or "none" without a page.
shown_page() {
  python3 - "$1" "$2" "$here/lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from capture import Capture

c, width = Capture(sys.argv[1]), float(sys.argv[2])
white = (255, 255, 255)
best = (0, 0, 0)  # the longest run of white along any row: the page's bottom margin
for y in range(c.height):
    x = 0
    while x < c.width:
        if c.pixel(x, y) != white:
            x += 1
            continue
        start = x
        while x < c.width and c.pixel(x, y) == white:
            x += 1
        if x - start > best[0]:
            best = (x - start, start, y)
length, left, y = best
top = y
while top > 0 and c.pixel(left + 2, top - 1) == white:  # the left margin runs up to the page's top
    top -= 1
print("%.5f %d %d" % (length / width, left, top) if length > 100 else "none")
PY
}

# A screenshot of the fixture at the scale into "$work/NAME.bmp".
screenshot() {
  fixture "$work/$1.lx.png" "$2"
  flow_display 60 "$editor" "$work/$1.lx.png" --screenshot "$work/$1.bmp" >/dev/null 2>&1 && [[ -f "$work/$1.bmp" ]]
}

screenshot fitted 1 || { fail "the screenshot run failed"; flow_end "canvas gradient screenshot"; }
read -r fitted _ <<<"$(shown_page "$work/fitted.bmp" 300)"
[[ "$fitted" != none ]] || { fail "the page was not found on the canvas"; flow_end "canvas gradient screenshot"; }
scale=$(python3 -c "print($fitted / 1.7)")
screenshot zoomed "$scale" || { fail "the screenshot run at 170 % failed"; flow_end "canvas gradient screenshot"; }
read -r zoom left top <<<"$(shown_page "$work/zoomed.bmp" "$(python3 -c "print(round(300 * $scale))")")"
if [[ "$zoom" == none ]]; then
  fail "the page was not found on the canvas at 170 %"
else
  python3 - "$work/zoomed.bmp" "$zoom" "$left" "$top" "$scale" "$here/lib" <<'PY' || fail "the gradients are not blended once"
import sys
sys.path.insert(0, sys.argv[6])
from capture import Capture

c = Capture(sys.argv[1])
zoom, left, top, scale = float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
failures = []
if not 1.69 <= zoom <= 1.71:
    failures.append("the page is shown at %.1f %%, not 170 %%" % (zoom * 100))
at = lambda d: d * scale * zoom
red, blue = (227, 147, 147), (147, 147, 227)  # half-opaque red and blue over white


def steady(colours, what, place, step):
    """Red falls and blue rises along the gradient (a level back for
    rounding), and no colour jumps from the one before or stands out from
    its two neighbours by more than a step."""
    for i in range(1, len(colours)):
        a, b = colours[i - 1], colours[i]
        if b[0] > a[0] + 1 or b[2] < a[2] - 1:
            return "%s turns back %s: %s then %s" % (what, place % i, a, b)
        if max(abs(p - q) for p, q in zip(a, b)) > step:
            return "%s jumps %s: %s then %s" % (what, place % i, a, b)
        if i + 1 < len(colours):
            n = colours[i + 1]
            if max(abs(2 * p - q - r) for p, q, r in zip(b, a, n)) > step:
                return "%s stands out %s: %s between %s and %s" % (what, place % i, b, a, n)
    return None


def near(colour, expected, what):
    if max(abs(p - q) for p, q in zip(colour, expected)) > 5:
        failures.append("%s is %s, not about %s" % (what, colour, expected))


# The linear gradient: its rows, 3 px in from its edges, down its middle.
x = left + int(at(80))
rows = [c.pixel(x, y) for y in range(top + int(at(20)) + 3, top + int(at(120)) - 3)]
failures.append(steady(rows, "the linear gradient", "at row %d", 3))
near(rows[0], red, "the linear gradient's top")
near(rows[-1], blue, "the linear gradient's bottom")

# The radial one: from its centre to its right edge, 3 px in.
cx, cy = left + int(at(220)), top + int(at(70))
radius = [c.pixel(x, cy) for x in range(cx, left + int(at(280)) - 3)]
near(radius[0], red, "the radial gradient's centre")
near(radius[-1], blue, "the radial gradient's edge")
failures.append(steady(radius, "the radial gradient", "%d px from its centre", 6))

failures = [f for f in failures if f]
for f in failures:
    print("FAIL: " + f, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
fi

flow_end "canvas gradient screenshot"
