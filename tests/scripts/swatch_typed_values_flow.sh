#!/usr/bin/env bash
# Drives the inspector's colour swatch and number fields of the real editor
# under a virtual display, as a person does, and reads the saved file back:
# - a second click on the fill swatch closes its popover and keeps the fill;
#   "╱ Transparent" removes it and one Ctrl+Z brings back the exact
#   translucent colour;
# - "1e39" typed into X (Ctrl+click, Enter) leaves the object where it was;
# - opacity typed as 50 on #FF66CC stores (128, 51, 102, 128);
# - the Eraser's Feather typed as 40 is 40 %;
# - at 1360 × 860 and 960 × 640 the swatch popover (with and without the
#   wheel) and the Optimize matte picker open inside the window and off the
#   control that opened them; a second click or Escape closes them.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
# One rectangle filled (200, 100, 50, 200), stored premultiplied, at x = 100.
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/fixture.lx.png"
cp "$work/fixture.lx.png" "$work/drawing.lx.png"

flow_part window <<'PART'
pixel() { flow_probe pixel "$(flow_capture_path "$1")" "$2" "$3"; }
# Parks the pointer where it hovers nothing, so no tooltip or highlight shows.
park() { flow_move 1 1; }
ctrl_click() {
  flow_input xdotool keydown --window "$window" ctrl
  flow_click "$1" "$2"
  flow_input xdotool keyup --window "$window" ctrl
}
# Ctrl+S, then the saved object's fill and left edge into `fill` and `x`.
save_and_read() {
  park
  flow_save "$work/drawing.lx.png" || return 1
  read -r fill x <<<"$(python3 "$here/lib/document.py" rect "$work/drawing.lx.png")"
}

# ---- The inspector at 1360 × 860 ----
flow_start_editor "$work/editor.log" "$editor" --size 1360x860 --new "$work/drawing.lx.png"
flow_key Escape
rect_x=588 rect_y=388
flow_wait_pixel $rect_x $rect_y "255 205 180" page || fail "the fixture's rectangle is not on the page"
flow_click $rect_x $rect_y
swatch_x=387 swatch_y=746
park
flow_wait "the one-object view" flow_pixel_is_not 16 742 "255 255 255" selected
flow_capture closed

# The popover opens above the swatch (the inspector is at the bottom).
flow_click $swatch_x $swatch_y
park
flow_wait_region_change closed open 380 500 200 100 || fail "the fill swatch opened no popover"
# A second click on the swatch reaches it: the popover closes, the fill stays.
flow_click $swatch_x $swatch_y
park
flow_wait "the popover to close" flow_pixel_is 500 600 "$(pixel closed 500 600)" reclosed ||
  fail "a second click on the swatch did not close its popover"
[[ "$(pixel reclosed $rect_x $rect_y)" == "255 205 180" ]] || fail "the second click changed the fill"

# "╱ Transparent" removes the fill; one Ctrl+Z brings it back.
flow_click $swatch_x $swatch_y
park
flow_wait_region_change closed open 380 500 200 100
flow_click 428 713
park
flow_wait "the fill to go" flow_pixel_is $rect_x $rect_y "255 255 255" nofill || fail "Transparent left the fill"
flow_key ctrl+z
flow_wait "Ctrl+Z to bring the fill back" flow_pixel_is $rect_x $rect_y "255 205 180" undone ||
  fail "Ctrl+Z did not bring the fill back"

# "1e39" into X: Ctrl+click types into the field; Enter commits. Infinity
# is no position: the object stays at x = 100 (it used to jump to 1000
# from the "1e3" on the way).
ctrl_click 283 746
flow_type 1e39
flow_key Return
save_and_read || fail "the document was not saved"
[[ "$x" == "100.0" ]] || fail "after 1e39 in X the object's left edge is $x, not 100"
[[ "$fill" == "[200,100,50,200]" ]] || fail "after Transparent and Ctrl+Z the fill is $fill, not [200,100,50,200]"

# Opacity 50 typed on #FF66CC: one change, on Enter, from the straight colour.
flow_click $swatch_x $swatch_y
park
flow_wait_region_change closed open 380 500 200 100
flow_click 476 635
flow_type FF66CC
flow_key Return
ctrl_click 515 684
flow_type 50
flow_key Return
flow_click $swatch_x $swatch_y
save_and_read || fail "the document was not saved"
[[ "$fill" == "[128,51,102,128]" ]] || fail "opacity 50 on #FF66CC stored $fill, not [128,51,102,128]"

