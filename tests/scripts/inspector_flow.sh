#!/usr/bin/env bash
# Drives the real editor under a virtual display: with nothing selected the
# Properties tab shows the document tile in the page's white; a click on the
# fixture's rectangle shows the one-object view (the tile turns to the well
# colour with the kind's icon); a click on the Optimize panel's "Transparent"
# box reaches "workspace.json" with the document marked modified.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/drawing.lx.png"

flow_part window <<'PART'
snapshot="$APPDATA/Tavorline/workspace.json"

flow_start_editor "$work/editor.log" "$editor" --new "$work/drawing.lx.png"
flow_key Escape

# The Properties tab's tile (30 × 38 at the inspector's left) shows the
# page's white background while nothing is selected, and the page shows the
# fixture's half-opaque rectangle.
tile_x=16 tile_y=742
flow_wait_pixel 588 388 "255 205 180" page || fail "the fixture's rectangle is not on the page"
flow_wait_pixel $tile_x $tile_y "255 255 255" empty || fail "the document tile is not white"

# A click on the rectangle selects it: the tile shows the kind.
flow_click 588 388
flow_wait "the one-object view's tile" flow_pixel_is_not $tile_x $tile_y "255 255 255" selected ||
  fail "the one-object view did not replace the document tile"

# "Transparent" in the Optimize panel: the setting and the modified mark
# reach the workspace snapshot, which is written within a few seconds.
flow_click 1121 213
optimize_saved() {
  [[ -s "$snapshot" ]] && grep -q '"transparency":false' "$snapshot" && grep -q '"dirty":true' "$snapshot"
}
flow_wait "the Optimize edit in workspace.json" optimize_saved ||
  fail "workspace.json does not hold the Optimize edit with the document modified"

flow_stop_editor
PART
flow_run 90 window || fail "the window flow did not pass"
flow_end "inspector flow"
