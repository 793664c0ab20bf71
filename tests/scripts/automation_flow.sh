#!/usr/bin/env bash
# Drives the automation windows of the real editor under a virtual display:
# the Command Palette runs a command by Enter and another by a click on its
# row, Manage Saved Commands runs a built-in name and saves a new one, and
# the MCP console answers a preset (copied with Copy Reply) and a typed
# request that edits the live document. The saved file is read back.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_needs xdotool xclip

"$editor" export --demo "$work/doc.lx.png" >/dev/null
layers=$(flow_info "$work/doc.lx.png" layers) objects=$(flow_info "$work/doc.lx.png" objects)

flow_part window <<'PART'
layers_then="$1" objects_then="$2"
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Places in the default 1360 × 860 window: the Commands menu and its rows,
# the palette's first row, the saved-commands window's second Run button,
# name field and Save Step, and the console's second preset, request field,
# Dispatch and Copy Reply.
commands_menu="313 13"
menu_console="360 60"
menu_saved="360 81"
palette_first_row="451 120"
saved_run_frame="887 382"
saved_name="720 506"
saved_save_step="491 543"
console_info_preset="464 420"
console_request="680 445"
console_dispatch="436 470"
console_copy="555 470"

flow_start_editor "$work/editor.log" "$editor" --new "$work/doc.lx.png" || exit 1
flow_key Escape  # the start-up splash
flow_move 640 420

# Palette: the one entry of the query runs with Enter; the palette closes and
# keeps its query, which the next opening replaces; a click runs a row.
flow_key ctrl+k
flow_type "autoshape.star"
flow_key Return
flow_key ctrl+k
flow_key ctrl+a
flow_type "layer.add"
flow_click $palette_first_row

# Saved commands: a built-in name runs; a name typed with spaces is saved.
flow_click $commands_menu
flow_click $menu_saved
flow_click $saved_run_frame
flow_click $saved_name
flow_type "  Glow again  "
flow_click $saved_save_step
flow_key Escape

# Console: a preset answers at once; a typed request runs on the document.
flow_click $commands_menu
flow_click $menu_console
flow_click $console_info_preset
flow_click $console_copy
info_reply() { [[ "$(clipboard)" == '{"jsonrpc":"2.0","id":2,'* ]]; }
flow_wait "Copy Reply to copy the tavorline.info reply" info_reply || fail "the clipboard holds: $(clipboard | head -c 200)"
[[ "$(clipboard)" == *"\\\"layers\\\":$layers_then,\\\"objects\\\":$objects_then,"* ]] ||
  fail "the info reply does not see the live document: $(clipboard | head -c 300)"
flow_click $console_request
flow_key ctrl+a
flow_type '{"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"autoshape.gear"}}}'
flow_click $console_dispatch
flow_click $console_copy
expected='{"jsonrpc":"2.0","id":7,"result":{"content":[{"type":"text","text":"Inserted Auto Shape: Cog / Gear"}],"isError":false}}'
gear_reply() { [[ "$(clipboard)" == "$expected" ]]; }
flow_wait "the typed request's reply on the clipboard" gear_reply || fail "the clipboard holds: $(clipboard | head -c 300)"
flow_key Escape

flow_save "$work/doc.lx.png" "Ctrl+S to save the document" || fail "Ctrl+S saved nothing"
flow_quit
PART
if ! flow_run 100 window $((layers + 1)) $((objects + 2)); then
  fail "the automation flow did not finish: $(tail -5 "$work/editor.log")"
  flow_end "automation flow"
fi

# The palette's layer; the palette's star, the saved command's frame and the console's gear.
flow_expect_info "$work/doc.lx.png" layers $((layers + 1)) "the palette's layer"
flow_expect_info "$work/doc.lx.png" objects $((objects + 3)) "the star, the frame and the gear"
flow_end "automation flow"
