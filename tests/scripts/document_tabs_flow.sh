#!/usr/bin/env bash
# Drives the document tabs of the real editor under a virtual display as a
# person would, and reads what happened back from window captures, the
# workspace snapshot the editor saves and the saved file: "+" three times, a
# middle click and the close button close two tabs, a tab dragged down out
# of the row floats into a window of its own, "Dock All (1)" brings it back,
# and files dropped from an XDND source open as a tab (".lx.png") or import
# into the page (a picture), which Ctrl+S then saves.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
"$editor" export --demo "$work/Dropped Poster.lx.png" >/dev/null
python3 "$here/lib/png.py" solid "$work/picture.png" 6 4 200 40 40 255

flow_part window <<'PART'
snapshot="$APPDATA/Tavorline/workspace.json"

# The names of the open documents and the active index, "name,name|index",
# from the auto-saved workspace.
documents() {
  python3 - "$snapshot" <<'PY' 2>/dev/null || true
import json, sys
s = json.load(open(sys.argv[1]))
print(",".join(d["name"] for d in s["documents"]) + "|" + str(s["active_doc"]))
PY
}
seen=""
documents_are() { seen=$(documents); [[ "$seen" == "$1" ]]; }

# The tab row (flow_tab_row), which the clicks below reach at row 66.
row=66
tabs=""
tabs_shown() {
  local count active
  flow_capture tabs
  read -r count active <<<"$(flow_tab_row tabs)"
  tabs="$count tabs, tab $active active"
  [[ "$tabs" == "$1" ]]
}
expect_tabs() {
  flow_wait "$1 ($2)" tabs_shown "$1" 2>/dev/null || fail "$2: the row shows $tabs, not $1"
}

# Sample points of the floating window's title bar and header row (it opens
# at (250, 120)): how many differ between two captures.
floating_points() {
  local a b x y i differ=0
  a=$(flow_capture_path "$1") b=$(flow_capture_path "$2")
  for ((i = 0; i < 40; i++)); do
    x=$((300 + i % 20 * 35)) y=$((i < 20 ? 130 : 161))
    [[ "$(flow_probe pixel "$a" $x $y)" == "$(flow_probe pixel "$b" $x $y)" ]] || differ=$((differ + 1))
  done
  echo "$differ"
}
floated() { flow_capture floated && (($(floating_points docked floated) >= 20)); }
redocked() { flow_capture redocked && (($(floating_points docked redocked) <= 2)); }

# Drops the files on the window at (600, 400) from an XDND source.
drop() { "$flow_xlib_python" "$here/lib/xdnd_source.py" "$window" 600 400 "$@"; }

flow_start_editor "$work/editor.log" "$editor" --new --size 1360x860 || exit 1
# Away from the row, where hovering would colour a tab.
away() { flow_move 150 800; }
away
expect_tabs "1 tabs, tab 0 active" "at start"

for n in 1 2 3; do flow_click $((80 + n * 212 + 10)) $row; done
away
expect_tabs "4 tabs, tab 3 active" "after \"+\" three times"

flow_click $((80 + 3 * 212 + 100)) $row 2
away
expect_tabs "3 tabs, tab 2 active" "after a middle click on the fourth tab"
flow_click $((80 + 2 * 212 + 200)) $row
away
expect_tabs "2 tabs, tab 1 active" "after the third tab's close button"

# Drag the first tab down out of the row: it floats into its own window.
flow_capture docked
flow_drag 150 $row 144 $((row + 72)) 6
away
flow_wait "a floating canvas window" floated || fail "no floating canvas window appeared after dragging the first tab out"
expect_tabs "1 tabs, tab 0 active" "with the first tab floating"

# "Dock All (1)" after the one remaining tab, "+" and "⧉".
flow_click 395 $row
away
flow_wait "the floating window to go" redocked || fail "the floating window is still there after Dock All"
expect_tabs "2 tabs, tab 1 active" "after Dock All"

# Files dropped from an XDND source: a layered file opens as a tab, a
# picture is imported into that tab's page, which Ctrl+S saves.
poster="$work/Dropped Poster.lx.png"
before=$(flow_info "$poster" objects)
if drop "$poster"; then
  expect_tabs "3 tabs, tab 2 active" "after dropping a layered file"
  if drop "$work/picture.png"; then
    flow_save "$poster" "Ctrl+S to save the poster" || fail "Ctrl+S did not save the poster"
    after=$(flow_info "$poster" objects)
    (( after == before + 1 )) || fail "the saved poster holds $after objects, not $before and the dropped picture"
  else
    fail "the picture drop was not taken"
  fi
  # The imported picture made a change, which the workspace saves soon.
  flow_wait "the workspace to list the dropped file" documents_are \
    "Untitled-1.lx.png,Untitled-2.lx.png,Dropped Poster.lx.png|2" ||
    fail "the workspace lists \"$seen\", not the two untitled documents and the dropped poster"
else
  fail "the layered file drop was not taken"
fi

flow_stop_editor
PART
flow_run 150 window || fail "the window flow did not pass"
flow_end "document tab flow"
