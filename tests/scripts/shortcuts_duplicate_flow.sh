#!/usr/bin/env bash
# Drives the real editor under a virtual display with the keyboard alone: a
# layered file with three shapes is opened, Ctrl+A selects them, Ctrl+D
# duplicates them and Ctrl+S saves the file, which then holds six objects.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# The fixture: three shapes on one layer, made with the editor's own converter.
flow_svg "$work/shapes.lx.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="20" width="80" height="60" fill="#e8a33d"/>
  <circle cx="200" cy="120" r="40" fill="#3898ff"/>
  <ellipse cx="320" cy="220" rx="50" ry="30" fill="#44aa66"/>
</svg>
SVG
(($(flow_info "$work/shapes.lx.png" objects) == 3)) || { fail "the fixture is not three objects"; exit 1; }

flow_part window <<'PART'
flow_start_editor "$work/editor.log" "$editor" --new "$work/shapes.lx.png"
flow_key ctrl+a
flow_key ctrl+d
flow_save "$work/shapes.lx.png" "Ctrl+S to save the file"
flow_stop_editor
PART
flow_run 90 window || { fail "the keyboard run did not finish"; flow_end "keyboard duplicate flow"; }
flow_expect_info "$work/shapes.lx.png" objects 6 "after Ctrl+A, Ctrl+D, Ctrl+S"
flow_end "keyboard duplicate flow"