# Feather "40" is 40 %: the grab sits two fifths along the slider. A click
# on the empty page selects nothing; the Eraser's options show then.
flow_click 300 600
flow_key e
park
flow_wait "the Eraser's options" flow_pixel_is_not 877 771 "$(pixel closed 877 771)" eraser
ctrl_click 877 771
flow_type 40
flow_key Return
park
feather_at_40() {
  flow_capture feather
  fraction=$(flow_probe slider "$(flow_capture_path feather)" 771 800 950)
  awk -v f="$fraction" 'BEGIN { exit !(f > 0.37 && f < 0.43) }'
}
flow_wait "Feather typed as 40 to show 40 %" feather_at_40 ||
  fail "Feather typed as 40 sits at $fraction of its slider, not 0.4"
flow_stop_editor

# ---- Placement at both window sizes ----
# box_clear NAME REF NOW W H BUTTON_X BUTTON_Y: the region that changed lies
# inside the window (4 px in from its edges) and off the button.
box_clear() {
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$(flow_probe bounds "$(flow_capture_path "$2")" "$(flow_capture_path "$3")")"
  if ((x0 < 0)); then fail "$1: nothing opened"; return; fi
  ((x0 >= 3 && y0 >= 3 && x1 <= $4 - 4 && y1 <= $5 - 4)) || fail "$1: drawn at ($x0, $y0)–($x1, $y1), not inside $4 × $5"
  ((x1 < $6 - 13 || x0 > $6 + 13 || y1 < $7 - 9 || y0 > $7 + 9)) || fail "$1: drawn at ($x0, $y0)–($x1, $y1), over its button"
}
for size in 1360x860 960x640; do
  w=${size%x*} h=${size#*x}
  cp "$work/fixture.lx.png" "$work/drawing.lx.png"
  flow_start_editor "$work/editor-$size.log" "$editor" --size "$size" --new "$work/drawing.lx.png"
  flow_key Escape
  if ((w == 1360)); then rect_x=588 rect_y=388 swatch_y=746 matte_x=1153; else rect_x=420 rect_y=300 swatch_y=526 matte_x=753; fi
  flow_click $rect_x $rect_y
  park
  flow_wait "the one-object view at $size" flow_pixel_is_not 16 $((swatch_y - 4)) "255 255 255" "base-$size"
  flow_capture "base-$size"
  flow_click $swatch_x $swatch_y
  park
  flow_wait_region_change "base-$size" "swatch-$size" 380 $((swatch_y - 140)) 200 100 || fail "no popover at $size"
  box_clear "the swatch popover at $size" "base-$size" "swatch-$size" "$w" "$h" $swatch_x $swatch_y
  # The wheel makes it taller: it moves, still inside and off the button.
  flow_click 567 $((swatch_y - 33))
  park
  flow_wait_region_change "swatch-$size" "wheel-$size" 380 $((swatch_y - 140)) 200 100 || fail "no wheel at $size"
  box_clear "the popover with the wheel at $size" "base-$size" "wheel-$size" "$w" "$h" $swatch_x $swatch_y
  flow_click $swatch_x $swatch_y
  park
  flow_wait "the popover with the wheel to close at $size" \
    flow_pixel_is 500 $((swatch_y - 100)) "$(pixel "base-$size" 500 $((swatch_y - 100)))" "shut-$size" ||
    fail "a second click on the swatch did not close the popover with the wheel at $size"

  flow_click "$matte_x" 234
  park
  flow_wait_region_change "base-$size" "matte-$size" $((w - 200)) 260 190 100 || fail "no matte picker at $size"
  box_clear "the matte picker at $size" "base-$size" "matte-$size" "$w" "$h" "$matte_x" 234
  flow_key Escape
  flow_wait "Escape to close the matte picker at $size" flow_pixel_is $((w - 40)) 300 "$(pixel "base-$size" $((w - 40)) 300)" "matte-shut-$size" ||
    fail "Escape did not close the matte picker at $size"
  flow_stop_editor
done
PART
flow_run 100 window || fail "the window flow did not pass"
flow_end "swatch and typed value flow"
