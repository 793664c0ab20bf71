#!/usr/bin/env bash
# Drives the quick-action panels of the default Panels Dock in the real
# editor as a person would: an Auto Shapes cell inserts a shape, Copy CSS puts
# its rules on the system clipboard (read back with xclip), two Special
# Characters cells insert a text and append to it, the Document Library
# converts the text to a symbol and places an instance of it, the Common
# Library inserts a widget; Ctrl+S saves and the file holds every new object.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/drawing.lx.png"

flow_part window <<'PART'
# The longest run of the fixture's half-opaque rectangle (255, 205, 180) on
# row 600 of a new capture is wider than 100 px: the page is on the canvas.
page_shown() {
  flow_capture page
  local start length
  read -r start length <<<"$(flow_probe run "$(flow_capture_path page)" 600 255 205 180)"
  ((length > 100))
}

# A 1400 × 1300 window with the Expanded Mode dock at its right edge: the
# fourth group (Info, Chars, Image, Shapes, …) shows Auto Shapes, the fifth
# (Doc Lib, Common, CSS, URL) the Document Library; their tabs sit on rows
# 673 and 807.
flow_start_editor "$work/editor.log" "$editor" --new --size 1400x1300 "$work/drawing.lx.png" || exit 1
flow_wait "the page on the canvas" page_shown || { flow_stop_editor; exit 1; }
info=$("$editor" info "$work/drawing.lx.png")
[[ "$info" == *'"objects":1,'*'"symbols":0'* ]] || fail "the fixture is not what the checks expect: $info"

# The first Auto Shapes cell: a Rounded Rectangle, selected.
flow_click 1219 699
# The fifth group grows by its grip, so that Copy CSS shows below the rules.
flow_drag 1260 915 1260 1100
flow_click 1272 807
flow_click 1213 923
flow_wait "the shape's CSS on the clipboard" flow_clipboard_has ".rounded-rectangle {" ||
  fail "the clipboard holds: $(xclip -selection clipboard -o 2>&1 | head -c 300)"
flow_clipboard_has "position: absolute;" || fail "the copied rules lack the position"

# Special Characters: © inserts a new text, ¢ is appended to it.
flow_click 1239 673
flow_click 1345 701
flow_click 1195 701
flow_capture chars

# Document Library: the text becomes a symbol (its instance selected), then
# the row's Place Instance adds a second instance.
flow_click 1181 807
flow_click 1246 852
flow_capture library
flow_click 1345 832

# Common Library: a Primary Button.
flow_click 1228 807
flow_click 1192 856

flow_save "$work/drawing.lx.png" || fail "Ctrl+S wrote nothing"
flow_stop_editor
info=$("$editor" info "$work/drawing.lx.png")
# The fixture's object, the shape, the text, two instances and the widget.
[[ "$info" == *'"objects":6,'* ]] || fail "the saved file does not hold the five new objects: $info"
[[ "$info" == *'"symbols":1'* ]] || fail "the saved file does not hold the new symbol: $info"
if [[ -n "${QUICK_PANELS_CAPTURES:-}" ]]; then cp "$work"/*.xwd "$QUICK_PANELS_CAPTURES"/; fi
PART
FLOW_SCREEN=1800x1600x24 flow_run 90 window || fail "the window flow did not pass"
flow_end "quick panels flow"
