#!/usr/bin/env bash
# Drives the colour panels of the real editor under a virtual display with
# xdotool, as a person picks colours: the Dual-Column workspace shows the
# Swatches panel and the Color Palette; the rectangle of the fixture is
# selected; a right click on a swatch sets the stroke, a left click the fill;
# the saturation/value field and the hue strip show the fill's hue; a drag on
# the field picks black; the Color Mixer's spectrum shows its segments and a
# drag past its right end picks its first colour; the Mixer's fill swatch
# opens the popover, whose swatch at column 0, row 7 picks red and closes it.
# Ctrl+S saves, and the exported file shows the red rectangle.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/page.lx.png"

flow_part window <<'PART'
# Presses at one point, moves to another in steps and lets go there.
drag() { flow_drag "$1" "$2" "$3" "$4" 4; }
rect_colour() { flow_probe pixel "$work/$1.xwd" "$rect_x" "$rect_y"; }
# True when the rectangle's middle has changed from the colour given.
rect_changed_from() { flow_pixel_is_not "$rect_x" "$rect_y" "$1" now; }
# Where the run of the colour along row y that reaches x - 1 begins (x when
# none does).
run_start() {
  local runs i
  read -ra runs <<<"$(flow_probe runs "$1" row "$3" "${@:4}")"
  for ((i = 0; i < ${#runs[@]}; i += 2)); do
    ((runs[i] <= $2 - 1 && $2 - 1 < runs[i] + runs[i + 1])) && { echo "${runs[i]}"; return; }
  done
  echo "$2"
}

flow_start_editor "$work/editor.log" "$editor" --new "$work/page.lx.png" || exit 1

# The fixture's half-opaque rectangle (255, 205, 180) on the fitted page.
flow_wait "the fixture's rectangle on the canvas" flow_find start 300 250 500 350 0 0 255 205 180 40 40 255 205 180 ||
  { fail "the fixture's rectangle is not on the canvas"; exit 1; }
rect_x=$((found_x + 60)) rect_y=$((found_y + 60))

# The workspace list at the toolbar's right end: the Dual-Column preset, its
# third row, shows the Swatches panel above the Color Palette.
flow_click 1290 12
flow_click 1225 63
# Swatch 0 (black) with the grey of swatch 21 under it, white at row 5 and red at row 6.
# The cells are 11 px; in this column the grid scrolls, its twelfth row
# lying below the fold and its last columns past the right edge.
grid_found() {
  flow_capture grid
  for pitch in 8 9 10 11; do
    read -r grid_x grid_y <<<"$(flow_probe find "$work/grid.xwd" 840 60 260 240 \
      0 0 0 0 0  0 $pitch 51 51 51  0 $((5 * pitch)) 255 255 255  0 $((6 * pitch)) 255 0 0  3 3 0 0 0)"
    (( grid_x > 0 )) || continue
    # The exact pitch and corner: rows 1 and 5 of the first column start one pitch times four apart.
    local grey white
    read -r _ grey <<<"$(flow_probe find "$work/grid.xwd" $((grid_x + 1)) "$grid_y" 1 100 0 0 51 51 51)"
    read -r _ white <<<"$(flow_probe find "$work/grid.xwd" $((grid_x + 1)) "$grid_y" 1 100 0 0 255 255 255)"
    (( grey > 0 && white > grey )) || continue
    pitch=$(((white - grey) / 4))
    grid_y=$((grey - pitch))
    grid_x=$(run_start "$work/grid.xwd" $((grid_x + 1)) $((grey + 2)) 51 51 51)
    return 0
  done
  return 1
}
flow_wait "the Swatches grid" grid_found || { fail "no Swatches panel after choosing the Dual-Column workspace"; exit 1; }
# The middle of swatch k.
cell() { echo $((grid_x + $1 % 21 * pitch + pitch / 2 - 1)) $((grid_y + $1 / 21 * pitch + pitch / 2 - 1)); }
for check in "7 0 0 255" "8 51 0 0" "23 0 51 0" "126 255 0 0" "128 153 0 0" "189 255 255 0" "210 0 255 255"; do
  read -r k r g b <<<"$check"
  read -r cx cy <<<"$(cell "$k")"
  got=$(flow_probe pixel "$work/grid.xwd" "$cx" "$cy")
  [[ $got == "$r $g $b" ]] || fail "swatch $k shows $got, not $r $g $b"
done

flow_click "$rect_x" "$rect_y"
flow_capture selected
plain=$(rect_colour selected)

# A right click on red (row 6, column 0) sets the stroke; a left click on
# blue (swatch 7) the fill, which the selected rectangle takes.
read -r cx cy <<<"$(cell 126)"
flow_click "$cx" "$cy" 3
read -r cx cy <<<"$(cell 7)"
flow_click "$cx" "$cy"
flow_wait "the rectangle to change colour" rect_changed_from "$plain" || fail "the swatch pick did not recolour the rectangle"
read -r r g b <<<"$(rect_colour now)"
(( b == 255 && r == g && r < 140 )) || fail "the rectangle shows $r $g $b after the blue swatch"

# The Color Palette under the Swatches: for a blue fill the field's top left
# is white, its top right blue and its bottom black; the strip beside it
# starts red and is cyan halfway down.
flow_wait "the saturation/value field" flow_find palette 840 "$grid_y" 260 $((600 - grid_y)) \
  0 0 255 255 255  85 0 0 0 255  0 62 0 0 0  85 62 0 0 0 || fail "no saturation/value field for the blue fill"
field_x=$found_x field_y=$found_y
if (( field_x > 0 )); then
  read -r strip_x strip_y <<<"$(flow_probe find "$work/palette.xwd" $((field_x + 88)) $((field_y - 4)) 32 10 \
    0 0 255 0 0  0 34 0 255 255  6 0 255 0 0)"
  (( strip_x > 0 )) || fail "no hue strip beside the field"
  # A drag from the field's middle past its bottom-left corner picks black.
  before=$(rect_colour palette)
  drag $((field_x + 40)) $((field_y + 30)) $((field_x - 30)) $((field_y + 120))
  flow_wait "the rectangle to change colour" rect_changed_from "$before" || fail "the field drag did not recolour the rectangle"
  read -r r g b <<<"$(rect_colour now)"
  (( r == g && g == b && r < 140 )) || fail "the rectangle shows $r $g $b after the drag to black"
fi

# The Mixer tab of the same panel group, above the field.
flow_click $((grid_x + 90)) $((grid_y + 154))
spectrum_found() {
  flow_capture mixer
  # The six named segment colours in order along a row, and the row's last
  # light pixel, where the spectrum ends.
  read -r spec_left spec_y <<<"$(flow_probe in_order "$work/mixer.xwd" 840 "$grid_y" 260 $((600 - grid_y)) \
    249 87 87  249 249 87  87 249 87  87 249 249  87 87 249  249 87 249)"
  (( spec_y > 0 )) && read -r _ spec_right <<<"$(flow_probe light "$work/mixer.xwd" 840 "$spec_y" 260 1 85)"
}
flow_wait "the Color Mixer's spectrum" spectrum_found || fail "no spectrum with its segment colours in the Color Mixer"
if (( spec_y > 0 )); then
  before=$(rect_colour mixer)
  drag $((spec_left + 40)) "$spec_y" $((spec_right + 80)) "$spec_y"
  flow_wait "the rectangle to change colour" rect_changed_from "$before" || fail "the spectrum drag did not recolour the rectangle"
  read -r r g b <<<"$(rect_colour now)"
  (( r == 252 && g == b && g > 160 && g < 175 )) || fail "the rectangle shows $r $g $b after the spectrum's end"

  # The fill swatch button shows the spectrum's first colour.
  read -r swatch_x swatch_y <<<"$(flow_probe find "$work/now.xwd" 840 $((grid_y + 160)) 260 $((spec_y - 4 - grid_y - 160)) \
    0 0 249 87 87  12 8 249 87 87)"
  (( swatch_x > 0 )) || fail "no fill swatch button in the spectrum's colour"
  flow_click $((swatch_x + 6)) $((swatch_y + 4))
  flow_wait "the fill swatch's popover" flow_find popover 840 "$swatch_y" 360 $((700 - swatch_y)) \
    0 0 0 0 0  77 0 0 0 255  0 77 255 0 0  3 3 0 0 0 || fail "the fill swatch did not open its popover"
  pop_x=$found_x pop_y=$found_y
  if (( pop_x > 0 )); then
    before=$(rect_colour popover)
    flow_click $((pop_x + 4)) $((pop_y + 7 * 11 + 4))
    flow_wait "the rectangle to change colour" rect_changed_from "$before" || fail "the popover's pick did not recolour the rectangle"
    read -r r g b <<<"$(rect_colour now)"
    (( r == 255 && g == b && g > 110 && g < 140 )) || fail "the rectangle shows $r $g $b after the red swatch"
    popover_closed() { flow_capture closed && [[ $(flow_probe pixel "$work/closed.xwd" $((pop_x + 77)) "$pop_y") != "0 0 255" ]]; }
    flow_wait "the popover to close" popover_closed || fail "the popover stayed open after the pick"
  fi
fi

flow_save "$work/page.lx.png" || fail "Ctrl+S wrote nothing"
flow_stop_editor
PART
flow_run 120 window || { fail "the colour panels flow did not pass"; flow_end "colour panels flow"; }

# The saved rectangle, exported: red at half opacity over the white page.
read -r r g b <<<"$(flow_exported_pixel "$work/page.lx.png" 200 150)"
(( r == 255 && g == b && g > 110 && g < 140 )) || fail "the saved rectangle exports as $r $g $b, not half-opaque red"
flow_end "colour panels flow"
