#!/usr/bin/env bash
# The keys the Modify menu shows for its rotation rows do what the rows do:
# in the real editor a click selects a wide rectangle, Ctrl+9 turns it a
# quarter clockwise, Ctrl+S saves, and the file read back holds it tall;
# Ctrl+7 turns it back.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

# A 360 × 180 rectangle around the middle of a 400 × 300 page, so that a
# click in the middle of the canvas lands on it.
cat >"$work/wide.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="60" width="360" height="180" fill="#e8a33d"/>
</svg>
SVG
"$editor" convert "$work/wide.svg" "$work/wide.lx.png" >/dev/null

# "width height" of the saved file's rectangle, read back through its SVG export.
rect_size() {
  "$editor" export "$work/wide.lx.png" "$work/$1.svg" >/dev/null
  sed -n 's/.*<rect x="[^"]*" y="[^"]*" width="\([^"]*\)" height="\([^"]*\)".*/\1 \2/p' "$work/$1.svg" | head -n 1
}
[[ "$(rect_size before)" == "360 180" ]] || { echo "FAIL: the fixture is not 360 × 180: $(rect_size before)" >&2; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"

flow_start_editor "$work/editor.log" "$editor" --new "$work/wide.lx.png"
# The middle of the canvas at the default 1360 × 860 window.
flow_click 590 390
stamp=$(flow_stamp "$work/wide.lx.png")
flow_key ctrl+9
flow_key ctrl+s
flow_wait_file_change "$work/wide.lx.png" "$stamp" "Ctrl+S to save the turned rectangle"
cp "$work/wide.lx.png" "$work/turned.lx.png"
stamp=$(flow_stamp "$work/wide.lx.png")
flow_key ctrl+7
flow_key ctrl+s
flow_wait_file_change "$work/wide.lx.png" "$stamp" "Ctrl+S to save the rectangle turned back"
flow_stop_editor
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 90 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "FAIL: the keyboard run did not finish" >&2
  exit 1
fi
back=$(rect_size back)
cp "$work/turned.lx.png" "$work/wide.lx.png"
turned=$(rect_size turned)
failures=0
[[ "$turned" == "180 360" ]] || { echo "FAIL: after Ctrl+9 the rectangle is $turned, not 180 360" >&2; failures=1; }
[[ "$back" == "360 180" ]] || { echo "FAIL: after Ctrl+7 the rectangle is $back, not 360 180" >&2; failures=1; }
((failures == 0)) || exit 1
echo "rotation shortcut flow checks passed"
