#!/usr/bin/env bash
# A JPEG cut short opens only in part; after a restart that brings it back
# from the workspace it is still never written over: Export onto it (the
# name the Export browser proposes, and Enter) is refused before any
# Replace question, and Ctrl+S asks for a layered name, which Enter takes
# ("cut.lx.png"), leaving the JPEG byte for byte what it was. Both starts
# at 1360 × 860.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

mkdir "$work/files"
# A noisy picture, so that half of its JPEG still holds the top rows.
python3 - "$here/lib" "$work/noise.png" <<'PY'
import random, sys
sys.path.insert(0, sys.argv[1])
from png import write_png
random.seed(7)
width, height = 64, 256
rows = b"".join(b"\x00" + bytes(random.randrange(256) for _ in range(width * 3)) for _ in range(height))
write_png(sys.argv[2], width, height, rows, 3)
PY
"$editor" convert "$work/noise.png" "$work/whole.jpg" >/dev/null
head -c $(($(stat -c %s "$work/whole.jpg") / 2)) "$work/whole.jpg" >"$work/files/cut.jpg"
cp "$work/files/cut.jpg" "$work/cut-before.jpg"

flow_part window <<'PART'
snapshot="$APPDATA/Tavorline/workspace.json"
cut="$work/files/cut.jpg"

cd "$work/files"
flow_start_editor "$work/editor.log" "$editor" --size 1360x860 cut.jpg
# An auto-save holding the JPEG's tab with its mark.
kept_marked() {
  python3 - "$snapshot" "$cut" <<'PY' 2>/dev/null
import json, sys
s = json.load(open(sys.argv[1]))
marked = [i for i, d in enumerate(s["documents"]) if d.get("file_path") == sys.argv[2]]
sys.exit(0 if marked and marked[0] in s.get("partly_read_documents", []) else 1)
PY
}
flow_wait "an auto-save marking cut.jpg as read in part" kept_marked || fail "the workspace does not mark cut.jpg"
flow_stop_editor

flow_start_editor "$work/restored.log" "$editor" --size 1360x860
flow_move 600 400
stamp=$(flow_stamp "$cut")
flow_key ctrl+shift+r   # Export proposes the document's own file
flow_key Return
flow_keep_capture export-refused
flow_click 480 477      # where Replace would be, had it asked
flow_wait "the window to settle" flow_idle
[[ "$(flow_stamp "$cut")" == "$stamp" ]] || fail "Export wrote over the JPEG read in part"
flow_key Escape

flow_key ctrl+s
flow_keep_capture save-asks
flow_key Return
flow_wait_file "$work/files/cut.lx.png" "Ctrl+S and Enter to write cut.lx.png" ||
  fail "Save did not ask for a layered name"
flow_keep_capture saved-layered
flow_stop_editor
PART
flow_run 90 window || fail "the window flow did not pass"
cmp -s "$work/files/cut.jpg" "$work/cut-before.jpg" || fail "cut.jpg was written over"
flow_expect_info "$work/files/cut.lx.png" objects 1 "the layered copy of the JPEG"
flow_end "partly read restore flow"
