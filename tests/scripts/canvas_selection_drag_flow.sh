#!/usr/bin/env bash
# Dragging every object of a 10,000-object page (Select All) with the
# canvas's cached pictures shows what painting everything in every frame
# shows (the runs with TAVORLINE_CANVAS_CACHE=off): the canvas captures match
# once the pointer rests with the button held, and after the release.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
python3 "$here/lib/big_page.py" "$work/big.lx.png" 10000

# The page is fitted at 47.29 % with its corner at (134, 132): the page
# point (350, 350) of the big rectangle, selected with the rest, is at (299, 298).
flow_part window <<'PART'
cache="$1"
flow_start_editor "$work/editor-$cache.log" "$editor" --new --size 1360x860 "$work/big.lx.png"
flow_key Escape
flow_move 700 690
flow_key ctrl+a
flow_capture_steady "selected-$cache"
flow_hold 299 298 359 338 4
flow_capture_steady "held-$cache"
flow_input xdotool mouseup 1
flow_move 700 690
flow_capture_steady "after-$cache"
flow_stop_editor
PART

flow_run_caches 60 window

# The canvas, without the rulers' pointer marks.
region=(110 120 990 550)
if [[ $failures -eq 0 ]]; then
  moved=$(flow_probe differ "$(flow_capture_path selected-off)" "$(flow_capture_path held-off)" "${region[@]}")
  ((moved > 100000)) || fail "the selection did not move (only $moved pixels changed)"
  for name in held after; do
    count=$(flow_probe differ "$(flow_capture_path "$name-on")" "$(flow_capture_path "$name-off")" "${region[@]}" 0)
    ((count == 0)) || fail "$name: $count canvas pixels differ with cached pictures"
  done
fi

flow_end "whole-selection drag"
