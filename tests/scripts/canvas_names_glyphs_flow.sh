#!/usr/bin/env bash
# Names and glyphs of the canvas area, driven as a person would in the real
# window under a virtual display and read from captures. At 1360 × 860 on
# the demo: the Filters menu's caption of the selected card's effect draws
# the dash of "Drop Shadow — 6px · 45° · blur 10"; after "+" and "⧉" float
# the new document, the main canvas area shows the demo's page at once. At
# 960 × 640 with eight tabs, every narrow tab's name ends in "…".
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
# Light text on the dark chrome: channels that add up to more than 300.
ink="not near 0 0 0 300"
# Answers a question about capture NAME (see the cases below).
ask() {
  local file y runs i best=0
  file=$(flow_capture_path "$1")
  case $2 in
    dash)  # The longest run of ink along a row between "Shadow" and "6px".
      for ((y = 70; y < 86; y++)); do
        read -ra runs <<<"$(flow_probe runs "$file" row $y $ink 1 436 462)"
        for ((i = 1; i < ${#runs[@]}; i += 2)); do ((runs[i] <= best)) || best=${runs[i]}; done
      done
      echo "$best" ;;
    page)  # The demo's flame orange (230, 74, 38) in the main canvas area.
      flow_probe count "$file" 100 120 320 520 220 64 28 .. 240 84 48 ;;
    ellipses)  # "…" on the tab row.
      flow_probe ellipses "$file" 80 60 620 16 $ink ;;
  esac
}
answer=""
answers() { flow_capture "$1"; answer=$(ask "$1" "$2"); ((answer $3)); }

# ---- 1360 × 860, the demo ----
flow_start_editor "$work/editor.log" "$editor" --demo --new --size 1360x860 || exit 1
flow_click 560 600                 # the "Live Filters" card, which has a drop shadow
flow_click 377 12                  # Filters
flow_wait "the caption's dash" answers menu dash ">= 7" || fail "the Filters caption shows no dash (run of $answer px)"
flow_key Escape
flow_click 292 66                  # "+": a second document
flow_click 537 66                  # "⧉": it floats
flow_move 200 500
flow_wait "the main area to show the demo's page" answers floated page "> 1000" ||
  fail "after floating, the main canvas area shows no page ($answer flame pixels)"
flow_stop_editor

# ---- 960 × 640, eight tabs ----
flow_start_editor "$work/editor.log" "$editor" --new --size 960x640 || exit 1
# "+" after one tab, two, then at its place once the tabs share the row.
for x in 292 514 646 646 646 646 646; do flow_click "$x" 66; done
flow_move 500 300
flow_wait "eight names ending in \"…\"" answers tabs ellipses ">= 8" || fail "$answer tab names end in \"…\", not 8"
flow_stop_editor
PART
flow_run 90 window || fail "the window flow did not pass"
flow_end "canvas name and glyph"
