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
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/page.lx.png"
cp "$work/page.lx.png" "$work/original.lx.png"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"

# Questions about a capture: "pixel x y" prints "r g b"; "find x0 y0 x1 y1
# dx dy r g b [dx dy r g b ...]" prints the first point (row by row) of the
# box whose offsets all have their colours ("-1 -1" when none);
# "spectrum x0 y0 x1 y1" prints "y left right" of the first row holding the
# spectrum's six named segment colours in order.
probe() {
  PYTHONPATH="$flow_lib" python3 - "$@" <<'PY'
import sys
from xwd import Capture
path, question, *args = sys.argv[1:]
capture = Capture(path)
width, height, pixel = capture.width, capture.height, capture.pixel
a = [int(v) for v in args]
if question == 'pixel':
    print(*pixel(a[0], a[1]))
elif question == 'find':
    x0, y0, x1, y1 = a[:4]
    wanted = [(a[i], a[i + 1], tuple(a[i + 2:i + 5])) for i in range(4, len(a), 5)]
    for y in range(y0, y1):
        for x in range(x0, x1):
            if all(pixel(x + dx, y + dy) == c for dx, dy, c in wanted):
                print(x, y)
                sys.exit(0)
    print(-1, -1)
elif question == 'down':
    # The first y from y0 on in column x with the colour.
    x, y0, y1, *c = a
    print(next((y for y in range(y0, y1) if pixel(x, y) == tuple(c)), -1))
elif question == 'left':
    # The leftmost x of the run of the colour that holds (x, y).
    x, y, *c = a
    while pixel(x - 1, y) == tuple(c): x -= 1
    print(x)
elif question == 'spectrum':
    x0, y0, x1, y1 = a
    order = [(249, 87, 87), (249, 249, 87), (87, 249, 87), (87, 249, 249), (87, 87, 249), (249, 87, 249)]
    for y in range(y0, y1):
        row = [pixel(x, y) for x in range(x0, x1)]
        at, left = 0, None
        for i, c in enumerate(row):
            if at < len(order) and c == order[at]:
                if left is None: left = x0 + i
                at += 1
        if at == len(order):
            right = max(i for i, c in enumerate(row) if c is not None and c[0] > 80 and c != (85, 85, 85)) + x0
            print(y, left, right)
            sys.exit(0)
    print(-1, -1, -1)
PY
}

wait_for() { shift; flow_wait "$*" "$@" 2>/dev/null; }
capture() { flow_capture "$1"; }
click_at() { flow_click "$1" "$2" "${3:-1}"; }
# Presses at one point, moves to another in steps and lets go there.
drag() { flow_drag "$1" "$2" "$3" "$4" 4; }
rect_colour() { probe "$work/$1.xwd" pixel "$rect_x" "$rect_y"; }
# True when the rectangle's middle has changed from the colour given.
rect_changed_from() { capture now && [[ $(rect_colour now) != "$1" ]]; }

flow_start_editor "$work/editor.log" "$editor" --new "$work/page.lx.png" || exit 1

# The fixture's half-opaque rectangle (255, 205, 180) on the fitted page.
rect_found() {
  capture start
  read -r rect_x rect_y <<<"$(probe "$work/start.xwd" find 300 250 800 600 0 0 255 205 180 40 40 255 205 180)"
  (( rect_x > 0 ))
}
wait_for 30 rect_found || { fail "the fixture's rectangle is not on the canvas"; exit 1; }
rect_x=$((rect_x + 60)) rect_y=$((rect_y + 60))

# The workspace list at the toolbar's right end: the Dual-Column preset, its
# third row, shows the Swatches panel above the Color Palette.
click_at 1290 12
click_at 1225 63
# Swatch 0 (black) with the grey of swatch 21 under it, white at row 5 and red at row 6.
# The cells are 11 px; in this column the grid scrolls, its twelfth row
# lying below the fold and its last columns past the right edge.
grid_found() {
  capture grid
  for pitch in 8 9 10 11; do
    read -r grid_x grid_y <<<"$(probe "$work/grid.xwd" find 840 60 1100 300 \
      0 0 0 0 0  0 $pitch 51 51 51  0 $((5 * pitch)) 255 255 255  0 $((6 * pitch)) 255 0 0  3 3 0 0 0)"
    (( grid_x > 0 )) || continue
    # The exact pitch and corner: rows 1 and 5 of the first column start one pitch times four apart.
    local grey white
    grey=$(probe "$work/grid.xwd" down $((grid_x + 1)) "$grid_y" $((grid_y + 100)) 51 51 51)
    white=$(probe "$work/grid.xwd" down $((grid_x + 1)) "$grid_y" $((grid_y + 100)) 255 255 255)
    (( grey > 0 && white > grey )) || continue
    pitch=$(((white - grey) / 4))
    grid_y=$((grey - pitch))
    grid_x=$(probe "$work/grid.xwd" left $((grid_x + 1)) $((grey + 2)) 51 51 51)
    return 0
  done
  return 1
}
wait_for 20 grid_found || { fail "no Swatches panel after choosing the Dual-Column workspace"; exit 1; }
# The middle of swatch k.
cell() { echo $((grid_x + $1 % 21 * pitch + pitch / 2 - 1)) $((grid_y + $1 / 21 * pitch + pitch / 2 - 1)); }
for check in "7 0 0 255" "8 51 0 0" "23 0 51 0" "126 255 0 0" "128 153 0 0" "189 255 255 0" "210 0 255 255"; do
  read -r k r g b <<<"$check"
  read -r cx cy <<<"$(cell "$k")"
  got=$(probe "$work/grid.xwd" pixel "$cx" "$cy")
  [[ $got == "$r $g $b" ]] || fail "swatch $k shows $got, not $r $g $b"
