#!/usr/bin/env bash
# Panels whose controls lie out of sight in the default Panels Dock, driven
# in the real editor at 1360 × 860 and 960 × 640 as a person would:
#   - Window > CSS Properties brings the group at the foot of the dock into
#     view; the wheel over the CSS text scrolls the text, then the panel, so
#     "Copy CSS to Clipboard" comes into view and puts the rules on the
#     clipboard (read back with xclip);
#   - Special Characters keeps its rows of nine: scrolled sideways, the last
#     cell of the first row inserts "™" (its ninth character);
#   - the on-canvas text editor shows only the typed text in its frame, no
#     label beside it;
#   - Window > Image Editing with a bitmap selected: one wheel step brings the
#     Filters & Transform row into view and "Flip H" mirrors the bitmap, as
#     the saved file read back shows.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# A 40 × 30 bitmap, red in its left quarter and blue elsewhere.
python3 "$here/lib/png.py" halves "$work/halves.png" 40 30 10

flow_part window <<'PART'
# Window > the panel of kind number $1 (rows 21 points apart from Optimize).
window_menu_panel() {
  flow_click 434 12
  flow_click 470 $((144 + 21 * $1))
}
wheel() {  # $1 steps down at the pointer, sideways with shift
  local i
  for ((i = 0; i < $1; i++)); do flow_input xdotool click 5; done
}

# Per size: the dock's left edge, and the tops of the fourth group's header
# (Info … Auto Shapes) and of the fifth's (Doc Lib … URL) once a panel of
# theirs was chosen from the Window menu and they were scrolled into view
# from the top of the dock; with the dock scrolled to its foot, the fourth
# group shows higher up.
for size in 1360x860 960x640; do
  width=${size%x*}
  dock=$((width - 260))
  if [[ $size == 1360x860 ]]; then group4=573 group5=577; else group4=352 group5=356; fi
  group4_at_foot=$((group5 - 142))

  cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/drawing.lx.png"
  flow_start_editor "$work/editor.log" "$editor" --new --size "$size" "$work/drawing.lx.png" || exit 1
  flow_key ctrl+a  # the fixture's rectangle

  # CSS Properties: the wheel over the text, then the body, reaches the button.
  window_menu_panel 18
  flow_move $((dock + 100)) $((group5 + 60))
  wheel 8
  flow_capture "css-$size"
  flow_click $((dock + 70)) $((group5 + 95))
  flow_wait "the rectangle's CSS on the clipboard at $size" flow_clipboard_has ".rectangle {" ||
    fail "at $size the clipboard holds: $(xclip -selection clipboard -o 2>&1 | head -c 200)"

  # Special Characters: sideways to the end of the first row, its ninth cell.
  window_menu_panel 12
  flow_move $((dock + 100)) $((group4_at_foot + 40))
  flow_input xdotool keydown shift
  wheel 4
  flow_input xdotool keyup shift
  flow_capture "chars-$size"
  flow_click $((dock + 207)) $((group4_at_foot + 28))

  # The on-canvas text editor (its frame 260 wide from where the text tool
  # clicked): what lies right of the frame is the same while it is open and
  # once it closed, so no label is drawn there.
  flow_capture "before-text-$size"
  flow_key t
  flow_click 300 300
  flow_type "Hi"
  flow_capture "text-$size"
  flow_key Escape
  flow_capture "after-text-$size"
  changed=$(flow_probe differ "$(flow_capture_path "before-text-$size")" "$(flow_capture_path "text-$size")" 304 265 40 40)
  beside=$(flow_probe differ "$(flow_capture_path "after-text-$size")" "$(flow_capture_path "text-$size")" 563 266 120 40)
  ((changed > 0)) || fail "at $size the typed text does not show in the editor"
  ((beside == 0)) || fail "at $size the text editor draws $beside pixels beside its frame"

  flow_save "$work/drawing.lx.png" || fail "Ctrl+S wrote nothing at $size"
  flow_stop_editor
  "$editor" export "$work/drawing.lx.png" "$work/drawing.svg" >/dev/null
  grep -qF "™" "$work/drawing.svg" || grep -qiF "&#8482;" "$work/drawing.svg" || grep -qiF "&#x2122;" "$work/drawing.svg" ||
    fail "at $size the first row's ninth character was not inserted: $(grep -o '<text[^<]*<' "$work/drawing.svg" | head -c 300)"

  # Image Editing on a bitmap: Flip H mirrors it.
  rm -f "$work/halves.lx.png"
  "$editor" convert "$work/halves.png" "$work/halves.lx.png" >/dev/null
  flow_start_editor "$work/editor.log" "$editor" --new --size "$size" "$work/halves.lx.png" || exit 1
  flow_key ctrl+a
  window_menu_panel 13
  flow_move $((dock + 100)) $((group4 + 60))
  wheel 1
  flow_capture "image-$size"
  flow_click $((dock + 181)) $((group4 + 76))
  flow_save "$work/halves.lx.png" || fail "Ctrl+S wrote nothing at $size"
  flow_stop_editor
  left=$(flow_exported_pixel "$work/halves.lx.png" 2 15) right=$(flow_exported_pixel "$work/halves.lx.png" 37 15)
  [[ "$left" == "0 0 255" && "$right" == "255 0 0" ]] || fail "at $size Flip H left the bitmap as it was: left $left, right $right"
done
if [[ -n "${PANELS_IN_REACH_CAPTURES:-}" ]]; then cp "$work"/*.xwd "$PANELS_IN_REACH_CAPTURES"/; fi
PART
flow_run 110 window || fail "the window flow did not pass"
flow_end "panels in reach flow"
