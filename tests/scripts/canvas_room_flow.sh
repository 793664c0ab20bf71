#!/usr/bin/env bash
# The page after the canvas's room changes, in the real window under a
# virtual display, read from window captures: at 1360 × 860 a fitted page
# stays whole and centred when a group is pinned to the left inner column
# and in Dual-Column; a page zoomed out by hand keeps its zoom and stays
# centred when the columns go back to Expanded Mode. At 960 × 640 a fitted
# page in a tab behind another stays whole when Dual-Column came meanwhile.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
# The blank white page on the canvas's dark background (40, 40, 40), on the
# row through the page's middle: "whole" when the background shows on both
# sides of it, and how far the page's centre lies from the canvas's (whose
# left edge is under the 16 px ruler band), and the page's width.
page=""
page_now() {
  local file height y start length rows=() runs left right bg_left="" bg_right="" i s e near offset
  flow_capture page
  file=$(flow_capture_path page)
  read -r _ height <<<"$(flow_probe size "$file")"
  # The page's rows: a white run of 40 px or more (the swatches are smaller).
  for ((y = 100; y < height - 150; y += 4)); do
    read -r start length <<<"$(flow_probe run "$file" $y 255 255 255)"
    ((length < 40)) || rows+=("$y")
  done
  if ((${#rows[@]} == 0)); then
    page="no page"
    return 1
  fi
  y=${rows[${#rows[@]} / 2]}
  read -r start length <<<"$(flow_probe run "$file" "$y" 255 255 255)"
  left=$start right=$((start + length - 1))
  # The background beside the page, past its 1 px edge (within 3 px on the
  # left, 8 px on the right with its shadow), to where it ends; none there
  # means the page is cut on that side.
  read -ra runs <<<"$(flow_probe runs "$file" row "$y" 40 40 40)"
  for ((i = 0; i < ${#runs[@]}; i += 2)); do
    s=${runs[i]} e=$((runs[i] + runs[i + 1] - 1))
    # The last run that starts left of the edge, and the first that ends
    # right of it, each with its pixel nearest the page.
    if ((s <= left - 1)); then
      near=$((e < left - 1 ? e : left - 1))
      if ((near >= left - 4)); then bg_left=$s; else bg_left=""; fi
    fi
    if [[ -z $bg_right ]] && ((e >= right + 1)); then
      near=$((s > right + 1 ? s : right + 1))
      if ((near <= right + 9)); then bg_right=$e; else bg_right=none; fi
    fi
  done
  if [[ -z $bg_left || -z $bg_right || $bg_right == none ]]; then
    page="cut"
    return 1
  fi
  # Twice the offset of the page's centre from the canvas's.
  offset=$((left + right - bg_left + 16 - bg_right))
  if ((offset >= -4 && offset <= 4)); then page="whole centred width $length"; else page="whole off by $((offset / 2)) width $length"; fi
  [[ "$page" == "whole centred"* ]]
}
expect_page() {
  flow_wait "the page whole and centred ($1)" page_now 2>/dev/null || fail "$1: the page is $page"
}

flow_start_editor "$work/editor.log" "$editor" --new --size 1360x860 || exit 1
flow_key Escape  # the start-up splash
flow_move 700 820
expect_page "at start"
# "≡" of the Panels Dock's first group, then "Pin to Left Dock".
flow_click 1316 86
flow_click 1213 178
flow_move 700 820
expect_page "after pinning a group to the left inner column"
flow_palette "Dual-Column"
flow_move 700 820
expect_page "in Dual-Column"
flow_key ctrl+minus
flow_key ctrl+minus
flow_move 700 820
expect_page "zoomed out"
zoomed=${page##* width }
flow_palette "Expanded Mode"
flow_move 700 820
expect_page "zoomed out, back in Expanded Mode"
# The same zoom, to the pixel the page's corner rounds to.
((${page##* width } - zoomed <= 1 && zoomed - ${page##* width } <= 1)) ||
  fail "a page zoomed out by hand was refitted when the columns changed: $zoomed px wide, then ${page##* width }"
flow_stop_editor

flow_start_editor "$work/editor.log" "$editor" --new --size 960x640 || exit 1
flow_key Escape
flow_move 500 600
expect_page "at start, 960 × 640"
# A second tab in front while the columns change: the first tab's fitted
# page is fitted to the new room when it is shown again.
flow_click 302 66
flow_palette "Dual-Column"
flow_click 150 66
flow_move 500 600
expect_page "in Dual-Column at 960 × 640, back on the first tab"
flow_stop_editor
PART
flow_run 120 window || fail "the window flow did not pass"
flow_end "canvas room"
