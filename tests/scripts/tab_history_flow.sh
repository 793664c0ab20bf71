#!/usr/bin/env bash
# Drives the real editor under a virtual display: an edit made in one tab is
# undone after a switch to another tab and back, and redone after another
# such round trip; each result is saved and read back from the file.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle at (20, 20) on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/shapes.lx.png" >/dev/null

flow_part window <<'PART'
file="$work/shapes.lx.png"
save_holds() {
  flow_save "$file" "Ctrl+S to save the file"
  local count
  count=$(flow_info "$file" objects)
  [[ "$count" == "$1" ]] || { fail "$2: the saved file holds $count objects, not $1"; exit 1; }
}
# The start-up document is the first tab, the opened file the second; tabs
# are 210 px wide from x = 80, in the row at y = 66.
round_trip() {
  flow_click 180 66
  flow_click 392 66
  flow_move 600 400
}

flow_start_editor "$work/editor.log" "$editor" --size 1360x860 --new "$file"
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+d
save_holds 2 "after Ctrl+D"
round_trip
flow_key ctrl+z
save_holds 1 "Ctrl+Z after a switch to the other tab and back"
round_trip
flow_key ctrl+shift+z
save_holds 2 "Ctrl+Shift+Z after another switch and back"
flow_stop_editor
PART
flow_run 90 window || fail "the tab history run did not finish"
flow_end "tab history flow"
