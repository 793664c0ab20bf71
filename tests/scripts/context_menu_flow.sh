#!/usr/bin/env bash
# Drives the canvas context menu of the real editor under a virtual display
# with xdotool: a right-click on the empty page opens the menu with its
# corner at the pointer; Escape closes it; a right-click low on the page
# opens it moved up so that the whole menu is inside the window; its last row
# (Load Tavorline Demo) acts; Ctrl+S saves, and the saved file holds the demo.
# The menu frame is found in xwd captures by its 1 px border in the dark
# palette's stroke colour (85, 85, 85) around the panel colour (60, 60, 60).
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/page.lx.png"
before=$(flow_info "$work/page.lx.png" objects)

flow_part window <<'PART'
# Along row y of capture NAME from x0 up to x1, the first x of a match (-1
# for none); first_y: down column x from y0 up to y1; run_y: the first and
# last row of the longest run (2 px or more) down the column.
first_x() { local x; read -r x _ <<<"$(flow_probe find "$work/$1.xwd" "$3" "$2" $(($4 - $3)) 1 0 0 "${@:5}")"; echo "$x"; }
first_y() { local y; read -r _ y <<<"$(flow_probe find "$work/$1.xwd" "$2" "$3" 1 $(($4 - $3)) 0 0 "${@:5}")"; echo "$y"; }
run_y() {
  local runs i longest=1 top=-1 bottom=-1
  read -ra runs <<<"$(flow_probe runs "$work/$1.xwd" column "$2" "${@:5}" 1 "$3" "$4")"
  for ((i = 0; i < ${#runs[@]}; i += 2)); do
    if ((runs[i + 1] > longest)); then longest=${runs[i + 1]} top=${runs[i]} bottom=$((runs[i] + runs[i + 1] - 1)); fi
  done
  echo "$top $bottom"
}

# "captured name command..." takes a capture and runs the command on it.
captured() { local name=$1; shift; flow_capture "$name" && "$@"; }
border_at_x() { [[ $(first_x "$1" "$2" "$3" "$4" 85 85 85) == "$5" ]]; }
right_click() { flow_click "$1" "$2" 3; }

flow_start_editor "$work/editor.log" "$editor" --new "$work/page.lx.png" || exit 1

# Wait until the splash has gone and the fitted white page stays put; the
# spot is near its left edge, away from the fixture's rectangle in the middle.
y=180 previous=-2
page_steady() {
  flow_capture start
  page_left=$(first_x start $y 80 1360 255 255 255)
  (( page_left > 0 && page_left == previous )) && return 0
  previous=$page_left
  return 1
}
flow_wait "the page to hold still" page_steady || true
(( page_left > 0 )) || fail "no white page on row $y"
x=$((page_left + 40))
[[ $(flow_probe pixel "$work/start.xwd" $x $y) == "255 255 255" ]] || fail "the page is not at ($x, $y)"

# 1. On the empty page: the menu's top-left corner is the pointer.
right_click $x $y
flow_wait "the menu frame at the pointer" captured at_pointer border_at_x at_pointer $((y + 20)) $((x - 10)) $((x + 40)) $x ||
  fail "no menu frame at x = $x after the right-click on the page"
left=$(first_x at_pointer $((y + 20)) $((x - 10)) $((x + 40)) 85 85 85)
top=$(first_y at_pointer $((x + 20)) $((y - 10)) $((y + 40)) 85 85 85)
[[ $left -eq $x && $top -eq $y ]] || fail "the menu's corner is at ($left, $top), not at the pointer ($x, $y)"
[[ $(flow_probe pixel "$work/at_pointer.xwd" $((x + 2)) $((y + 2))) == "60 60 60" ]] || fail "no panel fill inside the frame"
read -r run_top run_bottom <<<"$(run_y at_pointer "$left" "$y" 860 85 85 85)"
height=$((run_bottom + 3 - top + 1))
(( height > 400 && height < 500 )) || fail "the canvas menu is $height px tall"

flow_key Escape
flow_wait "Escape to close the menu" flow_pixel_is $x $((y + 30)) "255 255 255" closed || fail "Escape did not close the menu"

# 2. Low on the page, just above its bottom edge: the whole menu moved up into the window.
page_bottom=$(first_y closed $x $y 860 not 255 255 255)
low=$((page_bottom - 12))
(( low > 560 )) || fail "the page ends at $page_bottom, too high for the test"
right_click $x $low
# Wait for a frame with the menu at x and its full height, then check where it is.
low_menu() {
  flow_capture low
  left=$(first_x low $low $((x - 10)) $((x + 40)) 85 85 85)
  read -r run_top run_bottom <<<"$(run_y low "$x" 0 860 85 85 85)"
  menu_top=$((run_top - 3)) menu_bottom=$((run_bottom + 3))
  (( left == x && menu_bottom - menu_top + 1 == height ))
}
flow_wait "the whole menu low on the page" low_menu || true
(( left == x )) || fail "no menu at x = $x after the right-click low on the page ($left)"
(( menu_top >= 4 && menu_bottom <= 856 - 1 )) || fail "the menu spans $menu_top to $menu_bottom, not inside the window"
(( menu_bottom - menu_top + 1 == height )) || fail "the low menu is not the whole menu ($menu_top to $menu_bottom)"
(( left + 264 <= 1356 )) || fail "the menu's right edge is outside the window ($left)"

# Its last row, Load Tavorline Demo: 22 px high, 4 px of padding under it.
flow_click $((left + 60)) $((menu_bottom - 4 - 11))
flow_wait "the menu to close after its last row" captured after border_at_x after $low $((x - 10)) $((x + 40)) -1 || fail "the menu stayed open after its last row"
flow_save "$work/page.lx.png" || fail "Ctrl+S wrote nothing"
flow_stop_editor
PART
flow_run 90 window || { fail "the context menu flow did not pass"; flow_end "context menu flow"; }
(($(flow_info "$work/page.lx.png" objects) > before)) ||
  fail "the demo loaded by the menu's last row was not saved: $("$editor" info "$work/page.lx.png")"
flow_end "context menu flow"
