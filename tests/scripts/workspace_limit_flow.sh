#!/usr/bin/env bash
# One document past the workspace's size limit does not cost the others
# their crash copy. A small note is opened and made modified (a paste), and
# an auto-save keeps it; the next start opens a 1200 × 1000 photo beside the
# restored note, and the auto-saves after it keep the note and name the
# photo as left out (the status says so: captured as "left-out" with
# FLOW_TRACE). The editor is killed each time. The start after that brings
# the note back, modified, and names the photo it could not restore
# ("not-restored"); Ctrl+S writes the note with the pasted copy. At
# 1360 × 860 and 960 × 640 at once.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/note-source.lx.png" >/dev/null
python3 "$here/lib/png.py" solid "$work/photo.png" 1200 1000 40 90 160 255

flow_part window <<'PART'
size="$1"
snapshot="$APPDATA/Tavorline/workspace.json"
cd "$flow_dir"
cp "$work/note-source.lx.png" note.lx.png
cp "$work/photo.png" photo.png
note="$flow_dir/note.lx.png"

# What the snapshot holds: "ok" when the check named by $2 passes.
snapshot_has() {
  python3 - "$snapshot" "$note" "$1" <<'PY' 2>/dev/null
import json, sys
s = json.load(open(sys.argv[1]))
notes = [d for d in s["documents"] if d.get("file_path") == sys.argv[2] and d["dirty"]]
left = [e.get("file") for e in s.get("left_out_documents", [])]
if sys.argv[3] == "note":
    ok = len(notes) == 1
else:
    ok = len(notes) == 1 and left == [sys.argv[2].rsplit("/", 1)[0] + "/photo.png"] and \
        all(d.get("file_path") != left[0] for d in s["documents"])
sys.exit(0 if ok else 1)
PY
}

flow_start_editor "$flow_dir/first.log" "$editor" --size "$size" note.lx.png
flow_move 400 300
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v
flow_wait "an auto-save holding the modified note" snapshot_has note || fail "$size: no auto-save of the note"
flow_stop_editor

flow_start_editor "$flow_dir/second.log" "$editor" --size "$size" photo.png
flow_wait "an auto-save keeping the note and leaving the photo out" snapshot_has left-out ||
  fail "$size: the workspace does not keep the note beside the photo"
flow_capture_steady left-out
flow_keep_capture "left-out-$size"
flow_stop_editor

flow_start_editor "$flow_dir/third.log" "$editor" --size "$size"
flow_capture_steady not-restored
flow_keep_capture "not-restored-$size"
flow_move 400 300
flow_save "$note" "$size: Ctrl+S on the restored note"
flow_stop_editor
PART
flow_run_sizes 100 window
for size in "${flow_sizes[@]}"; do
  flow_expect_info "$work/$size/note.lx.png" objects 2 "$size: the restored note, saved"
done
flow_end "workspace limit flow"
