#!/usr/bin/env bash
# Drives the Layers and Pages panels of the real editor under a virtual
# display, as a person manages a document's structure: "+ Layer" twice, the
# delete button with nothing selected (the active layer goes), a click on the
# rectangle's row and the duplicate button; Ctrl+S saves and the file holds
# three layers and two objects. Two Ctrl+Z undo the duplicate and the layer
# deletion, and the file saved next holds four layers again. The rectangle
# picked on the canvas takes the Styles panel's first tile, and the Pages
# tab's Duplicate Page makes a second page; the file saved last holds two
# pages and exports the rectangle in the preset's dark grey.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
# One rectangle on "Layer 1", the web layer above it.
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/page.lx.png"

flow_part window <<'PART'
info_of() { "$editor" info "$work/page.lx.png"; }
# Ctrl+S, then waits for the file to be written again.
save() { flow_save "$work/page.lx.png" || fail "Ctrl+S did not write the file"; }
expect_info() {
  local info
  info=$(info_of)
  for part in "$@"; do
    [[ "$info" == *"$part"* ]] || fail "$what: the saved file has not $part: $info"
  done
}

flow_start_editor "$work/editor.log" "$editor" --new "$work/page.lx.png" || exit 1

# The fixture's half-opaque rectangle (255, 205, 180) shows on the fitted
# page once the document is open and the splash has gone.
flow_wait "the fixture's rectangle on the canvas" flow_find start 300 200 500 400 0 0 255 205 180 40 40 255 205 180 ||
  { fail "the document did not open"; exit 1; }
rect_x=$found_x rect_y=$found_y

# The Layers panel in the default layout at 1360 × 860 (the Pages and Layers
# group, second in the Panels Dock): its button row sits under the list.
add_layer_x=1213 buttons_y=427 delete_x=1249 duplicate_x=1266
flow_click "$add_layer_x" "$buttons_y"
flow_click "$add_layer_x" "$buttons_y"
# Nothing is selected: the delete button removes the active (new) layer.
flow_click "$delete_x" "$buttons_y"
# Rows now: Web Layer, Layer 2, Layer 1, then the rectangle's row.
flow_click 1215 395
flow_click "$duplicate_x" "$buttons_y"
save
what="after + Layer twice, delete and duplicate"
expect_info '"layers":3' '"objects":2'

# One undo step each: the duplicate, then the layer's deletion.
flow_key ctrl+z
flow_key ctrl+z
save
what="after undoing the duplicate and the deletion"
expect_info '"layers":4' '"objects":1'

# The rectangle picked on the canvas, then the first tile of the Styles
# panel's Dark Chrome library ("Obsidian Gloss") applies to it.
flow_click "$((rect_x + 100))" "$((rect_y + 100))"
flow_click 1156 467
flow_click 1131 530
save
what="after applying a style"
expect_info '"layers":4' '"objects":1'

# The Pages tab of the same group; Duplicate Page in its control row.
flow_click 1156 297
flow_click 1184 425
save
what="after Duplicate Page"
expect_info '"pages":2'

flow_stop_editor
PART
flow_run 90 window || { fail "the window flow did not pass"; flow_end "document panels flow"; }

# The saved rectangle, exported: the preset's dark grey gradient at the
# rectangle's opacity over the white page, no longer the peach fill.
read -r r g b <<<"$(flow_exported_pixel "$work/page.lx.png" 200 150)"
(( r < 200 && b >= r && b - r < 20 )) || fail "the styled rectangle exports as $r $g $b, not a dark grey over white"
flow_end "document panels flow"
