#!/usr/bin/env bash
# Floating windows stay within reach, driven as a person would in the real
# window under a virtual display and read back from captures and the saved
# workspace.json. At 1360 × 860: the third document floated with "⧉" opens
# with its close box inside the window (a click there docks it back); the
# Panels Dock torn off into the canvas ends at the bottom edge and scrolls;
# "All Panels Floating" leaves the tab row's "+" free and keeps every window
# inside. At 960 × 640: panel groups restored from a workspace.json saved at
# 1600 × 1000 (and one at a hostile place) come back inside, where the close
# box of one closes it; the second document floated shows "Dock to Main
# Workspace" inside; "All Panels Floating" keeps every window inside.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
snapshot="$APPDATA/Tavorline/workspace.json"

# The tab row (flow_tab_row), which the clicks below reach at row 66.
row=66
tabs=""
tabs_shown() {
  local count
  flow_capture tabs
  read -r count _ <<<"$(flow_tab_row tabs)"
  tabs="$count tabs"
  [[ "$tabs" == "$1" ]]
}
expect_tabs() { flow_wait "$1 ($2)" tabs_shown "$1" 2>/dev/null || fail "$2: the row shows $tabs, not $1"; }
away() { flow_move 150 "$1"; }
plus_of() { echo $((80 + $1 * 212 + 10)); }

# The floating panel windows of the saved workspace that do not lie wholly
# inside (0, 79)-(W, H), the room below the document tab row; "ok" when all
# do and there are COUNT of them.
floating_out_of_reach() {
  python3 - "$snapshot" "$1" "$2" "$3" <<'PY' 2>/dev/null || echo "unreadable"
import json, sys
s = json.load(open(sys.argv[1]))
width, height, count = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
out, floating = [], 0
for g in s["panels"]:
    if g["zone"] != "Floating":
        continue
    floating += 1
    x, y = g["floating_pos"]["x"], g["floating_pos"]["y"]
    h = 24 if g["collapsed"] else min(max(g["body_height"] + 30, 60), 480)
    if not (0 <= x and x + g["floating_width"] <= width and 79 <= y and y + h <= height):
        out.append("%d at (%g, %g)" % (g["id"], x, y))
print(" ".join(out) if out else ("ok" if floating == count else "%d floating windows" % floating))
PY
}
reach=""
all_in_reach() { reach=$(floating_out_of_reach "$@"); [[ "$reach" == ok ]]; }

# ---- 1360 × 860 ----
flow_start_editor "$work/editor.log" "$editor" --new --size 1360x860 || exit 1
away 800
flow_click "$(plus_of 1)" $row
flow_click "$(plus_of 2)" $row
away 800
expect_tabs "3 tabs" "after \"+\" twice"
# "⧉" after "+": the third document floats, cascaded to (610, 176) and 860
# wide; kept inside, its close box is at the right edge's title bar.
flow_click $(($(plus_of 3) + 23)) $row
away 800
expect_tabs "2 tabs" "after floating the third document"
flow_click 1344 186
away 800
expect_tabs "3 tabs" "after a click on the floating canvas's close box at the window's right edge"

# The Panels Dock's grip dragged into the canvas: the dock floats at
# (580, 294); 706 high, it is cut at the bottom edge, where its frame's
# bottom line (stroke, 85 85 85) runs along the window's last row, and its
# groups scroll above it.
dock_edge=""
dock_cut_at_bottom() {
  flow_capture dock
  dock_edge=$(flow_probe run "$flow_dir/dock.xwd" 859 85 85 85)
  local start=${dock_edge% *} length=${dock_edge#* }
  ((start >= 575 && start <= 585 && length >= 250))
}
flow_drag 1250 63 700 300 8
flow_move 150 800
flow_wait "the floating Panels Dock to end at the bottom edge" dock_cut_at_bottom ||
  fail "the floating Panels Dock does not end at the window's bottom edge (frame line on row 859: $dock_edge)"

flow_palette "All Panels Floating"
away 800
flow_wait "the workspace to hold the floating windows inside (1360 × 860)" all_in_reach 1360 860 8 ||
  fail "All Panels Floating at 1360 × 860: out of reach: $reach"
# The Color Mixer window no longer covers the lower half of "+".
flow_click "$(plus_of 3)" 72
away 800
expect_tabs "4 tabs" "after \"+\" below the Color Mixer window"
flow_stop_editor

# ---- 960 × 640, from a workspace saved at 1600 × 1000 ----
python3 - "$snapshot" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["panels"] = [
    {"id": 1, "tabs": ["Optimize", "History"], "active_tab": 0, "zone": "RightOuter", "collapsed": False,
     "body_height": 182.0, "floating_pos": {"x": 740.0, "y": 62.0}, "floating_width": 286.0, "stack_parent": None},
    {"id": 101, "tabs": ["Layers", "Pages"], "active_tab": 0, "zone": "Floating", "collapsed": False,
     "body_height": 140.0, "floating_pos": {"x": 1300.0, "y": 820.0}, "floating_width": 260.0, "stack_parent": None},
    {"id": 102, "tabs": ["Info"], "active_tab": 0, "zone": "Floating", "collapsed": False,
     "body_height": 96.0, "floating_pos": {"x": 1e38, "y": -1e38}, "floating_width": 236.0, "stack_parent": None},
]
s["next_panel_group_id"] = 103
s["tools_zone"] = "Left"
s["documents"] = []
s["active_doc"] = 0
json.dump(s, open(sys.argv[1], "w"))
PY
rm -f "$APPDATA/Tavorline/imgui.ini"
flow_start_editor "$work/editor.log" "$editor" --size 960x640 || exit 1
away 600
flow_wait "the restored windows to be saved inside (960 × 640)" all_in_reach 960 640 2 ||
  fail "restored at 960 × 640: out of reach: $reach"
# The hostile one sits at the top right corner (724, 79): its close box.
flow_click 950 91
away 600
flow_wait "the closed Info window to leave the workspace" all_in_reach 960 640 1 ||
  fail "the close box of the restored Info window did not close it: $reach"

expect_tabs "1 tabs" "after the restore"
flow_click "$(plus_of 1)" $row
away 600
expect_tabs "2 tabs" "after \"+\""
# The second document floats cascaded to (430, 148), 860 × 620: kept inside
# at (100, 79), cut to the window's height, "Dock to Main Workspace" at its
# top right.
flow_click $(($(plus_of 2) + 23)) $row
away 600
expect_tabs "1 tabs" "after floating the second document"
flow_click 880 120
away 600
expect_tabs "2 tabs" "after \"Dock to Main Workspace\" at the right edge"

flow_palette "All Panels Floating"
away 600
flow_wait "the workspace to hold the floating windows inside (960 × 640)" all_in_reach 960 640 8 ||
  fail "All Panels Floating at 960 × 640: out of reach: $reach"
flow_stop_editor
PART
flow_run 150 window || fail "the window flow did not pass"
flow_end "floating window reach"
