#!/usr/bin/env bash
# Drives the real editor under a virtual display as a person would: over the
# canvas, Ctrl+wheel zooms in about the pointer and a middle-button drag pans
# the page. The window is captured with xwd before and after; the half-opaque
# rectangle of the fixture (255, 205, 180) shows the zoom in its width and
# the pan in its position.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
# "start length" of the rectangle's longest run along row y of a new capture.
run_in() { flow_capture "$1" && read -r run_start run_width <<<"$(flow_probe run "$(flow_capture_path "$1")" "$2" 255 205 180)"; }

flow_start_editor "$work/editor.log" "$editor" --new "$here/../data/canvas/opacity_white_page.lx.png"
# Escape puts the start-up splash away. The rectangle's middle row is the
# canvas centre, where the fitted page sits; wait until it holds still.
flow_key Escape
row=388
previous=0
settled() {
  run_in before $row || return 1
  (( run_width > 100 && run_width == previous )) && return 0
  previous=$run_width
  return 1
}
flow_wait "the rectangle to settle on the canvas" settled || fail "the rectangle is not on the canvas at first ($run_width px)"
start_before=$run_start width_before=$run_width
centre=$((start_before + width_before / 2))

# Two notches of Ctrl+wheel up over the rectangle's centre: 1.12 × 1.12.
flow_move "$centre" "$row"
flow_input xdotool keydown ctrl
flow_input xdotool click 4
flow_input xdotool click 4
flow_input xdotool keyup ctrl
expected=$((width_before * 12544 / 10000))
zoomed() { run_in zoomed $row && (( run_width >= expected - 3 && run_width <= expected + 3 )); }
flow_wait "the rectangle to grow to about $expected px" zoomed ||
  fail "after two zoom steps the rectangle is $run_width px wide, not about $expected"
start_zoomed=$run_start width_zoomed=$run_width
zoomed_centre=$((start_zoomed + width_zoomed / 2))
(( zoomed_centre >= centre - 3 && zoomed_centre <= centre + 3 )) ||
  fail "zooming moved the point under the pointer: centre $centre became $zoomed_centre"

# A middle-button drag 80 px to the right pans the page with it.
flow_drag "$centre" "$row" $((centre + 80)) "$row" 4 2
panned() { run_in panned $row && (( run_start - start_zoomed >= 77 && run_start - start_zoomed <= 83 )); }
flow_wait "the page to pan by 80 px" panned ||
  fail "the middle drag moved the page by $((run_start - start_zoomed)) px, not 80"
(( run_width == width_zoomed )) || fail "panning changed the rectangle's width ($width_zoomed to $run_width)"

flow_stop_editor
PART
flow_run 90 window || fail "the window flow did not pass"
flow_end "canvas pointer flow"
