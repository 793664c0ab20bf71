#!/usr/bin/env bash
# Drives the quick-action panels of the default Panels Dock in the real
# editor as a person would: an Auto Shapes cell inserts a shape, Copy CSS puts
# its rules on the system clipboard (read back with xclip), two Special
# Characters cells insert a text and append to it, the Document Library
# converts the text to a symbol and places an instance of it, the Common
# Library inserts a widget; Ctrl+S saves and the file holds every new object.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/drawing.lx.png"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"

# The longest run of the fixture's half-opaque rectangle (255, 205, 180) on
# row 600 of a new capture is wider than 100 px: the page is on the canvas.
page_shown() {
  flow_capture page
  local start length
  read -r start length <<<"$(flow_xwd run "$(flow_capture_path page)" 600 "255 205 180")"
  ((length > 100))
}
clipboard_holds() { xclip -selection clipboard -o 2>/dev/null | grep -qF "$1"; }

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
flow_wait "the shape's CSS on the clipboard" clipboard_holds ".rounded-rectangle {" ||
  fail "the clipboard holds: $(xclip -selection clipboard -o 2>&1 | head -c 300)"
clipboard_holds "position: absolute;" || fail "the copied rules lack the position"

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

stamp=$(flow_stamp "$work/drawing.lx.png")
flow_key ctrl+s
flow_wait_file_change "$work/drawing.lx.png" "$stamp" || fail "Ctrl+S wrote nothing"
flow_stop_editor
info=$("$editor" info "$work/drawing.lx.png")
# The fixture's object, the shape, the text, two instances and the widget.
[[ "$info" == *'"objects":6,'* ]] || fail "the saved file does not hold the five new objects: $info"
[[ "$info" == *'"symbols":1'* ]] || fail "the saved file does not hold the new symbol: $info"
if [[ -n "${QUICK_PANELS_CAPTURES:-}" ]]; then cp "$work"/*.xwd "$QUICK_PANELS_CAPTURES"/; fi
exit $((failures != 0))
INNER

flow_dir="$work"
FLOW_SCREEN=1800x1600x24
source "$here/lib/flow.sh"
if flow_display 90 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "quick panels flow checks passed"
else
  echo "quick panels flow checks failed" >&2
  exit 1
fi