done

click_at "$rect_x" "$rect_y"
capture selected
plain=$(rect_colour selected)

# A right click on red (row 6, column 0) sets the stroke; a left click on
# blue (swatch 7) the fill, which the selected rectangle takes.
read -r cx cy <<<"$(cell 126)"
click_at "$cx" "$cy" 3
read -r cx cy <<<"$(cell 7)"
click_at "$cx" "$cy"
wait_for 10 rect_changed_from "$plain" || fail "the swatch pick did not recolour the rectangle"
read -r r g b <<<"$(rect_colour now)"
(( b == 255 && r == g && r < 140 )) || fail "the rectangle shows $r $g $b after the blue swatch"

# The Color Palette under the Swatches: for a blue fill the field's top left
# is white, its top right blue and its bottom black; the strip beside it
# starts red and is cyan halfway down.
field_found() {
  capture palette
  read -r field_x field_y <<<"$(probe "$work/palette.xwd" find 840 "$grid_y" 1100 600 \
    0 0 255 255 255  85 0 0 0 255  0 62 0 0 0  85 62 0 0 0)"
  (( field_x > 0 ))
}
wait_for 10 field_found || fail "no saturation/value field for the blue fill"
if (( field_x > 0 )); then
  read -r strip_x strip_y <<<"$(probe "$work/palette.xwd" find $((field_x + 88)) $((field_y - 4)) $((field_x + 120)) $((field_y + 6)) \
    0 0 255 0 0  0 34 0 255 255  6 0 255 0 0)"
  (( strip_x > 0 )) || fail "no hue strip beside the field"
  # A drag from the field's middle past its bottom-left corner picks black.
  before=$(rect_colour palette)
  drag $((field_x + 40)) $((field_y + 30)) $((field_x - 30)) $((field_y + 120))
  wait_for 10 rect_changed_from "$before" || fail "the field drag did not recolour the rectangle"
  read -r r g b <<<"$(rect_colour now)"
  (( r == g && g == b && r < 140 )) || fail "the rectangle shows $r $g $b after the drag to black"
fi

# The Mixer tab of the same panel group, above the field.
click_at $((grid_x + 90)) $((grid_y + 154))
spectrum_found() {
  capture mixer
  read -r spec_y spec_left spec_right <<<"$(probe "$work/mixer.xwd" spectrum 840 "$grid_y" 1100 600)"
  (( spec_y > 0 ))
}
wait_for 10 spectrum_found || fail "no spectrum with its segment colours in the Color Mixer"
if (( spec_y > 0 )); then
  before=$(rect_colour mixer)
  drag $((spec_left + 40)) "$spec_y" $((spec_right + 80)) "$spec_y"
  wait_for 10 rect_changed_from "$before" || fail "the spectrum drag did not recolour the rectangle"
  read -r r g b <<<"$(rect_colour now)"
  (( r == 252 && g == b && g > 160 && g < 175 )) || fail "the rectangle shows $r $g $b after the spectrum's end"

  # The fill swatch button shows the spectrum's first colour.
  read -r swatch_x swatch_y <<<"$(probe "$work/now.xwd" find 840 $((grid_y + 160)) 1100 $((spec_y - 4)) \
    0 0 249 87 87  12 8 249 87 87)"
  (( swatch_x > 0 )) || fail "no fill swatch button in the spectrum's colour"
  click_at $((swatch_x + 6)) $((swatch_y + 4))
  popover_found() {
    capture popover
    read -r pop_x pop_y <<<"$(probe "$work/popover.xwd" find 840 "$swatch_y" 1200 700 \
      0 0 0 0 0  77 0 0 0 255  0 77 255 0 0  3 3 0 0 0)"
    (( pop_x > 0 ))
  }
  wait_for 10 popover_found || fail "the fill swatch did not open its popover"
  if (( pop_x > 0 )); then
    before=$(rect_colour popover)
    click_at $((pop_x + 4)) $((pop_y + 7 * 11 + 4))
    wait_for 10 rect_changed_from "$before" || fail "the popover's pick did not recolour the rectangle"
    read -r r g b <<<"$(rect_colour now)"
    (( r == 255 && g == b && g > 110 && g < 140 )) || fail "the rectangle shows $r $g $b after the red swatch"
    popover_closed() { capture closed && [[ $(probe "$work/closed.xwd" pixel $((pop_x + 77)) "$pop_y") != "0 0 255" ]]; }
    wait_for 10 popover_closed || fail "the popover stayed open after the pick"
  fi
fi

flow_key ctrl+s
saved() { ! cmp -s "$work/page.lx.png" "$work/original.lx.png" && "$editor" info "$work/page.lx.png" >/dev/null 2>&1; }
wait_for 20 saved || fail "Ctrl+S wrote nothing"
flow_stop_editor
exit $failures
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 120 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "FAIL: the colour panels flow did not pass" >&2
  exit 1
fi

# The saved rectangle, exported: red at half opacity over the white page.
"$editor" export "$work/page.lx.png" "$work/page.bmp" >/dev/null
read -r r g b <<<"$(flow_bmp_pixel "$work/page.bmp" 200 150)"
if ! (( r == 255 && g == b && g > 110 && g < 140 )); then
  echo "FAIL: the saved rectangle exports as $r $g $b, not half-opaque red" >&2
  exit 1
fi
echo "colour panels flow checks passed"
