#!/usr/bin/env bash
# Input that comes and goes between two frames, as a quick click, a
# touchpad tap or a slow frame gives, in the real editor: the editor is
# stopped while xdotool presses and releases, so both reach it at once, and
# nothing moves afterwards. A panel group's "»" button and the Styles picker
# show their popups, Custom Theme's Apply shows the light chrome, a quick
# Ctrl+A then typing replaces the Find field's text, and a drag made in one
# go (press, move, release) leaves a rectangle where it was let go, in one
# undo step (the saved file read back).
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# A 160 × 80 rectangle at (20, 60) on a 400 × 300 page.
flow_svg "$work/box.lx.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="60" width="160" height="80" fill="#e8a33d"/>
</svg>
SVG

flow_part window <<'PART'
# Clicks at (X, Y) with press and release inside one frame.
quick_click() {
  flow_paused xdotool mousemove --window "$window" "$1" "$2" mousedown 1 mouseup 1
  flow_pointer="$1 $2"
}
# Waits, with no further input, for the region (X, Y, W × H) to differ from
# capture REF; says how long it took.
shows() {
  local what=$1 started=$EPOCHREALTIME
  shift
  if flow_wait_region_change "$@"; then
    echo "$what shown after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s"
  else
    fail "$what is not shown without further input"
  fi
}

# 1360 × 860, the Expanded Mode dock at the right edge.
flow_start_editor "$work/editor.log" "$editor" --demo --size 1360x860 || exit 1
flow_key Escape  # the start-up splash

# The first group's "»": its tab list opens below it (over the rows from
# y 135 on, clear of the button's tooltip).
flow_move 700 500
flow_capture before-more
quick_click 1276 86
shows 'the "»" popup' before-more after-more 1268 135 60 40
flow_click 1276 86  # the button closes its popup again

# The Styles tab of the third group, then its library picker.
flow_click 1156 468
flow_move 700 500
flow_capture before-styles
quick_click 1225 495
shows "the Styles picker's list" before-styles after-styles 1140 510 190 40
flow_click 1225 495

# Custom Theme from the theme menu, reset to light and applied with a quick
# click: the status line turns light.
flow_click 1055 12
flow_click 1068 103
flow_click 607 664
quick_click 741 664
flow_wait_pixel 3 -1 "196 196 196" || fail "Apply does not show the light chrome without further input"

flow_stop_editor

# Find and Replace takes the keyboard as it opens: typed text goes into its
# Find field. A quick Ctrl+A and typing then replace it ("Tav" matches the
# demo's texts, "zzzTav" would match nothing, like "zzz").
flow_start_editor "$work/editor.log" "$editor" --demo --size 1360x860 || exit 1
flow_key Escape  # the start-up splash
flow_key ctrl+f
flow_type zzz
flow_capture no-match
flow_paused bash -c 'xdotool key --window "$1" ctrl+a && xdotool type --window "$1" --delay 15 Tav' - "$window"
shows "the matches of the replaced Find text" no-match matches 445 420 260 16

flow_stop_editor

# The rectangle dragged 100 px right and 60 px down with the editor
# stopped: press, move and release reach it at once. Its left edge on the
# canvas (row 300 crosses it) and its width give the zoom; Ctrl+S saves the
# moved rectangle, Ctrl+Z and Ctrl+S again the one before the drag.
flow_start_editor "$work/editor.log" "$editor" --new "$work/box.lx.png" || exit 1
flow_key Escape
flow_move 700 500
edge() { flow_capture "$1" && read -r left width <<<"$(flow_probe run "$(flow_capture_path "$1")" "$2" 232 163 61)"; }
edge at-rest 300
echo "$left $width" >"$work/before-drag.txt"
flow_paused xdotool mousemove --window "$window" $((left + 40)) 300 mousedown 1 \
  mousemove --window "$window" $((left + 140)) 360 mouseup 1
flow_pointer="$((left + 140)) 360"
moved() { edge dragged 360 && ((left >= $(cut -d' ' -f1 "$work/before-drag.txt") + 99)); }
flow_wait "the quickly dragged rectangle to move" moved || fail "a drag made in one go did not move the rectangle"
flow_save "$work/box.lx.png" "Ctrl+S to save the dragged rectangle"
cp "$work/box.lx.png" "$work/dragged.lx.png"
flow_key ctrl+z
flow_save "$work/box.lx.png" "Ctrl+S to save after one undo"
flow_stop_editor
PART

flow_run 100 window || { fail "the window flow did not pass"; flow_end "quick input"; }

# The drag moved the rectangle by the pointer's 100 × 60 px at the canvas's
# zoom (its width on screen over its 160 units), snapping aside; one undo
# put it back exactly.
read -r _ width <"$work/before-drag.txt"
read -r x y _ <<<"$(flow_svg_rect "$work/dragged.lx.png")"
read -r undone_x undone_y _ <<<"$(flow_svg_rect "$work/box.lx.png")"
awk -v x="$x" -v y="$y" -v w="$width" 'BEGIN { z = w / 160; exit !(x - 20 > 100 / z - 3 && x - 20 < 100 / z + 3 && y - 60 > 60 / z - 3 && y - 60 < 60 / z + 3) }' ||
  fail "the quick drag left the rectangle at ($x, $y), not about 100 × 60 px (at $width px for 160 units) from (20, 60)"
[[ "$undone_x $undone_y" == "20 60" ]] || fail "one undo after the quick drag left the rectangle at ($undone_x, $undone_y), not (20, 60)"
flow_end "quick input"
