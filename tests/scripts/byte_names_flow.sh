#!/usr/bin/env bash
# File names are bytes in the window too: a picture under a Latin-1 name is
# converted to a layered file under such a name, the editor starts with it,
# a paste and Ctrl+S write it back to the same bytes (and no other name),
# and the workspace auto-save holds the document with its name escaped and
# its path by its bytes. The next start (at 960 × 640) brings the document
# back from the workspace, and a paste and Ctrl+S write that same file again.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

mkdir "$work/files"
picture="$work/files/"$'caf\xe9.png'
layered="$work/files/"$'caf\xe9.lx.png'
python3 "$here/lib/png.py" solid "$picture" 6 4 200 40 40 255
"$editor" convert "$picture" "$layered" >/dev/null

flow_part window <<'PART'
layered="$1"
snapshot="$APPDATA/Tavorline/workspace.json"

flow_start_editor "$work/editor.log" "$editor" --size 1360x860 "$layered"
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v
# An auto-save of the document as it was opened, before the paste, would
# hold it clean as well: only one written after the save counts.
before_save=$(flow_stamp "$snapshot")
flow_save "$layered" "Ctrl+S to write the file under its own bytes"
# The auto-save after the save holds the document as saved.
saved_document() {
  [[ "$(flow_stamp "$snapshot")" != "$before_save" ]] || return 1
  python3 - "$snapshot" "$layered" <<'PY' 2>/dev/null
import json, os, sys
s = json.load(open(sys.argv[1]))
d = [i for i, d in enumerate(s["documents"]) if d["name"] == "caf\\xe9.lx.png" and not d["dirty"]]
ok = len(d) == 1 and s["documents"][d[0]]["file_path"] is None
path = s.get("document_file_bytes", [])[d[0]] if ok and d[0] < len(s.get("document_file_bytes", [])) else None
sys.exit(0 if path is not None and bytes(path) == os.fsencode(sys.argv[2]) else 1)
PY
}
flow_wait "the workspace auto-save with the saved document" saved_document
flow_keep_capture byte-name
flow_stop_editor

# The restored document is still tied to its file.
flow_start_editor "$work/restored.log" "$editor" --size 960x640
flow_move 450 350
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v
flow_save "$layered" "Ctrl+S on the restored document to write its own file"
flow_keep_capture restored-byte-name
flow_stop_editor
PART
flow_run 120 window "$layered" || { fail "the run with a Latin-1 name did not finish"; flow_end "byte names flow"; }
names=$(cd "$work/files" && printf '%s\n' * | od -An -c | tr -s ' \n' ' ')
[[ "$(ls "$work/files" | wc -l)" == 2 ]] || fail "only the two files should be there:$names"
flow_expect_info "$layered" objects 4 "the bitmap and the copies pasted in both runs"
flow_end "byte names flow"
