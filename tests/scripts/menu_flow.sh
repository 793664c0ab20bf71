#!/usr/bin/env bash
# Drives the menus of the real editor under a virtual display with xdotool:
# adds a picture frame from the Commands menu and a layer from the Edit menu,
# saves with File > Save and quits with File > Exit, then reads the saved
# file back with `tavorline info`.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_needs xdotool

"$editor" export --demo "$work/doc.lx.png" >/dev/null
layers=$(flow_info "$work/doc.lx.png" layers) objects=$(flow_info "$work/doc.lx.png" objects)

flow_part window <<'PART'
file="$work/doc.lx.png"
flow_start_editor "$flow_dir/editor.log" "$editor" --new "$file"
# Menu titles sit in the 26 px bar from x = 6, each (letters × 6.4 + 14) wide
# and 2 px apart; a menu's rows hang under its title, 20 px high from y = 29,
# 1 px apart, separators 2 px.
flow_click 314 13   # Commands
flow_click 360 125  # Creative ▸ Add Picture Frame (the popup hangs under its title)
flow_click 67 13    # Edit
flow_click 110 83   # Insert New Layer
stamp=$(flow_stamp "$file")
flow_click 26 13    # File
flow_click 60 190   # Save
flow_wait_file_change "$file" "$stamp" "File > Save to write the document"
flow_click 26 13    # File
flow_click 60 534   # Exit: the document is saved, so the window closes
flow_wait_exit "$pid" "the editor to close after File > Exit"
flow_stop_editor
PART
if ! flow_run 90 window; then
  fail "the menu flow did not finish: $(cat "$work/editor.log")"
  flow_end "menu flow"
fi

flow_expect_info "$work/doc.lx.png" layers $((layers + 1)) "the layer added"
flow_expect_info "$work/doc.lx.png" objects $((objects + 1)) "the picture frame saved"
flow_end "menu flow"
