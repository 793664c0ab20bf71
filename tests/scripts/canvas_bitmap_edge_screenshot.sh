#!/usr/bin/env bash
# Runs the real editor under a virtual display and checks a bitmap drawn
# below 100 % zoom: on a white 1920 × 1080 page (fitted, so at under half
# size), a 256 × 256 cream bitmap whose first five columns are fully
# transparent black. Filtering down at that edge must not darken the page:
# every pixel around and over the bitmap keeps the full red of both white
# and cream.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

python3 - "$work/edge.lx.png" "$here/../../bench/scripts" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from big_document import write_layered

side = 256
row = [0, 0, 0, 0] * 5 + [255, 240, 200, 255] * (side - 5)
bitmap = {"Bitmap": {"at": {"x": 800.0, "y": 400.0}, "pixels": row * side,
                     "size": {"x": float(side), "y": float(side)}, "pixel_size": {"x": float(side), "y": float(side)}}}
write_layered(sys.argv[1], [{"kind": bitmap, "fill": None, "gradient": None, "stroke": None, "width": 1.0,
                             "opacity": 1.0, "blend_mode": "Normal", "name": "Icon", "visible": True,
                             "locked": False, "effects": []}])
PY

if flow_display 60 "$editor" "$work/edge.lx.png" --screenshot "$work/edge.bmp" >/dev/null 2>&1 && [[ -f "$work/edge.bmp" ]]; then
  read -r x y <<<"$(flow_probe find "$work/edge.bmp" 0 0 1600 1000 0 0 255 240 200)"
  if ((x < 0)); then
    fail "the cream bitmap was not found on the canvas"
  else
    # The top-left cream pixel: the bitmap's visible part starts there. The
    # box from 12 px left of it to 40 px right and down holds white page,
    # the filtered edge and cream: red stays 255 everywhere in it.
    read -r dark <<<"$(flow_probe count "$work/edge.bmp" $((x - 12)) "$y" 52 40 not 255 0 0 .. 255 255 255)"
    ((dark == 0)) || fail "$dark pixels at the bitmap's transparent edge are darker than the page and the bitmap"
    cream=$(flow_probe count "$work/edge.bmp" "$x" "$y" 40 40 255 240 200)
    ((cream > 1000)) || fail "the bitmap shows only $cream cream pixels next to its edge"
  fi
else
  fail "the screenshot run failed"
fi

flow_end "canvas bitmap edge screenshot"
