#!/usr/bin/env bash
# The real window's frame rate while an object is dragged, on the demo and
# on a 10,000-object page, while every object of that page is dragged
# (Select All), and while the objects a marquee over its left half takes
# (about half of them, scattered through the stacking order) are dragged,
# in one run under one virtual display: the editor's presented frames are
# counted (the flow library's frame counter) while the pointer circles with
# the button held, for SECONDS each. Then the drag rests for half a second
# at a time, five times, and how long the first frame after each rest takes
# to come is told.
#
#     drag_frame_rate.sh TAVORLINE [SECONDS]   (SECONDS defaults to 5)
#
# TAVORLINE_CANVAS_CACHE=off in the environment measures without the
# canvas's cached pictures; DRAG_LOGS=DIR keeps each editor's output there.
set -euo pipefail
editor=$(realpath "$1")
seconds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
lib="$here/../../tests/scripts/lib"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"
python3 "$lib/big_page.py" "$work/big.lx.png" 10000
flow_dir="$work"
# shellcheck source=/dev/null
source "$lib/flow.sh"

measure() {
  flow_dir="$work"
  # shellcheck source=/dev/null
  source "$lib/flow.sh"
  # name, then the editor's arguments; the press lands on the page point
  # (350, 350): the demo's flame, the big page's free-standing rectangle.
  while (($#)); do
    local name=$1 document=$2
    shift 2
    flow_start_editor "$work/$name.log" "$editor" --new --size 1360x860 "$document"
    flow_key Escape
    [[ $name != all ]] || flow_key ctrl+a
    # From the canvas above the page's left corner to the bottom of its middle.
    [[ $name != half ]] || flow_drag 105 125 588 660 6
    /usr/bin/python3 - "$window" "$flow_frame_file" "$seconds" "$name" <<'PY'
import sys, time, math
from Xlib import X, display
from Xlib.ext import xtest

window_id, count_file, seconds, name = int(sys.argv[1], 0), sys.argv[2], float(sys.argv[3]), sys.argv[4]
d = display.Display()
window = d.create_resource_object("window", window_id)
root = d.screen().root
origin = window.translate_coords(root, 0, 0)
ox, oy = -origin.x, -origin.y
# The page is fitted at 47 % with its corner at (134, 132) in a 1360 x 860 window.
gx, gy = 134 + 350 * 0.4725, 132 + 350 * 0.4725

def frames():
    try:
        return int(open(count_file).read() or 0)
    except (OSError, ValueError):
        return 0

def move(x, y):
    xtest.fake_input(d, X.MotionNotify, x=int(ox + x), y=int(oy + y))
    d.sync()

move(gx, gy); time.sleep(0.3)
xtest.fake_input(d, X.ButtonPress, 1); d.sync(); time.sleep(0.3)
move(gx + 10, gy + 10); time.sleep(0.3)
start, begin = frames(), time.monotonic()
t = 0.0
while time.monotonic() - begin < seconds:
    t += 0.15
    move(gx + 10 + 30 * math.cos(t), gy + 10 + 30 * math.sin(t))
    time.sleep(0.002)
elapsed, drawn = time.monotonic() - begin, frames() - start
waits = []
for k in range(5):
    time.sleep(0.5)
    before, moved = frames(), time.monotonic()
    move(gx + 10 + 4 * (k + 1), gy + 10)
    while frames() == before and time.monotonic() - moved < 5:
        time.sleep(0.001)
    waits.append((time.monotonic() - moved) * 1000)
xtest.fake_input(d, X.ButtonRelease, 1); d.sync()
print(f"{name}: {drawn} frames in {elapsed:.2f} s = {drawn / elapsed:.1f} frames/s; "
      f"first frames after a rest: {', '.join(f'{w:.0f}' for w in waits)} ms")
PY
    flow_stop_editor
    [[ -z "${DRAG_LOGS:-}" ]] || cp "$work/$name.log" "$DRAG_LOGS/"
  done
}

flow_display $((seconds * 4 + 120)) bash -c "$(declare -f measure); work='$work' editor='$editor' seconds='$seconds' lib='$lib'; measure demo --demo big '$work/big.lx.png' all '$work/big.lx.png' half '$work/big.lx.png'" |
  tee "$work/rates.txt"
awk -F'= ' '/frames\/s/ { split($2, v, " "); rate[NR] = v[1] }
  END { if (rate[1] > 0) printf "ratio (big page / demo): %.2f\nratio (whole big page / demo): %.2f\nratio (half the big page by marquee / demo): %.2f\n", rate[2] / rate[1], rate[3] / rate[1], rate[4] / rate[1] }' "$work/rates.txt"
