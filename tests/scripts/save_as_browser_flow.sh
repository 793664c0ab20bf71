#!/usr/bin/env bash
# Drives Save As through the real editor's file browser under a virtual
# display and reads the results back from the files: the Save browser that a
# closing untitled tab opened writes that document even after a click on
# another tab; a name typed without an extension is written as typed, as
# the layered document (a PNG); a name that exists asks first, Cancel leaves the file untouched and
# keeps the browser open, Replace then writes it.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle at (20, 20) on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/f0.lx.png" >/dev/null
printf 'kept as it was' >"$work/keep.png"

flow_part window <<'PART'
cd "$work"
# At 1360 × 860: tabs of 210 px from x = 80 in the row at y = 66; the Save
# browser spans (291, 181)–(1069, 680) with its file name field at y = 614
# and Save at (339, 652); the Replace question's buttons sit at y = 470.
save_button() { flow_click 339 652; }
type_file_name() {
  flow_click 700 614
  flow_key ctrl+a
  flow_type "$1"
}

flow_start_editor "$work/editor.log" "$editor" --size 1360x860 --new f0.lx.png
f0_stamp=$(flow_stamp "$work/f0.lx.png")
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+c
flow_click 513 66   # "+": a new untitled document, made dirty by a paste
flow_move 600 400
flow_key ctrl+v
flow_key ctrl+w     # Save changes? for the untitled document
flow_click 495 441  # Save: the browser opens for it
flow_click 392 66   # the f0 tab, while the browser is open
save_button
flow_wait_file "$work/Untitled-3.lx.png"

# Save As "noext" for f0, now active.
flow_key ctrl+shift+s
type_file_name noext
flow_key Return
flow_wait_file "$work/noext"

# Save As onto keep.png: the question, Cancel, then Replace.
keep_stamp=$(flow_stamp "$work/keep.png")
flow_key ctrl+shift+s
type_file_name keep.png
save_button
flow_click 881 470  # Cancel
[[ "$(flow_stamp "$work/keep.png")" == "$keep_stamp" ]] || { fail "keep.png was written without Replace"; exit 1; }
save_button         # the browser is still open: the question again
flow_click 480 470  # Replace
flow_wait_file_change "$work/keep.png" "$keep_stamp" "Replace to write keep.png"
[[ "$(flow_stamp "$work/f0.lx.png")" == "$f0_stamp" ]] || { fail "f0.lx.png was written"; exit 1; }
flow_stop_editor
PART
flow_run 120 window || { fail "the Save As run did not finish"; flow_end "Save As browser flow"; }
info=$("$editor" info "$work/Untitled-3.lx.png")
[[ "$info" == *'"width":1920'* && "$info" == *'"objects":1'* ]] ||
  fail "the browser should have written the untitled document it was opened for, not f0: $info"
png_data() { [[ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]]; }
png_data "$work/noext" || fail "\"noext\" should hold PNG data"
png_data "$work/keep.png" || fail "keep.png should have been replaced by PNG data after Replace"
flow_end "Save As browser flow"
