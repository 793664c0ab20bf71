#!/usr/bin/env bash
# A document opened by a relative name ("tavorline plain.lx.png") is kept in
# the workspace by its absolute path: the editor is started in one folder
# with the file, a paste makes it modified, and once an auto-save holds it
# the editor is killed. Started again in another folder, where a file of the
# same name lies (at 960 × 640), Ctrl+S writes the document's own file, and
# the namesake there stays byte for byte what it was. Once for a UTF-8 name
# and once for a Latin-1 one, each with a settings folder of its own.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

mkdir "$work/first" "$work/second"
# One orange rectangle on the document's page; another page size for the namesake.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/first/source.lx.png" >/dev/null
"$editor" export --demo "$work/second/namesake.lx.png" >/dev/null

flow_part window <<'PART'
name="$1"
snapshot="$APPDATA/Tavorline/workspace.json"
own="$work/first/$name"
other="$work/second/$name"

cd "$work/first"
flow_start_editor "$flow_dir/editor-$RANDOM.log" "$editor" --size 1360x860 "$name"
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v
# An auto-save holding the pasted copy, tied to the file by its whole path.
kept_absolute() {
  python3 - "$snapshot" "$own" <<'PY' 2>/dev/null
import json, os, sys
s = json.load(open(sys.argv[1]))
bytes_of = s.get("document_file_bytes", [])
def path(i, d):
    if d.get("file_path") is not None:
        return os.fsencode(d["file_path"])
    return bytes(bytes_of[i]) if i < len(bytes_of) and bytes_of[i] is not None else None
ok = any(d["dirty"] and path(i, d) == os.fsencode(sys.argv[2]) for i, d in enumerate(s["documents"]))
sys.exit(0 if ok else 1)
PY
}
flow_wait "an auto-save keeping $name by its absolute path" kept_absolute || fail "$name: not kept by its absolute path"
flow_stop_editor

cd "$work/second"
flow_start_editor "$flow_dir/restored-$RANDOM.log" "$editor" --size 960x640
flow_move 450 350
flow_save "$own" "Ctrl+S on the restored document to write its own file"
flow_keep_capture "restored-saved"
flow_stop_editor
PART

run=0
for name in plain.lx.png $'caf\xe9.lx.png'; do
  run=$((run + 1))
  cp "$work/first/source.lx.png" "$work/first/$name"
  cp "$work/second/namesake.lx.png" "$work/second/$name"
  mkdir -p "$work/appdata-$run"
  APPDATA="$work/appdata-$run" flow_run 90 window "$name" || fail "the run with $(printf %q "$name") did not pass"
  cmp -s "$work/second/$name" "$work/second/namesake.lx.png" ||
    fail "$(printf %q "$name"): the namesake in the second folder was written over"
  flow_expect_info "$work/first/$name" objects 2 "$(printf %q "$name"): its own file after the restored save"
done
flow_end "relative name restore flow"
