#!/usr/bin/env bash
# Drives the canvas context menu of the real editor under a virtual display
# with xdotool: a right-click on the empty page opens the menu with its
# corner at the pointer; Escape closes it; a right-click low on the page
# opens it moved up so that the whole menu is inside the window; its last row
# (Load Tavorline Demo) acts; Ctrl+S saves, and the saved file holds the demo.
# The menu frame is found in xwd captures by its 1 px border in the dark
# palette's stroke colour (85, 85, 85) around the panel colour (60, 60, 60).
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/page.lx.png"
cp "$work/page.lx.png" "$work/original.lx.png"
before=$("$editor" info "$work/page.lx.png")

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"

# Questions about a capture: "pixel x y" prints "r g b"; "first_x y x0 x1 r g b"
# and "first_y x y0 y1 r g b" print the first coordinate of that colour along a
# row or a column (-1 when none), "first_other_y" the first of another colour;
# "run_y x y0 y1 r g b" prints the first and last row of the longest run of
# that colour down a column.
probe() {
  PYTHONPATH="$flow_lib" python3 - "$@" <<'PY'
import sys
from xwd import Capture
path, question, *args = sys.argv[1:]
capture = Capture(path)
width, height, pixel = capture.width, capture.height, capture.pixel
a = [int(v) for v in args]
if question == 'pixel':
    print(*pixel(a[0], a[1]))
elif question in ('first_x', 'first_y', 'first_other_y'):
    fixed, lo, hi, colour = a[0], a[1], min(a[2], width if question == 'first_x' else height), tuple(a[3:6])
    found = -1
    for v in range(lo, hi):
        here = pixel(v, fixed) if question == 'first_x' else pixel(fixed, v)
        if (here == colour) != (question == 'first_other_y'):
            found = v
            break
    print(found)
elif question == 'run_y':
    x, lo, hi, colour = a[0], a[1], min(a[2], height), tuple(a[3:6])
    best, start = (-1, -1), None
    for y in range(lo, hi):
        if pixel(x, y) == colour:
            if start is None: start = y
            if y - start > best[1] - best[0]: best = (start, y)
        else:
            start = None
    print(*best)
PY
}

wait_for() { shift; flow_wait "$*" "$@" 2>/dev/null; }
capture() { flow_capture "$1"; }
# "captured name command..." takes a capture and runs the command on it.
captured() { local name=$1; shift; capture "$name" && "$@"; }
is_colour() { [[ $(probe "$work/$1.xwd" pixel "$2" "$3") == "$4 $5 $6" ]]; }
border_at_x() { [[ $(probe "$work/$1.xwd" first_x "$2" "$3" "$4" 85 85 85) == "$5" ]]; }
border_at_y() { [[ $(probe "$work/$1.xwd" first_y "$2" "$3" "$4" 85 85 85) == "$5" ]]; }
right_click() { flow_click "$1" "$2" 3; }

flow_start_editor "$work/editor.log" "$editor" --new "$work/page.lx.png" || exit 1

# Wait until the splash has gone and the fitted white page stays put; the
# spot is near its left edge, away from the fixture's rectangle in the middle.
y=180 previous=-2
page_steady() {
  capture start
  page_left=$(probe "$work/start.xwd" first_x $y 80 1360 255 255 255)
  (( page_left > 0 && page_left == previous )) && return 0
  previous=$page_left
  return 1
}
wait_for 30 page_steady || true
(( page_left > 0 )) || fail "no white page on row $y"
x=$((page_left + 40))
[[ $(probe "$work/start.xwd" pixel $x $y) == "255 255 255" ]] || fail "the page is not at ($x, $y)"

# 1. On the empty page: the menu's top-left corner is the pointer.
right_click $x $y
wait_for 15 captured at_pointer border_at_x at_pointer $((y + 20)) $((x - 10)) $((x + 40)) $x ||
  fail "no menu frame at x = $x after the right-click on the page"
left=$(probe "$work/at_pointer.xwd" first_x $((y + 20)) $((x - 10)) $((x + 40)) 85 85 85)
top=$(probe "$work/at_pointer.xwd" first_y $((x + 20)) $((y - 10)) $((y + 40)) 85 85 85)
[[ $left -eq $x && $top -eq $y ]] || fail "the menu's corner is at ($left, $top), not at the pointer ($x, $y)"
[[ $(probe "$work/at_pointer.xwd" pixel $((x + 2)) $((y + 2))) == "60 60 60" ]] || fail "no panel fill inside the frame"
read -r run_top run_bottom <<<"$(probe "$work/at_pointer.xwd" run_y "$left" "$y" 860 85 85 85)"
height=$((run_bottom + 3 - top + 1))
(( height > 400 && height < 500 )) || fail "the canvas menu is $height px tall"

flow_key Escape
wait_for 15 captured closed is_colour closed $x $((y + 30)) 255 255 255 || fail "Escape did not close the menu"

# 2. Low on the page, just above its bottom edge: the whole menu moved up into the window.
page_bottom=$(probe "$work/closed.xwd" first_other_y $x $y 860 255 255 255)
low=$((page_bottom - 12))
(( low > 560 )) || fail "the page ends at $page_bottom, too high for the test"
right_click $x $low
# Wait for a frame with the menu at x and its full height, then check where it is.
low_menu() {
  capture low
  left=$(probe "$work/low.xwd" first_x $low $((x - 10)) $((x + 40)) 85 85 85)
  read -r run_top run_bottom <<<"$(probe "$work/low.xwd" run_y "$x" 0 860 85 85 85)"
  menu_top=$((run_top - 3)) menu_bottom=$((run_bottom + 3))
  (( left == x && menu_bottom - menu_top + 1 == height ))
}
wait_for 15 low_menu || true
(( left == x )) || fail "no menu at x = $x after the right-click low on the page ($left)"
(( menu_top >= 4 && menu_bottom <= 856 - 1 )) || fail "the menu spans $menu_top to $menu_bottom, not inside the window"
(( menu_bottom - menu_top + 1 == height )) || fail "the low menu is not the whole menu ($menu_top to $menu_bottom)"
(( left + 264 <= 1356 )) || fail "the menu's right edge is outside the window ($left)"

# Its last row, Load Tavorline Demo: 22 px high, 4 px of padding under it.
flow_click $((left + 60)) $((menu_bottom - 4 - 11))
wait_for 15 captured after border_at_x after $low $((x - 10)) $((x + 40)) -1 || fail "the menu stayed open after its last row"
flow_key ctrl+s
saved() { ! cmp -s "$work/page.lx.png" "$work/original.lx.png" && "$editor" info "$work/page.lx.png" >/dev/null 2>&1; }
wait_for 20 saved || fail "Ctrl+S wrote nothing"
flow_stop_editor
exit $failures
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 90 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "FAIL: the context menu flow did not pass" >&2
  exit 1
fi
after=$("$editor" info "$work/page.lx.png")
objects() { sed -n 's/.*"objects":\([0-9]*\).*/\1/p' <<<"$1"; }
if (( $(objects "$after") <= $(objects "$before") )); then
  echo "FAIL: the demo loaded by the menu's last row was not saved: $after" >&2
  exit 1
fi
echo "context menu flow checks passed"
