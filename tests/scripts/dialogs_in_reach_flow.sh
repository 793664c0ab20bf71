#!/usr/bin/env bash
# Every dialog stays within reach, driven as a person would in the real
# window under a virtual display and read back from captures and the layout
# memory (imgui.ini). At 1920 × 1080 the ten dialogs are opened from their
# menus and keys, then the window shrinks to 960 × 640: each is then wholly
# inside, below the menu bar, and the front one shows its close box and
# its main button. HTML Setup and the MCP console remembered at 1920 × 1080
# open inside at 960 × 640. About opened alone keeps its close box and Close
# button inside after the shrink, and Escape closes Page Setup. At 1360 × 860
# and 960 × 640 the file browser dragged by its title toward the far corner
# keeps its top row inside, and a click on its close box closes it.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
memory="$APPDATA/Tavorline/imgui.ini"

# The windows of the layout memory named in the arguments that do not lie
# wholly inside (0, 26)-(W, H); "ok" when all are there and inside.
memory_out_of_reach() {
  python3 - "$memory" "$@" <<'PY' 2>/dev/null || echo "unreadable"
import sys
path, width, height, names = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
places, name = {}, None
for line in open(path, encoding="utf-8"):
    line = line.strip()
    if line.startswith("[Window]["):
        name = line[len("[Window]["):-1]
    elif name and line.startswith(("Pos=", "Size=")):
        key, value = line.split("=")
        places.setdefault(name, {})[key] = [float(v) for v in value.split(",")]
out = []
for n in names:
    p = places.get(n)
    if not p or "Pos" not in p or "Size" not in p:
        out.append("%s not remembered" % n)
        continue
    (x, y), (w, h) = p["Pos"], p["Size"]
    if not (x >= 0 and y >= 26 and x + w <= width and y + h <= height):
        out.append("%s at (%g, %g) %g x %g" % (n, x, y, w, h))
print("; ".join(out) if out else "ok")
PY
}
reach=""
all_in_reach() { reach=$(memory_out_of_reach "$@"); [[ "$reach" == ok ]]; }
# Pixel (x, y) of the remembered place of window NAME, from its top left
# (a negative offset counts from its right or bottom edge).
memory_place() {
  python3 - "$memory" "$1" <<'PY'
import sys
name, found, pos, size = sys.argv[2], False, None, None
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if line.startswith("[Window]["):
        found = line == "[Window][%s]" % name
    elif found and line.startswith("Pos="):
        pos = line[4:]
    elif found and line.startswith("Size="):
        size = line[5:]
print(pos.replace(",", " "), size.replace(",", " "))
PY
}
# How many pixels of capture NAME's region X Y W H are within LEVELS (12 by
# default) of "R G B" in every channel.
colour_count() { flow_near_count "$(flow_capture_path "$1")" "$2" "$3" "$4" "$5" "$6" "${7:-12}"; }
# Dark theme: the close box's "×" (193, 193, 193) on the title bar, and the
# main button's accent fill (58, 114, 168).
accent="58 114 168"
# The front dialog's close box and its main button, both inside the capture
# of the shrunk window, at its remembered place.
front_reachable() {
  local name=$1 x y w h
  if [[ $# -eq 5 ]]; then x=$2 y=$3 w=$4 h=$5; else read -r x y w h < <(memory_place "$name"); fi
  x=${x%.*} y=${y%.*} w=${w%.*} h=${h%.*}
  flow_capture front
  local cross button
  cross=$(colour_count front $((x + w - 22)) $((y + 2)) 20 16 "193 193 193" 40)
  button=$(colour_count front "$x" $((y + 20)) "$w" $((h - 20)) "$accent")
  ((cross > 6 && button > 100)) || { echo "close box $cross, button $button pixels"; return 1; }
}
menu_row() { flow_click "$1" 12; flow_click "$2" "$3"; }

# ---- Ten dialogs at 1920 × 1080, then the window shrinks to 960 × 640 ----
flow_start_editor "$work/editor.log" "$editor" --new --size 1920x1080 || exit 1
flow_key ctrl+f                   # Find and Replace (its field takes the keyboard)
menu_row 19 53 38                 # File ▸ New…
menu_row 19 53 377                # File ▸ HTML Setup…
menu_row 19 53 421                # File ▸ Page Setup…
menu_row 19 53 484                # File ▸ Canvas Size…
menu_row 312 365 59               # Commands ▸ MCP & Headless CLI Console…
menu_row 312 365 80               # Commands ▸ Manage Saved Commands…
menu_row 483 530 124              # Help ▸ Check for Updates…
menu_row 483 530 145              # Help ▸ About Tavorline…
menu_row 434 475 670              # Window ▸ Customize Theme…
dialogs=("Find and Replace" "New Document" "HTML Setup" "Page Setup" "Canvas Size & Resolution"
  "MCP & Headless CLI Console" "Manage Saved Commands" "Check for Updates" "About Tavorline" "Custom Theme")
xdotool windowsize "$window" 960 640
flow_move 5 600
flow_wait "every dialog inside the shrunk window" all_in_reach 960 640 "${dialogs[@]}" ||
  fail "after the shrink to 960 × 640: $reach"
why=""
front_ok() { why=$(front_reachable "Custom Theme") ; }
flow_wait "the front dialog's close box and Apply" front_ok || fail "Custom Theme at 960 × 640: $why"
flow_stop_editor

# ---- Remembered at 1920 × 1080, opened at 960 × 640 ----
rm -f "$memory"
flow_start_editor "$work/editor.log" "$editor" --new --size 1920x1080 || exit 1
menu_row 19 53 377
menu_row 19 53 463                # File ▸ Batch Process / MCP Console…
# The MCP console opens at (630, 300), 660 wide: inside the large window only.
flow_wait "the large screen's places in the layout memory" all_in_reach 1920 1080 "HTML Setup" "MCP & Headless CLI Console" ||
  fail "at 1920 × 1080: $reach"
flow_stop_editor
read -r large_x _ < <(memory_place "MCP & Headless CLI Console")
((${large_x%.*} > 300)) || fail "the console was remembered at x $large_x, inside 960 × 640 already"
flow_start_editor "$work/editor.log" "$editor" --new --size 960x640 || exit 1
menu_row 19 53 377
menu_row 19 53 463
flow_move 5 600
moved() { all_in_reach 960 640 "HTML Setup" "MCP & Headless CLI Console" && [[ $(memory_place "MCP & Headless CLI Console") != "$large_x"* ]]; }
flow_wait "the remembered dialogs to open inside" moved || fail "restored at 960 × 640: $reach"
why=""
console_ok() { why=$(front_reachable "MCP & Headless CLI Console"); }
flow_wait "the console's close box and main button" console_ok || fail "the restored MCP console: $why"
flow_stop_editor

# ---- About alone, then Escape closes Page Setup ----
rm -f "$memory"
flow_start_editor "$work/editor.log" "$editor" --new --size 1920x1080 --about || exit 1
flow_move 5 600
xdotool windowsize "$window" 960 640
flow_move 5 610
# Opened at (655, 310), 610 × 440: moved to end at the right edge, at (350, 200).
about_ok() { why=$(front_reachable "About Tavorline" 350 200 610 440); }
flow_wait "About's close box and Close button inside" about_ok || fail "About after the shrink: $why"
flow_key Escape
menu_row 19 53 421
# Page Setup opens at the centre, (260, 140) 440 wide, its OK in the accent.
page_setup_ok() { flow_capture page && (($(colour_count page 260 140 440 460 "$accent") $1)); }
flow_wait "Page Setup to open" page_setup_ok "> 100" || fail "Page Setup did not open"
flow_key Escape
flow_wait "Escape to close Page Setup" page_setup_ok "< 20" || fail "Escape left Page Setup open"
flow_stop_editor
PART
# Room for the 1920 × 1080 window.
FLOW_SCREEN=2000x1200x24 flow_run 150 window || fail "the window flow did not pass"

flow_part browser <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
memory="$APPDATA/Tavorline/imgui.ini"
# "x y w h" of the browser as the layout memory holds it.
browser_place() {
  python3 - "$memory" <<'PY' 2>/dev/null
import sys
found, pos, size = False, None, None
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if line.startswith("[Window]["):
        found = line == "[Window][###file_browser]"
    elif found and line.startswith("Pos="):
        pos = line[4:]
    elif found and line.startswith("Size="):
        size = line[5:]
print(pos.replace(",", " "), size.replace(",", " "))
PY
}
flow_start_editor "$flow_dir/editor.log" "$editor" --new --size "$size" || exit 1
flow_key Escape
flow_move 5 300
flow_wait "the window to settle" flow_capture_steady before
flow_key ctrl+o
# It opens at the centre, 780 wide and up to 500 high.
bx=$(((width - 780) / 2)) by=$(((height - (height - 48 < 500 ? height - 48 : 500)) / 2))
opened() { flow_region_changed before opened $((bx + 100)) $((by + 2)) 400 16; }
flow_wait "the file browser to open" opened || fail "$size: Ctrl+O showed no file browser"
flow_drag $((bx + 200)) $((by + 10)) $((width - 3)) $((height - 3)) 8
flow_move $((width / 2)) 40
place=""
# The layout memory is written at most 5 s after a change, with the place
# the window has then: a drag slower than that is written mid-way too, and
# the place is the last one once nothing was written for longer.
top_row_inside() {
  (($(date +%s) - $(stat -c %Y "$memory" 2>/dev/null || echo 0) > 6)) || return 1
  place=$(browser_place) && read -r x y w h <<<"$place" && [[ -n "$w" ]] || return 1
  x=${x%.*} y=${y%.*} w=${w%.*}
  ((x > bx && x >= 0 && x + w <= width && y >= 26 && y + 20 <= height))
}
flow_wait "the dragged browser's place in the layout memory" top_row_inside ||
  fail "$size: the browser dragged to the corner lies at ${place:-no place}"
read -r x y w h <<<"$place"
x=${x%.*} y=${y%.*} w=${w%.*}
flow_click $((x + w - 12)) $((y + 10))  # its close box
flow_move 5 300
gone() { flow_capture gone && (($(flow_probe differ "$(flow_capture_path before)" "$(flow_capture_path gone)" 0 26 "$width" $((height - 48))) == 0)); }
flow_wait "the close box to close the browser" gone ||
  fail "$size: a click on the browser's close box, at $((x + w - 12)) $((y + 10)), left it open (its place read: $place)"
flow_stop_editor
PART
flow_run_sizes 60 browser
flow_end "dialog reach"
