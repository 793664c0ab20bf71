#!/usr/bin/env bash
# Drives the real editor under a virtual display with the keyboard alone: a
# layered file with three shapes is opened, Ctrl+A selects them, Ctrl+D
# duplicates them and Ctrl+S saves the file, which then holds six objects.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

# The fixture: three shapes on one layer, made with the editor's own converter.
cat >"$work/shapes.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="20" width="80" height="60" fill="#e8a33d"/>
  <circle cx="200" cy="120" r="40" fill="#3898ff"/>
  <ellipse cx="320" cy="220" rx="50" ry="30" fill="#44aa66"/>
</svg>
SVG
"$editor" convert "$work/shapes.svg" "$work/shapes.lx.png" >/dev/null
before=$("$editor" info "$work/shapes.lx.png")
[[ "$before" == *'"objects":3'* ]] || { echo "FAIL: the fixture is not three objects: $before" >&2; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"

flow_start_editor "$work/editor.log" "$editor" --new "$work/shapes.lx.png"
stamp=$(flow_stamp "$work/shapes.lx.png")
for keys in ctrl+a ctrl+d ctrl+s; do flow_key "$keys"; done
flow_wait_file_change "$work/shapes.lx.png" "$stamp" "Ctrl+S to save the file"
flow_stop_editor
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if ! flow_display 90 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "FAIL: the keyboard run did not finish" >&2
  exit 1
fi
after=$("$editor" info "$work/shapes.lx.png")
if [[ "$after" != *'"objects":6'* ]]; then
  echo "FAIL: after Ctrl+A, Ctrl+D, Ctrl+S the file should hold six objects: $after" >&2
  exit 1
fi
echo "keyboard duplicate flow checks passed"
