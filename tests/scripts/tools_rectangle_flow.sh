#!/usr/bin/env bash
# Drives the real editor under a virtual display as a person would: a click on
# the tool palette's Auto Shapes button picks the Rectangle, a drag over the
# page draws one in the amber fill colour, Ctrl+S saves the document, and the
# saved file holds the new object.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/drawing.lx.png"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The longest run of colour "r g b" along row y of a capture: "start length".
colour_run() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
field = lambda n: struct.unpack_from('>I', data, n * 4)[0]
header, width, height, byte_order, bytes_per_line, ncolors = field(0), field(4), field(5), field(7), field(12), field(19)
y = int(sys.argv[2])
wanted = tuple(int(v) for v in sys.argv[3].split())
base = header + ncolors * 12 + y * bytes_per_line
best, start, length = (0, 0), None, 0
for x in range(width):
    px = data[base + x * 4: base + x * 4 + 4]
    rgb = (px[2], px[1], px[0]) if byte_order == 0 else (px[1], px[2], px[3])
    if rgb == wanted:
        if start is None: start, length = x, 0
        length += 1
        if length > best[1]: best = (start, length)
    else:
        start = None
print(best[0], best[1])
PY
}

capture() { sleep 0.6; xwd -silent -id "$window" >"$work/$1.xwd"; }

"$editor" --new "$work/drawing.lx.png" >"$work/editor.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
if [[ -z "$window" ]]; then
  fail "no editor window: $(cat "$work/editor.log")"
  exit 1
fi

# Wait until the start-up splash has gone and the fixture's half-opaque
# rectangle (255, 205, 180) shows on the fitted page.
row=388
for _ in $(seq 20); do
  capture before
  read -r _ width_before <<<"$(colour_run "$work/before.xwd" $row "255 205 180")"
  (( width_before > 100 )) && break
done
(( width_before > 100 )) || fail "the page is not on the canvas"

# The Auto Shapes button: the first of the VECTOR section's second row in the
# left-docked palette, its face (not the corner triangle) shows the Rectangle.
xdotool mousemove --window "$window" 12 300
sleep 0.3
xdotool click 1
sleep 0.3

# Drag a rectangle over the page's upper left part, away from the fixture's one.
xdotool mousemove --window "$window" 470 160
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" $((470 + step * 25)) $((160 + step * 15))
  sleep 0.08
done
sleep 0.2
xdotool mouseup 1
capture drawn
read -r start_amber width_amber <<<"$(colour_run "$work/drawn.xwd" 200 "232 163 61")"
(( width_amber >= 144 && width_amber <= 152 )) ||
  fail "the drawn rectangle is $width_amber px of amber on row 200, not about 148"
(( start_amber >= 469 && start_amber <= 473 )) || fail "the amber rectangle starts at x $start_amber, not 471"

# Ctrl+S writes the document back to its file.
xdotool key --window "$window" ctrl+s
sleep 1.5
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
info=$("$editor" info "$work/drawing.lx.png")
[[ "$info" == *'"objects":2'* ]] || fail "the saved file does not hold the new rectangle: $info"
exit $((failures != 0))
INNER

if timeout 90 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1600x1000x24" bash "$work/inner.sh" "$editor" "$work"; then
  echo "tool palette rectangle flow checks passed"
else
  echo "tool palette rectangle flow checks failed" >&2
  exit 1
fi
