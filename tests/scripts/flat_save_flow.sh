#!/usr/bin/env bash
# Drives a flat save through the real editor under a virtual display: Save
# As "poster.png" writes the picture but leaves the tab modified, so Ctrl+W
# still asks; the question offers the layered file, whose browser proposes
# "poster.lx.png", and that save keeps both objects, after which the tab
# closes. The files are read back with the command line.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

# One 80 × 60 orange rectangle at (20, 20) on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/f0.lx.png" >/dev/null

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"
cd "$work"
# At 1360 × 860: the Save browser's file name field at y = 614 and Save at
# (339, 652); the Save changes? question about a flat file has its first
# button at (495, 453), below the two lines of its question.
shot() { [[ -z "${FLOW_TRACE:-}" ]] || { flow_capture "$1" && flow_xwd png "$flow_dir/$1.xwd" "$FLOW_TRACE/$1.png"; }; }

flow_start_editor "$work/editor.log" "$editor" --size 1360x860 --new f0.lx.png
# A second object: the document now differs from every file.
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v

flow_key ctrl+shift+s
flow_click 700 614
flow_key ctrl+a
flow_type poster.png
flow_key Return
flow_wait_file "$work/poster.png"
shot saved-flat

# Still modified: closing asks, and its first button saves the layered file.
flow_key ctrl+w
shot close-question
flow_click 495 453
shot layered-browser
flow_click 339 652
flow_wait_file "$work/poster.lx.png"
shot closed
flow_stop_editor
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 120 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "FAIL: the flat save run did not finish" >&2
  exit 1
fi
objects() { "$editor" info "$1" | python3 -c 'import json, sys; print(json.load(sys.stdin)["objects"])'; }
[[ "$(objects "$work/poster.png")" == 1 ]] || fail "poster.png should hold one flattened picture"
[[ "$(objects "$work/poster.lx.png")" == 2 ]] ||
  fail "the question's save should write the whole document as poster.lx.png: $("$editor" info "$work/poster.lx.png")"
((failures == 0)) || exit 1
echo "Flat save flow checks passed"
