#!/usr/bin/env bash
# What comes back after a crash is what the user last had, at 1360 × 860 and
# 960 × 640 at once, each step with a settings folder of its own:
# - save: a paste, an auto-save, another paste and Ctrl+S at once, then
#   `kill -9` 1.5 s later: the next start shows the document clean (Ctrl+Q
#   quits without asking) with the three objects saved;
# - save-as: a paste, Save As "mywork.lx.png", `kill -9`: the next start's
#   Ctrl+S writes mywork.lx.png, and template.lx.png stays as it was;
# - discard: a paste, an auto-save, Ctrl+Q and Discard & Quit: the next
#   start has nothing unsaved (Ctrl+Q quits at once), the file as it was;
# - new: a paste, an auto-save, `kill -9`, then a start with --new, which
#   shows no unsaved document ("kept": its status, with FLOW_TRACE) and is
#   killed too; the start after it brings the pasted copy back, and Ctrl+S
#   writes it;
# - two windows: a second window on the same settings folder ("elsewhere",
#   with FLOW_TRACE) neither restores the first one's document nor writes
#   the workspace, though it has unsaved edits of its own; after both are
#   killed, a start brings the first one's document back whole.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/one.lx.png" >/dev/null

flow_part window <<'PART'
size="$1"
# The Save As browser's name field and the Unsaved Changes prompt's Discard
# & Quit lie 200 px left and 110 px up at the smaller size.
if [[ $size == 1360x860 ]]; then dx=0 dy=0; else dx=-200 dy=-110; fi
at() { echo $(($1 + dx)) $(($2 + dy)); }

# Nothing in the workspace has unsaved changes.
workspace_clean() {
  python3 - "$APPDATA/Tavorline/workspace.json" <<'PY' 2>/dev/null
import json, sys
sys.exit(0 if not any(d["dirty"] for d in json.load(open(sys.argv[1]))["documents"]) else 1)
PY
}
step() {
  mkdir -p "$flow_dir/$1/appdata"
  cd "$flow_dir/$1"
  dir=$(pwd -P)
  export APPDATA="$flow_dir/$1/appdata"
  cp "$work/one.lx.png" plain.lx.png
}
crash() { kill -9 "$pid"; flow_stop_editor; }

step save
flow_start_editor editor.log "$editor" --size "$size" plain.lx.png
flow_paste_copy
flow_wait "an auto-save of the paste" flow_workspace_holds "$dir/plain.lx.png" dirty 2 || fail "$size: no auto-save"
flow_key ctrl+v
flow_save "$dir/plain.lx.png" "$size: Ctrl+S after the second paste"
sleep 1.5
crash
flow_start_editor restarted.log "$editor" --size "$size"
flow_quit
flow_expect_info plain.lx.png objects 3 "$size: the saved file"
flow_workspace_holds "$dir/plain.lx.png" clean 3 ||
  fail "$size: the restart did not bring back the saved document, clean"

step save-as
cp plain.lx.png template.lx.png
flow_start_editor editor.log "$editor" --size "$size" template.lx.png
flow_paste_copy
flow_key ctrl+shift+s
flow_click $(at 700 614)
flow_key ctrl+a
flow_type mywork.lx.png
flow_key Return
flow_wait_file "$dir/mywork.lx.png" "$size: Save As mywork.lx.png"
sleep 1.5
crash
flow_start_editor restarted.log "$editor" --size "$size"
flow_paste_copy
flow_save "$dir/mywork.lx.png" "$size: Ctrl+S after the restart to write mywork.lx.png"
flow_quit
cmp -s template.lx.png plain.lx.png || fail "$size: the template was written over"
flow_expect_info mywork.lx.png objects 4 "$size: mywork.lx.png after the restart's save"

step discard
flow_start_editor editor.log "$editor" --size "$size" plain.lx.png
flow_paste_copy
flow_wait "an auto-save of the paste" flow_workspace_holds "$dir/plain.lx.png" dirty 2 || fail "$size: no auto-save"
flow_key ctrl+q
flow_click $(at 610 452)
flow_wait_exit "$pid" "$size: Discard & Quit to end the editor" || fail "$size: Discard & Quit did not quit"
flow_stop_editor
workspace_clean || fail "$size: the workspace keeps the discarded edits"
flow_start_editor restarted.log "$editor" --size "$size"
flow_quit
cmp -s plain.lx.png "$work/one.lx.png" || fail "$size: plain.lx.png changed"

step new
flow_start_editor editor.log "$editor" --size "$size" plain.lx.png
flow_paste_copy
flow_wait "an auto-save of the paste" flow_workspace_holds "$dir/plain.lx.png" dirty 2 || fail "$size: no auto-save"
crash
flow_start_editor new.log "$editor" --size "$size" --new
flow_capture_steady kept
flow_keep_capture "kept-$size"
# The new session writes its workspace, the kept document in it.
sleep 1
flow_workspace_holds "$dir/plain.lx.png" dirty 2 || fail "$size: the --new start lost the unsaved document"
crash
flow_start_editor restarted.log "$editor" --size "$size"
flow_click 395 66  # its tab, after the --new session's own
flow_move 400 300
flow_save "$dir/plain.lx.png" "$size: Ctrl+S on the document the --new start kept"
flow_stop_editor
flow_expect_info plain.lx.png objects 2 "$size: the document brought back after --new"

step two-windows
flow_start_editor first.log "$editor" --size "$size" plain.lx.png
first=$pid
flow_paste_copy
flow_wait "the first window's auto-save" flow_workspace_holds "$dir/plain.lx.png" dirty 2 || fail "$size: no auto-save"
stamp=$(flow_stamp "$APPDATA/Tavorline/workspace.json")
flow_start_editor second.log "$editor" --size "$size"
flow_capture_steady elsewhere
flow_keep_capture "elsewhere-$size"
flow_move 400 300
flow_key ctrl+v
sleep 3
[[ "$(flow_stamp "$APPDATA/Tavorline/workspace.json")" == "$stamp" ]] || fail "$size: the second window wrote the workspace"
crash
kill -9 "$first"
flow_start_editor restarted.log "$editor" --size "$size"
flow_move 400 300
flow_save "$dir/plain.lx.png" "$size: Ctrl+S on the first window's document"
flow_stop_editor
flow_expect_info plain.lx.png objects 2 "$size: the first window's document, brought back whole"
PART
flow_run_sizes 150 window
flow_end "crash copy flow"
