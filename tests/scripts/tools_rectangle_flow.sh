#!/usr/bin/env bash
# Drives the real editor under a virtual display as a person would: a click on
# the tool palette's Auto Shapes button picks the Rectangle, a drag over the
# page draws one in the amber fill colour, Ctrl+S saves the document, and the
# saved file holds the new object.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/drawing.lx.png"

flow_part window <<'PART'
# "start length" of the longest run of colour "r g b" along row y of a new capture.
run_in() { flow_capture "$1" && read -r run_start run_width <<<"$(flow_probe run "$(flow_capture_path "$1")" "$2" "$3")"; }

flow_start_editor "$work/editor.log" "$editor" --new "$work/drawing.lx.png"
# Escape puts the start-up splash away; then the fixture's half-opaque
# rectangle (255, 205, 180) shows on the fitted page.
flow_key Escape
row=388
page_shown() { run_in before $row "255 205 180" && (( run_width > 100 )); }
flow_wait "the fixture's rectangle on the page" page_shown || fail "the page is not on the canvas"

# The Auto Shapes button: the first of the VECTOR section's second row in the
# left-docked palette, its face (not the corner triangle) shows the Rectangle.
flow_click 12 300

# Drag a rectangle over the page's upper left part, away from the fixture's one.
flow_drag 470 160 620 250 6
amber_drawn() { run_in drawn 200 "232 163 61" && (( run_width >= 144 && run_width <= 152 )); }
flow_wait "an amber rectangle on row 200" amber_drawn ||
  fail "the drawn rectangle is $run_width px of amber on row 200, not about 148"
(( run_start >= 469 && run_start <= 473 )) || fail "the amber rectangle starts at x $run_start, not 471"

# Ctrl+S writes the document back to its file.
flow_save "$work/drawing.lx.png" "Ctrl+S to save the document" || fail "Ctrl+S wrote nothing"
flow_stop_editor
flow_expect_info "$work/drawing.lx.png" objects 2 "the fixture's rectangle and the new one"
PART
flow_run 90 window || fail "the window flow did not pass"
flow_end "tool palette rectangle flow"
