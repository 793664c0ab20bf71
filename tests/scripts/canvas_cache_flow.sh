#!/usr/bin/env bash
# The canvas's cached pictures show what painting everything in every frame
# shows. The same runs with TAVORLINE_CANVAS_CACHE=off are the reference:
# 1. screenshots of the demo and of a 10,000-object page match byte for byte;
# 2. in the real window on the 10,000-object page: at rest, while an object
#    from the middle of the stack is held mid-drag (the objects over it
#    painted where they reach it), after the release, in 4-Up and on the
#    infinite canvas, the canvas captures match.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
python3 "$here/lib/big_page.py" "$work/big.lx.png" 10000

# 1. Screenshots, each run with a settings folder of its own.
shot() {
  local name=$1 cache=$2
  shift 2
  export APPDATA="$work/appdata-$name-$cache"
  mkdir -p "$APPDATA"
  TAVORLINE_CANVAS_CACHE=$cache flow_display 60 "$editor" "$@" --size 1360x860 --screenshot "$work/$name-$cache.bmp" >/dev/null 2>&1 &&
    [[ -s "$work/$name-$cache.bmp" ]]
}
for name in demo big; do
  document=--demo
  [[ $name == big ]] && document="$work/big.lx.png"
  if shot "$name" on "$document" && shot "$name" off "$document"; then
    cmp -s "$work/$name-on.bmp" "$work/$name-off.bmp" || fail "the $name screenshot with cached pictures differs from the one without"
  else
    fail "the $name screenshot runs failed"
  fi
done

# 2. The real window. The page is fitted at 47.29 % with its corner at
# (134, 132): the page point (350, 350) of the held rectangle is at (299, 298).
flow_part window <<'PART'
cache="$1"
flow_start_editor "$work/editor-$cache.log" "$editor" --new --size 1360x860 "$work/big.lx.png"
flow_key Escape
# Each step waits for the frames its input brings (an idle editor draws no more).
capture() { flow_capture_steady "$1"; }
flow_move 700 690
capture "rest-$cache"
flow_hold 299 298 359 338 4
capture "held-$cache"
flow_input xdotool mouseup 1
flow_move 700 690
capture "after-$cache"
flow_click 298 90
flow_move 700 690
capture "fourup-$cache"
flow_click 119 90
flow_click 352 683
flow_move 700 690
capture "infinite-$cache"
flow_stop_editor
PART

# The canvas, without the rulers' pointer marks.
region=(110 120 990 550)
flow_run_caches 90 window
compare() {
  local name=$1 levels=$2 most=$3 a b count
  a=$(flow_capture_path "$name-on") b=$(flow_capture_path "$name-off")
  if [[ ! -s $a || ! -s $b ]]; then
    fail "no $name captures to compare"
    return
  fi
  count=$(flow_probe differ "$a" "$b" "${region[@]}" "$levels")
  ((count <= most)) || fail "$name: $count canvas pixels differ by more than $levels level(s) with cached pictures"
}
if [[ $failures -eq 0 ]]; then
  held=$(flow_probe differ "$(flow_capture_path rest-off)" "$(flow_capture_path held-off)" "${region[@]}")
  ((held > 1000)) || fail "the held rectangle did not move (only $held pixels changed)"
fi
compare rest 0 0
compare held 0 0
compare after 0 0
compare fourup 0 0
compare infinite 0 0

flow_end "canvas cache"
