#!/usr/bin/env bash
# Drives the real editor (a normal run, its configuration in a scratch
# folder) as a person would: the History tab of the Panels Dock's first group
# is dragged out over the canvas. While the button is held the ghost follows
# the pointer and the source group is shaded; once let go the panel shows as
# a floating window of its own, the auto-saved "workspace.json" holds it as a
# floating group where it was dropped, and imgui.ini keeps the window's place.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
snapshot="$APPDATA/Tavorline/workspace.json"
memory="$APPDATA/Tavorline/imgui.ini"

# Counts the pixels of row y of capture NAME, from x0 to x1, whose channels
# all lie within lo..hi.
count_grey() { flow_probe count "$(flow_capture_path "$1")" "$3" "$2" $(($4 - $3 + 1)) 1 "$5 $5 $5" .. "$6 $6 $6"; }
# A new capture NAME whose row y, from x0 to x1, has more than n pixels within lo..hi.
grey_row() { flow_capture "$1" && (($(count_grey "$1" "$2" "$3" "$4" "$5" "$6") > $7)); }

# The dark theme: panel 60, panel_alt 50. The first group's header runs along
# y 75..97 of the Panels Dock at the window's right edge (x 1140..1395); its
# History tab sits at about x 1270.
tab_x=1270 tab_y=85
# Dropped at (600, 445): the new window's corner is the pointer − (137, 10),
# its header row 436 (one below its top) from x 463 to 737.
drop_x=600 drop_y=445 row=436 left=463 right=737

flow_start_editor "$work/editor.log" "$editor" --demo --new --size 1400x900 || exit 1
flow_wait "the Panels Dock's first header" grey_row before 76 1200 1330 50 50 100 ||
  { fail "the Panels Dock's first header never showed"; flow_stop_editor; exit 1; }
(($(count_grey before $row $left $right 44 56) < 150)) || fail "the canvas already looks like a panel header on row $row"

# Press on the tab and drag it out in steps, each seen by the editor.
flow_hold $tab_x $tab_y $drop_x $drop_y 10

# Held: the ghost's header (panel_alt × 0.96, nearly opaque) lies on row 436,
# and the source group's body (panel) is shaded black. Row 265 runs below the
# Optimize panel's controls, over the bare body.
flow_wait "the ghost under the pointer" grey_row held $row $left $right 45 54 180 ||
  fail "no ghost under the pointer while the tab is held"
shaded=$(count_grey held 265 1180 1330 0 32)
((shaded > 120)) || fail "the source group is not shaded while its tab is dragged ($shaded dark pixels)"

# Let go: a window of its own, its header opaque panel_alt; the shade is gone.
flow_input xdotool mouseup 1
flow_wait "the floating window" grey_row dropped $row $left $right 50 50 200 ||
  fail "the dragged-out tab shows no floating window at ($left, 435)"
(($(count_grey dropped 265 1180 1330 0 32) < 20)) || fail "the source group is still shaded after the drop"

# The auto-save writes the new group within a few seconds: History alone,
# 274 wide, at the drop place, and no docked group keeps it.
saved=""
saved_group() {
  [[ -s "$snapshot" ]] || return 1
  saved=$(python3 - "$snapshot" <<'PY'
import json, sys
try:
    snapshot = json.load(open(sys.argv[1]))
except ValueError:
    sys.exit(0)
groups = snapshot.get('panels', [])
floating = [g for g in groups if g['zone'] == 'Floating' and g['tabs'] == ['History']]
left_behind = [g for g in groups if g['zone'] != 'Floating' and 'History' in g['tabs']]
if floating and not left_behind:
    g = floating[0]
    print(g['floating_pos']['x'], g['floating_pos']['y'], g['floating_width'])
PY
)
  [[ -n "$saved" ]]
}
flow_wait "workspace.json to hold the floating History group" saved_group || true
[[ "$saved" == "463.0 435.0 274.0" ]] ||
  fail "workspace.json does not hold History alone as a 274-wide floating group at (463, 435): '${saved}'"

# The toolkit's layout memory keeps the new window's place for the next run.
window_kept() { [[ -s "$memory" ]] && grep -A1 -F '[Window][floating_pg' "$memory" | grep -q '^Pos=463,435$'; }
flow_wait "imgui.ini to keep the floating window" window_kept ||
  fail "imgui.ini keeps no floating panel window at 463,435: $(grep -A2 -F '[Window][floating_pg' "$memory" 2>/dev/null | tr '\n' ' ')"

if [[ -n "${DOCK_FLOW_CAPTURES:-}" ]]; then cp "$work"/*.xwd "$DOCK_FLOW_CAPTURES"/; fi
flow_stop_editor
PART
flow_run 90 window || fail "the window flow did not pass"
flow_end "dock tab drag flow"
