#!/usr/bin/env bash
# Drives the real editor under a virtual display as a person would: over the
# canvas, Ctrl+wheel zooms in about the pointer and a middle-button drag pans
# the page. The window is captured with xwd before and after; the half-opaque
# rectangle of the fixture (255, 205, 180) shows the zoom in its width and
# the pan in its position.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" fixture="$3"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The run of the rectangle's colour along row y of a capture: "start length",
# the longest one.
rectangle_run() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
field = lambda n: struct.unpack_from('>I', data, n * 4)[0]
header, width, height, byte_order, bytes_per_line, ncolors = field(0), field(4), field(5), field(7), field(12), field(19)
y = int(sys.argv[2])
base = header + ncolors * 12 + y * bytes_per_line
best, start, length = (0, 0), None, 0
for x in range(width):
    px = data[base + x * 4: base + x * 4 + 4]
    rgb = (px[2], px[1], px[0]) if byte_order == 0 else (px[1], px[2], px[3])
    if rgb == (255, 205, 180):
        if start is None: start, length = x, 0
        length += 1
        if length > best[1]: best = (start, length)
    else:
        start = None
print(best[0], best[1])
PY
}

capture() { sleep 0.6; xwd -silent -id "$window" >"$work/$1.xwd"; }

"$editor" --new "$fixture" >"$work/editor.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
if [[ -z "$window" ]]; then
  fail "no editor window: $(cat "$work/editor.log")"
  exit 1
fi

# The rectangle's middle row: the canvas centre, where the fitted page sits.
# The start-up splash covers the window for its first moments.
row=388
previous=0
for _ in $(seq 20); do
  capture before
  read -r start_before width_before <<<"$(rectangle_run "$work/before.xwd" $row)"
  (( width_before > 100 && width_before == previous )) && break
  previous=$width_before
done
(( width_before > 100 )) || fail "the rectangle is not on the canvas at first ($width_before px)"
centre=$((start_before + width_before / 2))

# Two notches of Ctrl+wheel up over the rectangle's centre: 1.12 × 1.12.
xdotool mousemove --window "$window" "$centre" "$row"
sleep 0.3
xdotool keydown ctrl
xdotool click 4
sleep 0.2
xdotool click 4
xdotool keyup ctrl
capture zoomed
read -r start_zoomed width_zoomed <<<"$(rectangle_run "$work/zoomed.xwd" $row)"
expected=$((width_before * 12544 / 10000))
(( width_zoomed >= expected - 3 && width_zoomed <= expected + 3 )) ||
  fail "after two zoom steps the rectangle is $width_zoomed px wide, not about $expected"
zoomed_centre=$((start_zoomed + width_zoomed / 2))
(( zoomed_centre >= centre - 3 && zoomed_centre <= centre + 3 )) ||
  fail "zooming moved the point under the pointer: centre $centre became $zoomed_centre"

# A middle-button drag 80 px to the right pans the page with it.
xdotool mousedown 2
for step in 1 2 3 4; do
  xdotool mousemove --window "$window" $((centre + step * 20)) "$row"
  sleep 0.1
done
xdotool mouseup 2
capture panned
read -r start_panned width_panned <<<"$(rectangle_run "$work/panned.xwd" $row)"
moved=$((start_panned - start_zoomed))
(( moved >= 77 && moved <= 83 )) || fail "the middle drag moved the page by $moved px, not 80"
(( width_panned == width_zoomed )) || fail "panning changed the rectangle's width ($width_zoomed to $width_panned)"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
exit $((failures != 0))
INNER

if timeout 90 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1600x1000x24" bash "$work/inner.sh" "$editor" "$work" \
  "$here/../data/canvas/opacity_white_page.lx.png"; then
  echo "canvas pointer flow checks passed"
else
  echo "canvas pointer flow checks failed" >&2
  exit 1
fi
