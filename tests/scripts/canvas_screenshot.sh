#!/usr/bin/env bash
# Runs the real editor under a virtual display and checks what the canvas
# shows: the demo page fitted and centred under the rulers (the file's own
# zoom replaced on start), and a white page whose rectangle at half opacity
# composites to (255, 205, 180).
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
flow_dir="$work"
source "$here/lib/flow.sh"


run_editor() {
  flow_display 60 "$editor" "$@" >/dev/null 2>&1
}

# Reads a 24- or 32-bit BMP and answers one question about it (see below).
inspect() {
  python3 - "$@" <<'PY'
import struct, sys

path, question = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
offset, = struct.unpack_from('<I', data, 10)
width, height = struct.unpack_from('<ii', data, 18)
bits, = struct.unpack_from('<H', data, 28)
step = bits // 8
row = (width * step + 3) // 4 * 4
top_down = height < 0
height = abs(height)

def pixel(x, y):
    line = y if top_down else height - 1 - y
    o = offset + line * row + x * step
    b, g, r = data[o], data[o + 1], data[o + 2]
    return (r, g, b)

def runs(points):
    """Maximal runs of equal colours along the points: [(colour, start, length)]."""
    out = []
    for i, p in enumerate(points):
        c = pixel(*p)
        if out and out[-1][0] == c:
            out[-1][2] += 1
        else:
            out.append([c, i, 1])
    return out

if question == 'pixel':
    x, y = int(sys.argv[3]), int(sys.argv[4])
    print('%d,%d,%d' % pixel(x, y))
elif question == 'count':  # pixels of the colour "r,g,b"
    want = tuple(int(v) for v in sys.argv[3].split(','))
    print(sum(1 for y in range(height) for x in range(width) if pixel(x, y) == want))
elif question == 'page':
    # The page inside the canvas: along the given row (and column) the
    # canvas background lies on both sides of the page; prints the gaps
    # between the canvas edges and the page, and the page extent.
    axis, at, background = sys.argv[3], int(sys.argv[4]), tuple(int(v) for v in sys.argv[5].split(','))
    n = width if axis == 'x' else height
    line = [(i, at) if axis == 'x' else (at, i) for i in range(n)]
    r = runs(line)
    backgrounds = [x for x in r if x[0] == background and x[2] >= 8]
    if len(backgrounds) < 2:
        print('none'); sys.exit()
    before, after = backgrounds[0], backgrounds[-1]
    page_start = before[1] + before[2]
    page_end = after[1]
    print(before[1], before[2], page_end - page_start, after[2], after[1] + after[2])
PY
}

# 1. The demo: fitted and centred, under the rulers.
if run_editor --demo --screenshot "$work/demo.bmp" && [[ -f "$work/demo.bmp" ]]; then
  background="40,40,40"   # the dark palette's canvas background
  read -r left_start left_gap page_w right_gap right_end <<<"$(inspect "$work/demo.bmp" page x 400 "$background")"
  if [[ "$left_start" == none ]]; then
    fail "the demo page was not found on the canvas"
  else
    # The left gap starts after the 16 px ruler band; the right one holds the 4 px page shadow.
    diff=$(( (left_gap + 16) - (right_gap + 4) ))
    (( diff >= -3 && diff <= 3 )) || fail "demo page not centred horizontally: gaps $left_gap (+16 ruler) and $right_gap (+4 shadow)"
  fi
  read -r top_start top_gap page_h bottom_gap bottom_end <<<"$(inspect "$work/demo.bmp" page y 718 "$background")"
  if [[ "$top_start" == none ]]; then
    fail "the demo page was not found in the canvas column"
  else
    diff=$(( (top_gap + 16) - (bottom_gap + 4) ))
    (( diff >= -3 && diff <= 3 )) || fail "demo page not centred vertically: gaps $top_gap (+16 ruler) and $bottom_gap (+4 shadow)"
    # Fitted: the page (without its shadow) fills 90 % of the canvas height it is limited by.
    canvas_h=$(( bottom_end - top_start + 16 ))
    fill=$(( (page_h - 4) * 1000 / canvas_h ))
    (( fill >= 890 && fill <= 910 )) || fail "demo page is $page_h of $canvas_h px high, not fitted to 90 %"
  fi
  if [[ "$left_start" != none && "$top_start" != none ]]; then
    # The rulers: both bands in the panel colour, the corner box where they meet in panel_alt.
    corner=$(inspect "$work/demo.bmp" pixel $((left_start - 13)) $((top_start - 13)))
    [[ "$corner" == "50,50,50" ]] || fail "no ruler corner box at the canvas's top-left corner (found $corner)"
    top_band=$(inspect "$work/demo.bmp" pixel 718 $((top_start - 14)))
    left_band=$(inspect "$work/demo.bmp" pixel $((left_start - 14)) 400)
    [[ "$top_band" == "60,60,60" && "$left_band" == "60,60,60" ]] || fail "ruler bands missing ($top_band, $left_band)"
  fi
else
  fail "the demo screenshot run failed"
fi

# 2. A white page with a rectangle of (200, 100, 50, 200) at opacity 0.5.
if run_editor "$here/../data/canvas/opacity_white_page.lx.png" --screenshot "$work/opacity.bmp" && [[ -f "$work/opacity.bmp" ]]; then
  blended=$(inspect "$work/opacity.bmp" count 255,205,180)
  # The rectangle is half the page on each side: tens of thousands of pixels once fitted.
  (( blended > 20000 )) || fail "the half-opaque rectangle shows $blended pixels of (255, 205, 180)"
  white=$(inspect "$work/opacity.bmp" count 255,255,255)
  (( white > blended )) || fail "the white page around the rectangle is missing ($white white pixels)"
else
  fail "the opacity fixture screenshot run failed"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "canvas screenshot checks passed"
