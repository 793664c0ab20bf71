#!/usr/bin/env bash
# Drives the real editor under a virtual display: with nothing selected the
# Properties tab shows the document tile in the page's white; a click on the
# fixture's rectangle shows the one-object view (the tile turns to the well
# colour with the kind's icon); a click on the Optimize panel's "Transparent"
# box reaches "workspace.json" with the document marked modified.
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
snapshot="$APPDATA/Tavorline/workspace.json"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# "r g b" of pixel (x, y) of a 32-bit XWD capture in either byte order.
pixel() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
field = lambda n: struct.unpack_from('>I', data, n * 4)[0]
header, byte_order, bytes_per_line, ncolors = field(0), field(7), field(12), field(19)
x, y = int(sys.argv[2]), int(sys.argv[3])
px = data[header + ncolors * 12 + y * bytes_per_line + x * 4:][:4]
print(*((px[2], px[1], px[0]) if byte_order == 0 else (px[1], px[2], px[3])))
PY
}

capture() { xwd -silent -id "$window" >"$work/$1.xwd"; }

# Captures until pixel (x, y) reads (or, with "!", stops reading) the colour;
# at most about 10 s.
wait_for_pixel() {
  local name=$1 x=$2 y=$3 wanted=$4 negate=${5:-}
  for _ in $(seq 40); do
    capture "$name"
    local got
    got=$(pixel "$work/$name.xwd" "$x" "$y")
    if [[ -z $negate && $got == "$wanted" ]] || [[ -n $negate && $got != "$wanted" ]]; then return 0; fi
    sleep 0.25
  done
  return 1
}

"$editor" --new "$work/drawing.lx.png" >"$work/editor.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
if [[ -z "$window" ]]; then
  fail "no editor window: $(cat "$work/editor.log")"
  exit 1
fi

# The Properties tab's tile (30 × 38 at the inspector's left) shows the
# page's white background while nothing is selected, and the page shows the
# fixture's half-opaque rectangle.
tile_x=16 tile_y=742
wait_for_pixel empty $tile_x $tile_y "255 255 255" || fail "the document tile is not white: $(pixel "$work/empty.xwd" $tile_x $tile_y)"
wait_for_pixel page 588 388 "255 205 180" || fail "the fixture's rectangle is not on the page"

# A click on the rectangle selects it: the tile shows the kind.
xdotool mousemove --window "$window" 588 388
sleep 0.2
xdotool click 1
wait_for_pixel selected $tile_x $tile_y "255 255 255" not ||
  fail "the one-object view did not replace the document tile"

# "Transparent" in the Optimize panel: the setting and the modified mark
# reach the workspace snapshot, which is written within a few seconds.
xdotool mousemove --window "$window" 1121 213
sleep 0.2
xdotool click 1
written=no
for _ in $(seq 60); do
  if [[ -s "$snapshot" ]] && grep -q '"transparency":false' "$snapshot" &&
     grep -q '"dirty":true' "$snapshot"; then
    written=yes
    break
  fi
  sleep 0.25
done
[[ $written == yes ]] || fail "workspace.json does not hold the Optimize edit with the document modified"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
exit $((failures != 0))
INNER

if timeout 90 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1600x1000x24" bash "$work/inner.sh" "$editor" "$work"; then
  echo "inspector flow checks passed"
else
  echo "inspector flow checks failed" >&2
  exit 1
fi
