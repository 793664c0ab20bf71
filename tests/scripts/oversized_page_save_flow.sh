#!/usr/bin/env bash
# A document whose second page is past the pixel limit, kept by the
# workspace with its first page current, comes back at the next start; Save
# then refuses it with the reader's reason. A note is opened, made modified
# (a paste) and auto-saved; the kept copy gets a second page of 16385 × 16385
# while the editor is away. The next start brings it back, and Ctrl+S writes
# nothing: the file keeps its bytes and still reads, the document stays
# modified in the workspace, and Ctrl+Q asks about it instead of quitting.
# At 1360 × 860 and 960 × 640 at once.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/note-source.lx.png" >/dev/null

flow_part window <<'PART'
size="$1"
snapshot="$APPDATA/Tavorline/workspace.json"
cd "$flow_dir"
cp "$work/note-source.lx.png" note.lx.png
note="$flow_dir/note.lx.png"

flow_start_editor "$flow_dir/first.log" "$editor" --size "$size" note.lx.png
flow_paste_copy
flow_wait "an auto-save holding the modified note" flow_workspace_holds "$note" dirty 2 ||
  fail "$size: no auto-save of the note"
flow_stop_editor

# The kept note gets a second page past the limit; the first stays current.
python3 - "$snapshot" "$note" <<'PY'
import copy, json, sys
s = json.load(open(sys.argv[1]))
doc = next(d for d in s["documents"] if d.get("file_path") == sys.argv[2])
page = copy.deepcopy(doc["pages"][0])
page["name"], page["width"], page["height"] = "Page 2", 16385, 16385
doc["pages"].append(page)
doc["current_page"] = 0
json.dump(s, open(sys.argv[1], "w"))
PY
before=$(sha256sum <note.lx.png)

flow_start_editor "$flow_dir/second.log" "$editor" --size "$size"
flow_capture_steady restored
flow_move 400 300
flow_key ctrl+s
flow_capture_steady refused
flow_keep_capture "refused-$size"
[[ "$(sha256sum <note.lx.png)" == "$before" ]] || fail "$size: Ctrl+S wrote over the note"
"$editor" info note.lx.png | grep -q '"pages":1' || fail "$size: the note no longer reads as it was"
# The next auto-save keeps it modified, with both pages.
two_pages() {
  python3 - "$snapshot" "$note" <<'PY' 2>/dev/null
import json, sys
s = json.load(open(sys.argv[1]))
sys.exit(0 if any(d.get("file_path") == sys.argv[2] and d["dirty"] and len(d["pages"]) == 2 and
                  d["pages"][1]["width"] == 16385 for d in s["documents"]) else 1)
PY
}
flow_wait "an auto-save keeping the note modified with its two pages" two_pages ||
  fail "$size: the note is not kept modified"
flow_key ctrl+q
flow_capture_steady asked
flow_alive "$pid" || fail "$size: Ctrl+Q quit without asking about the modified note"
flow_keep_capture "asked-$size"
flow_stop_editor
[[ "$(sha256sum <note.lx.png)" == "$before" ]] || fail "$size: the note was written over"
PART
flow_run_sizes 100 window

flow_end "oversized page save flow"
