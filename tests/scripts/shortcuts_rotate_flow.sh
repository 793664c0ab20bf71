#!/usr/bin/env bash
# The keys the Modify menu shows for its rotation rows do what the rows do:
# in the real editor a click selects a wide rectangle, Ctrl+9 turns it a
# quarter clockwise, Ctrl+S saves, and the file read back holds it tall;
# Ctrl+7 turns it back.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# A 360 × 180 rectangle around the middle of a 400 × 300 page, so that a
# click in the middle of the canvas lands on it.
flow_svg "$work/wide.lx.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="60" width="360" height="180" fill="#e8a33d"/>
</svg>
SVG

# "width height" of the rectangle a file holds.
rect_size() { local width height; read -r _ _ width height <<<"$(flow_svg_rect "$1")"; echo "$width $height"; }
[[ "$(rect_size "$work/wide.lx.png")" == "360 180" ]] || { fail "the fixture is not 360 × 180: $(rect_size "$work/wide.lx.png")"; exit 1; }

flow_part window <<'PART'
flow_start_editor "$work/editor.log" "$editor" --new "$work/wide.lx.png"
# The middle of the canvas at the default 1360 × 860 window.
flow_click 590 390
flow_key ctrl+9
flow_save "$work/wide.lx.png" "Ctrl+S to save the turned rectangle"
cp "$work/wide.lx.png" "$work/turned.lx.png"
flow_key ctrl+7
flow_save "$work/wide.lx.png" "Ctrl+S to save the rectangle turned back"
flow_stop_editor
PART
flow_run 90 window || { fail "the keyboard run did not finish"; flow_end "rotation shortcut flow"; }
back=$(rect_size "$work/wide.lx.png")
turned=$(rect_size "$work/turned.lx.png")
[[ "$turned" == "180 360" ]] || fail "after Ctrl+9 the rectangle is $turned, not 180 360"
[[ "$back" == "360 180" ]] || fail "after Ctrl+7 the rectangle is $back, not 360 180"
flow_end "rotation shortcut flow"
