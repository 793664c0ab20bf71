#!/usr/bin/env bash
# Drives the menus of the real editor under a virtual display with xdotool:
# adds a picture frame from the Commands menu and a layer from the Edit menu,
# saves with File > Save and quits with File > Exit, then reads the saved
# file back with `tavorline info`.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

if ! command -v xdotool >/dev/null; then
  echo "xdotool is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

"$editor" export --demo "$work/doc.lx.png" >/dev/null
before=$("$editor" info "$work/doc.lx.png")

cat >"$work/drive.sh" <<'DRIVE'
set -euo pipefail
editor="$1" file="$2" flow_dir="$(dirname "$2")"
source "$3/lib/flow.sh"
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
DRIVE

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 90 bash "$work/drive.sh" "$editor" "$work/doc.lx.png" "$here"; then
  echo "FAIL: the menu flow did not finish" >&2
  cat "$work/editor.log" >&2 || true
  exit 1
fi

after=$("$editor" info "$work/doc.lx.png")
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$2"; }
failures=0
[[ $(field layers "$after") -eq $(($(field layers "$before") + 1)) ]] || { echo "FAIL: no layer added: $after" >&2; failures=1; }
[[ $(field objects "$after") -eq $(($(field objects "$before") + 1)) ]] || { echo "FAIL: no picture frame saved: $after" >&2; failures=1; }
[[ $failures -eq 0 ]] || exit 1
echo "menu flow checks passed"
