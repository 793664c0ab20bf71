#!/usr/bin/env bash
# Dragging every object of a 10,000-object page (Select All) with the
# canvas's cached pictures shows what painting everything in every frame
# shows (the runs with TAVORLINE_CANVAS_CACHE=off): the canvas captures match
# once the pointer rests with the button held, and after the release.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
python3 "$here/lib/big_page.py" "$work/big.lx.png" 10000
flow_dir="$work"
source "$here/lib/flow.sh"

# The page is fitted at 47.29 % with its corner at (134, 132): the page
# point (350, 350) of the big rectangle, selected with the rest, is at (299, 298).
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2" cache="$4"
source "$3/lib/flow.sh"
export APPDATA="$work/appdata-$cache"
mkdir -p "$APPDATA"
export TAVORLINE_CANVAS_CACHE=$cache
flow_start_editor "$work/editor-$cache.log" "$editor" --new --size 1360x860 "$work/big.lx.png"
flow_key Escape
flow_move 700 690
flow_key ctrl+a
flow_capture_steady "selected-$cache"
flow_move 299 298
flow_input xdotool mousedown 1
for step in 1 2 3 4; do flow_move $((299 + 15 * step)) $((298 + 10 * step)); done
flow_capture_steady "held-$cache"
flow_input xdotool mouseup 1
flow_move 700 690
flow_capture_steady "after-$cache"
flow_stop_editor
INNER

for cache in on off; do
  flow_display 60 bash "$work/inner.sh" "$editor" "$work" "$here" "$cache" || fail "the window flow with cache $cache failed"
done

# The canvas, without the rulers' pointer marks.
region=(110 120 990 550)
if [[ $failures -eq 0 ]]; then
  moved=$(flow_xwd differ "$(flow_capture_path selected-off)" "$(flow_capture_path held-off)" "${region[@]}")
  ((moved > 100000)) || fail "the selection did not move (only $moved pixels changed)"
  for name in held after; do
    count=$(flow_xwd differ "$(flow_capture_path "$name-on")" "$(flow_capture_path "$name-off")" "${region[@]}" 0)
    ((count == 0)) || fail "$name: $count canvas pixels differ with cached pictures"
  done
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "whole-selection drag checks passed"
