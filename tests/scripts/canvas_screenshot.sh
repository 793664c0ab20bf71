#!/usr/bin/env bash
# Runs the real editor under a virtual display and checks what the canvas
# shows: the demo page fitted and centred under the rulers (the file's own
# zoom replaced on start), and a white page whose rectangle at half opacity
# composites to (255, 205, 180).
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

run_editor() {
  flow_display 60 "$editor" "$@" >/dev/null 2>&1
}

# The page inside the canvas along row or column AT of a screenshot: the
# canvas background (runs of 8 px or more) lies on both sides of it. Prints
# where the first such run starts and its length, the page's extent between
# the first and the last, the last's length and where it ends; "none"
# without two.
page() {
  local runs n
  read -ra runs <<<"$(flow_probe runs "$1" "$2" "$3" $4 8)"
  n=${#runs[@]}
  if ((n < 4)); then
    echo none
    return
  fi
  echo "${runs[0]} ${runs[1]} $((runs[n - 2] - runs[0] - runs[1])) ${runs[n - 1]} $((runs[n - 2] + runs[n - 1]))"
}

# 1. The demo: fitted and centred, under the rulers.
if run_editor --demo --screenshot "$work/demo.bmp" && [[ -f "$work/demo.bmp" ]]; then
  background="40 40 40"   # the dark palette's canvas background
  read -r left_start left_gap page_w right_gap right_end <<<"$(page "$work/demo.bmp" row 400 "$background")"
  if [[ "$left_start" == none ]]; then
    fail "the demo page was not found on the canvas"
  else
    # The left gap starts after the 16 px ruler band; the right one holds the 4 px page shadow.
    diff=$(( (left_gap + 16) - (right_gap + 4) ))
    (( diff >= -3 && diff <= 3 )) || fail "demo page not centred horizontally: gaps $left_gap (+16 ruler) and $right_gap (+4 shadow)"
  fi
  read -r top_start top_gap page_h bottom_gap bottom_end <<<"$(page "$work/demo.bmp" column 718 "$background")"
  if [[ "$top_start" == none ]]; then
    fail "the demo page was not found in the canvas column"
  else
    diff=$(( (top_gap + 16) - (bottom_gap + 4) ))
    (( diff >= -3 && diff <= 3 )) || fail "demo page not centred vertically: gaps $top_gap (+16 ruler) and $bottom_gap (+4 shadow)"
    # Fitted: the page (without its shadow) fills 90 % of the canvas height it is limited by.
    canvas_h=$(( bottom_end - top_start + 16 ))
    fill=$(( (page_h - 4) * 1000 / canvas_h ))
    (( fill >= 890 && fill <= 910 )) || fail "demo page is $page_h of $canvas_h px high, not fitted to 90 %"
  fi
  if [[ "$left_start" != none && "$top_start" != none ]]; then
    # The rulers: both bands in the panel colour, the corner box where they meet in panel_alt.
    flow_expect_pixel "$work/demo.bmp" $((left_start - 13)) $((top_start - 13)) "50 50 50" "the ruler corner box"
    flow_expect_pixel "$work/demo.bmp" 718 $((top_start - 14)) "60 60 60" "the top ruler band"
    flow_expect_pixel "$work/demo.bmp" $((left_start - 14)) 400 "60 60 60" "the left ruler band"
  fi
else
  fail "the demo screenshot run failed"
fi

# 2. A white page with a rectangle of (200, 100, 50, 200) at opacity 0.5.
if run_editor "$here/../data/canvas/opacity_white_page.lx.png" --screenshot "$work/opacity.bmp" && [[ -f "$work/opacity.bmp" ]]; then
  blended=$(flow_probe count "$work/opacity.bmp" 0 0 1360 860 255 205 180)
  # The rectangle is half the page on each side: tens of thousands of pixels once fitted.
  (( blended > 20000 )) || fail "the half-opaque rectangle shows $blended pixels of (255, 205, 180)"
  white=$(flow_probe count "$work/opacity.bmp" 0 0 1360 860 255 255 255)
  (( white > blended )) || fail "the white page around the rectangle is missing ($white white pixels)"
else
  fail "the opacity fixture screenshot run failed"
fi

flow_end "canvas screenshot"
