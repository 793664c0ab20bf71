#!/usr/bin/env bash
# File names are bytes in the window too: a picture under a Latin-1 name is
# converted to a layered file under such a name, the editor starts with it,
# a paste and Ctrl+S write it back to the same bytes (and no other name),
# and the workspace auto-save holds the document with its name escaped.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

mkdir "$work/files"
picture="$work/files/"$'caf\xe9.png'
layered="$work/files/"$'caf\xe9.lx.png'
python3 "$here/lib/png.py" solid "$picture" 6 4 200 40 40 255
"$editor" convert "$picture" "$layered" >/dev/null

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2" layered="$4"
source "$3/lib/flow.sh"
snapshot="$APPDATA/Tavorline/workspace.json"
shot() { [[ -z "${FLOW_TRACE:-}" ]] || { flow_capture "$1" && flow_xwd png "$flow_dir/$1.xwd" "$FLOW_TRACE/$1.png"; }; }

flow_start_editor "$work/editor.log" "$editor" --size 1360x860 "$layered"
stamp=$(flow_stamp "$layered")
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v
flow_key ctrl+s
flow_wait_file_change "$layered" "$stamp" "Ctrl+S to write the file under its own bytes"
# The auto-save after the save holds the document as saved.
saved_document() {
  python3 - "$snapshot" <<'PY' 2>/dev/null
import json, sys
d = [d for d in json.load(open(sys.argv[1]))["documents"] if d["name"] == "caf\\xe9.lx.png"]
sys.exit(0 if len(d) == 1 and d[0]["file_path"] is None and not d[0]["dirty"] else 1)
PY
}
flow_wait "the workspace auto-save with the saved document" saved_document
shot byte-name
flow_stop_editor
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 120 bash "$work/inner.sh" "$editor" "$work" "$here" "$layered"; then
  echo "FAIL: the run with a Latin-1 name did not finish" >&2
  exit 1
fi
names=$(cd "$work/files" && printf '%s\n' * | od -An -c | tr -s ' \n' ' ')
[[ "$(ls "$work/files" | wc -l)" == 2 ]] || fail "only the two files should be there:$names"
objects=$("$editor" info "$layered" | python3 -c 'import json, sys; print(json.load(sys.stdin)["objects"])')
[[ "$objects" == 2 ]] || fail "the saved file should hold the bitmap and its pasted copy, not $objects objects"
((failures == 0)) || exit 1
echo "Byte names flow checks passed"
