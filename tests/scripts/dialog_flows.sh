#!/usr/bin/env bash
# Drives the file browser and the unsaved-work prompts in the real editor
# under a virtual display, as a person would, and reads the files back:
# Save As by a typed path, an export to ".webp", the Save Changes? prompt's
# Save, and the Unsaved Changes prompt's Cancel, Save All & Quit (through
# the browser for the untitled document) and Discard & Quit.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
mkdir -p "$work/files"

flow_part window <<'PART'
files="$work/files"
cd "$files"

# Places in the default 1360 × 860 window: the browser's file-name field in
# Save mode and in the taller Export mode, and the prompts' buttons.
save_name_field="700 614"
export_name_field="700 592"
close_tab_save="496 441"
quit_save_all="508 452"
quit_discard="610 452"
quit_cancel="871 452"

# Replaces the text of the field at the place with the typed text and presses Enter.
type_into() {
  flow_click $1
  flow_key ctrl+a
  flow_type "$2"
  flow_key Return
}
objects_in() { "$editor" info "$1" | sed -n 's/.*"objects":\([0-9]*\).*/\1/p'; }

start_editor() {
  flow_start_editor "$work/editor.log" "$editor" --demo --new || exit 1
  flow_move 640 420
}
stop_editor() {
  flow_wait_exit "$pid" "$1" || { fail "$1"; flow_stop_editor; }
  flow_stop_editor
}
# Selects everything and duplicates it: the document now has unsaved edits.
make_an_edit() { flow_key ctrl+a; flow_key ctrl+d; }

# ---- Save As, export, Save Changes? ----
start_editor
flow_key ctrl+shift+s
type_into "$save_name_field" "$files/typed.lx.png"
flow_wait_file "$files/typed.lx.png" || fail "Save As by a typed path wrote nothing"
saved_objects=$(objects_in "$files/typed.lx.png" || echo 0)
(( saved_objects > 0 )) || fail "the saved document holds no objects"

flow_key ctrl+shift+r
type_into "$export_name_field" "logo.webp"
flow_wait_file "$files/logo.webp" || fail "the export to .webp wrote nothing"
[[ "$(head -c 12 "$files/logo.webp" | tail -c 4)" == "WEBP" ]] || fail "logo.webp is not a WebP file"

make_an_edit
stamp=$(flow_stamp "$files/typed.lx.png")
flow_key ctrl+w
flow_click $close_tab_save
flow_wait_file_change "$files/typed.lx.png" "$stamp" || fail "Save in Save Changes? wrote nothing"
edited_objects=$(objects_in "$files/typed.lx.png" || echo 0)
(( edited_objects > saved_objects )) || fail "Save in Save Changes? did not save the edit ($edited_objects objects)"
flow_key ctrl+q
stop_editor "nothing unsaved, yet Ctrl+Q did not quit"

# ---- Unsaved Changes: Cancel, then Save All & Quit with an untitled document ----
start_editor
make_an_edit
flow_key ctrl+q
flow_click $quit_cancel
flow_alive "$pid" || fail "Cancel in Unsaved Changes quit"
flow_key ctrl+q
flow_click $quit_save_all
type_into "$save_name_field" "quit-saved.lx.png"
stop_editor "Save All & Quit did not quit after the save"
flow_wait_file "$files/quit-saved.lx.png" || fail "Save All & Quit saved nothing"
quit_objects=$(objects_in "$files/quit-saved.lx.png" || echo 0)
(( quit_objects == edited_objects )) ||
  fail "the document saved on quitting holds $quit_objects objects, not the $edited_objects of the edited demo"

# ---- Discard & Quit ----
start_editor
make_an_edit
flow_key ctrl+q
flow_click $quit_discard
stop_editor "Discard & Quit did not quit"
leftovers=$(find "$files" -newer "$files/quit-saved.lx.png" -type f)
[[ -z "$leftovers" ]] || fail "Discard & Quit wrote files: $leftovers"
PART
flow_run 100 window || fail "the window flow did not pass"
flow_end "dialog flow"
