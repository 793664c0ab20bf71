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
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
"$editor" export --demo "$work/Dropped Poster.lx.png" >/dev/null
python3 "$here/lib/png.py" solid "$work/picture.png" 6 4 200 40 40 255

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" here="$3" flow_dir="$2"
source "$here/lib/flow.sh"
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

# The tab row: 21 px tabs from (80, 56); with one to four documents every
# tab is 210 px wide with 2 px between them, the buttons after the last.
# A tab shows its 1 px frame in the stroke colour (85, 85, 85) at both ends
# of row 66; the active one has the accent (58, 114, 168) along its top.
row=66
tabs=""
tabs_shown() {
  flow_capture tabs
  tabs=$(python3 - "$flow_dir/tabs.xwd" "$flow_lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from xwd import Capture
c = Capture(sys.argv[1])
stroke, accent = (85, 85, 85), (58, 114, 168)
count, active = 0, -1
while c.pixel(80 + count * 212, 66) == stroke and c.pixel(80 + count * 212 + 209, 66) == stroke:
    if c.pixel(80 + count * 212 + 150, 57) == accent:
        active = count
    count += 1
print("%d tabs, tab %d active" % (count, active))
PY
)
  [[ "$tabs" == "$1" ]]
}
expect_tabs() {
  flow_wait "$1 ($2)" tabs_shown "$1" 2>/dev/null || fail "$2: the row shows $tabs, not $1"
}

# Sample points of the floating window's title bar and header row (it opens
# at (250, 120)): how many differ between two captures.
floating_points() {
  python3 - "$flow_dir/$1.xwd" "$flow_dir/$2.xwd" "$flow_lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from xwd import Capture
a, b = Capture(sys.argv[1]), Capture(sys.argv[2])
points = [(300 + (i % 20) * 35, 130 if i < 20 else 161) for i in range(40)]
print(sum(a.pixel(x, y) != b.pixel(x, y) for x, y in points))
PY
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
objects_in() { "$editor" info "$1" | sed -n 's/.*"objects":\([0-9]*\).*/\1/p'; }
before=$(objects_in "$poster")
if drop "$poster"; then
  expect_tabs "3 tabs, tab 2 active" "after dropping a layered file"
  if drop "$work/picture.png"; then
    stamp=$(flow_stamp "$poster")
    flow_key ctrl+s
    flow_wait_file_change "$poster" "$stamp" "Ctrl+S to save the poster" || fail "Ctrl+S did not save the poster"
    after=$(objects_in "$poster")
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
exit $((failures != 0))
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if flow_display 150 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "document tab flow checks passed"
else
  echo "document tab flow checks failed" >&2
  exit 1
fi
