#!/usr/bin/env bash
# The workspace's lock is taken whatever stands at its name, at 1360 × 860
# and 960 × 640 at once: a folder at workspace.lock (a file inside) before
# the first start is moved aside whole to workspace.refused.lock ("refused":
# the status, with FLOW_TRACE) and a lock file made in its place; that lock
# holds: a second window on the same settings folder says another window is
# using the workspace ("elsewhere", with FLOW_TRACE) and does not restore
# the first one's unsaved document; after both are killed, a start brings
# that document back whole. Then, with the lock file removed while the first
# window sits idle after its auto-save, a second window is still the second
# one: it says so ("removed-elsewhere", with FLOW_TRACE), shows none of the
# first one's rectangles and leaves workspace.json byte for byte.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/one.lx.png" >/dev/null

flow_part window <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
cd "$flow_dir"
file="$(pwd -P)/plain.lx.png"
cp "$work/one.lx.png" plain.lx.png
settings="$APPDATA/Tavorline"
mkdir -p "$settings/workspace.lock"
echo "left by hand" >"$settings/workspace.lock/note.txt"

# With FLOW_TRACE, a PNG of the settled window, to look at the status line.
keep() { [[ -z ${FLOW_TRACE:-} ]] || { flow_capture_steady "$1" && flow_keep_capture "$1-$size"; }; }

flow_start_editor first.log "$editor" --size "$size" plain.lx.png
first=$pid
keep refused
flow_paste_copy
flow_wait "the first window's auto-save" flow_workspace_holds "$file" dirty 2 || fail "$size: no auto-save"
[[ -d $settings/workspace.refused.lock && $(cat "$settings/workspace.refused.lock/note.txt" 2>/dev/null) == "left by hand" ]] ||
  fail "$size: the folder at workspace.lock is not kept whole as workspace.refused.lock: $(ls -AF "$settings" | tr "\n" " ")"
[[ -f $settings/workspace.lock && ! -L $settings/workspace.lock ]] ||
  fail "$size: no lock file at workspace.lock: $(ls -AF "$settings" | tr "\n" " ")"

flow_start_editor second.log "$editor" --size "$size"
flow_capture_steady elsewhere
flow_keep_capture "elsewhere-$size"
# The canvas, between the tools and the panels, above the status bars.
orange=$(flow_near_count "$(flow_capture_path elsewhere)" 90 100 $((width - 370)) $((height - 300)) "232 163 61" 8)
((orange == 0)) || fail "$size: the second window shows $orange px of the first one's rectangles"
kill -9 "$pid"
flow_stop_editor
kill -9 "$first"
wait "$first" 2>/dev/null || true

flow_start_editor restarted.log "$editor" --size "$size"
flow_move 400 300
flow_save "$file" "$size: Ctrl+S on the first window's document"
flow_stop_editor
flow_expect_info "$file" objects 2 "$size: the first window's document, brought back"
PART

flow_part removed <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
mkdir -p "$flow_dir/removed"
cd "$flow_dir/removed"
file="$(pwd -P)/plain.lx.png"
cp "$work/one.lx.png" plain.lx.png
export APPDATA="$flow_dir/removed/appdata"
settings="$APPDATA/Tavorline"

flow_start_editor first.log "$editor" --size "$size" plain.lx.png
first=$pid
flow_paste_copy
flow_wait "the first window's auto-save" flow_workspace_holds "$file" dirty 2 || fail "$size: no auto-save"
flow_idle
rm "$settings/workspace.lock"
cp "$settings/workspace.json" kept.json

flow_start_editor second.log "$editor" --size "$size"
flow_capture_steady removed-elsewhere
flow_keep_capture "removed-elsewhere-$size"
orange=$(flow_near_count "$(flow_capture_path removed-elsewhere)" 90 100 $((width - 370)) $((height - 300)) \
  "232 163 61" 8)
((orange == 0)) || fail "$size: with the lock file removed, the second window shows the first one's document"
# Well past the auto-save's pace: the second window has written nothing.
flow_move 400 300
sleep 3
cmp -s "$settings/workspace.json" kept.json ||
  fail "$size: with the lock file removed, the second window wrote workspace.json"
kill -9 "$pid"
flow_stop_editor
kill -9 "$first"
wait "$first" 2>/dev/null || true
PART
flow_run_sizes 50 window
flow_run_sizes 50 removed
flow_end "workspace lock flow"
