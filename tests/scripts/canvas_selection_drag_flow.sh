#!/usr/bin/env bash
# Dragging a big selection on a 10,000-object page with the canvas's cached
# pictures shows what painting everything in every frame shows (the runs
# with TAVORLINE_CANVAS_CACHE=off): the canvas captures match once the
# pointer rests with the button held, and after the release.
# 1. Every object (Select All).
# 2. What a marquee over the page's left half takes: about half the objects,
#    scattered through the stacking order. The file saved after the drag has
#    each of them moved by one offset and the others as they were (against
#    the file saved before it), and one undo brings back the page as it was.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
python3 "$here/lib/big_page.py" "$work/big.lx.png" 10000

# The page is fitted at 47.29 % with its corner at (134, 132): the page
# point (350, 350) of the big rectangle, selected with the rest, is at
# (299, 298). The marquee goes from the canvas above the page's corner,
# (105, 125), to the bottom of its middle, (588, 660): the page points
# (-61, -15) and (960, 1116).
flow_part window <<'PART'
cache="$1"
document="$work/big-$cache.lx.png"
cp "$work/big.lx.png" "$document"
flow_start_editor "$work/editor-$cache.log" "$editor" --new --size 1360x860 "$document"
flow_key Escape
flow_move 700 690
flow_key ctrl+a
flow_capture_steady "selected-$cache"
flow_hold 299 298 359 338 4
flow_capture_steady "held-$cache"
flow_input xdotool mouseup 1
flow_move 700 690
flow_capture_steady "after-$cache"

flow_key ctrl+z
flow_save "$document"
cp "$document" "$work/before-$cache.lx.png"
flow_key Escape
flow_drag 105 125 588 660 6
flow_move 700 690
flow_capture_steady "marquee-$cache"
flow_hold 299 298 343 326 4
flow_capture_steady "scattered-held-$cache"
flow_input xdotool mouseup 1
flow_move 700 690
flow_capture_steady "scattered-after-$cache"
flow_save "$document"
cp "$document" "$work/moved-$cache.lx.png"
flow_key ctrl+z
flow_save "$document"
flow_stop_editor
PART

flow_run_caches 90 window

# The canvas, without the rulers' pointer marks.
region=(110 120 990 550)
if [[ $failures -eq 0 ]]; then
  moved=$(flow_probe differ "$(flow_capture_path selected-off)" "$(flow_capture_path held-off)" "${region[@]}")
  ((moved > 100000)) || fail "the selection did not move (only $moved pixels changed)"
  moved=$(flow_probe differ "$(flow_capture_path marquee-off)" "$(flow_capture_path scattered-held-off)" "${region[@]}")
  ((moved > 20000)) || fail "the marquee's selection did not move (only $moved pixels changed)"
  for name in held after scattered-held scattered-after; do
    count=$(flow_probe differ "$(flow_capture_path "$name-on")" "$(flow_capture_path "$name-off")" "${region[@]}" 0)
    ((count == 0)) || fail "$name: $count canvas pixels differ with cached pictures, within x0 y0 x1 y1 $(
      flow_probe bounds "$(flow_capture_path "$name-on")" "$(flow_capture_path "$name-off")")"
  done
  for cache in on off; do
    python3 - "$here/lib" "$work/before-$cache.lx.png" "$work/moved-$cache.lx.png" "$work/big-$cache.lx.png" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from document import read_document

def objects(path):
    return [o for layer in read_document(path)["pages"][0]["layers"] for o in layer["objects"]]

def points(value, key=""):
    """The page points an object's shape holds (its radii are sizes, not points)."""
    if isinstance(value, dict):
        if set(value) == {"x", "y"}:
            return [] if key == "radius" else [(value["x"], value["y"])]
        return [p for k, v in value.items() for p in points(v, k)]
    if isinstance(value, list):
        return [p for v in value for p in points(v, key)]
    return []

def without_points(value, key=""):
    if isinstance(value, dict):
        if set(value) == {"x", "y"} and key != "radius":
            return None
        return {k: without_points(v, k) for k, v in value.items()}
    if isinstance(value, list):
        return [without_points(v, key) for v in value]
    return value

original, moved, undone = (objects(path) for path in sys.argv[2:5])
problems = []
if len(moved) != len(original):
    problems.append(f"{len(moved)} objects saved, {len(original)} before")
if undone != original:
    problems.append("one undo did not bring back the page as it was")
offsets, taken = set(), []
for i, (a, b) in enumerate(zip(original, moved)):
    if a == b:
        continue
    taken.append(i)
    if without_points(a["kind"]) != without_points(b["kind"]) or {k: v for k, v in a.items() if k != "kind"} != {
            k: v for k, v in b.items() if k != "kind"}:
        problems.append(f"object {i} changed beyond its place")
    pa, pb = points(a["kind"]), points(b["kind"])
    offsets |= {(round(q[0] - p[0], 2), round(q[1] - p[1], 2)) for p, q in zip(pa, pb)}
if len(offsets) != 1 or (0.0, 0.0) in offsets:
    problems.append(f"the moved objects were not moved by one offset: {sorted(offsets)[:5]}")
if not 4000 < len(taken) < 6000:
    problems.append(f"{len(taken)} objects moved, not about half")
runs = sum(1 for k, i in enumerate(taken) if k == 0 or taken[k - 1] != i - 1)
if runs < 100:
    problems.append(f"the moved objects lie in only {runs} runs of the stacking order")
# Rectangles on either side of the marquee's right edge: taken or left.
taken_set = set(taken)
for i, a in enumerate(original):
    rect = a["kind"].get("Rect")
    if not rect:
        continue
    left = min(rect["min"]["x"], rect["max"]["x"])
    if (left < 950) != (i in taken_set) and not 950 <= left <= 970:
        problems.append(f"rectangle {i} at x {left:.0f} {'left out' if left < 950 else 'taken'}")
        break
if problems:
    print("; ".join(problems[:6]))
    sys.exit(1)
PY
      fail "the scattered drag with cache $cache did not save what a move gives"
  done
fi

flow_end "big selection drag"
