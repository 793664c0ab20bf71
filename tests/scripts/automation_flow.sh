#!/usr/bin/env bash
# Drives the automation windows of the real editor under a virtual display:
# the Command Palette runs a command by Enter and another by a click on its
# row, Manage Saved Commands runs a built-in name and saves a new one, and
# the MCP console answers a preset (copied with Copy Reply) and a typed
# request that edits the live document. The saved file is read back.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

for tool in xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

"$editor" export --demo "$work/doc.lx.png" >/dev/null
before=$("$editor" info "$work/doc.lx.png")
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$2"; }

cat >"$work/drive.sh" <<'DRIVE'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
layers_then="$4" objects_then="$5"
source "$3/lib/flow.sh"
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

stamp=$(flow_stamp "$work/doc.lx.png")
flow_key ctrl+s
flow_wait_file_change "$work/doc.lx.png" "$stamp" "Ctrl+S to save the document" || fail "Ctrl+S saved nothing"
flow_key ctrl+q
flow_wait_exit "$pid" "the editor to quit on Ctrl+Q" || fail "Ctrl+Q did not quit"
flow_stop_editor
exit $((failures != 0))
DRIVE

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 100 bash "$work/drive.sh" "$editor" "$work" "$here" \
  "$(($(field layers "$before") + 1))" "$(($(field objects "$before") + 2))"; then
  echo "FAIL: the automation flow did not finish" >&2
  tail -5 "$work/editor.log" >&2 || true
  exit 1
fi

after=$("$editor" info "$work/doc.lx.png")
failures=0
# The palette's layer; the palette's star, the saved command's frame and the console's gear.
[[ $(field layers "$after") -eq $(($(field layers "$before") + 1)) ]] || { echo "FAIL: layers: $after" >&2; failures=1; }
[[ $(field objects "$after") -eq $(($(field objects "$before") + 3)) ]] || { echo "FAIL: objects: $after" >&2; failures=1; }
[[ $failures -eq 0 ]] || exit 1
echo "automation flow checks passed"
