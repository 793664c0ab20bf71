#!/usr/bin/env bash
# The file browser's name field in the real editor, at 1360 × 860 and
# 960 × 640 at once, keys at xdotool's own pace:
# - 50 rounds of Save As (Ctrl+Shift+S), a click in the name field, Ctrl+A
#   and a typed name, and 10 of End, Shift+Home and a typed name: every file
#   saved has the name typed, none "R10.lx.pngR11.lx.png" or the like;
# - Escape in the open File type list closes only the list: the browser
#   stays with the typed name, and its Save button writes that file;
# - with ".htm" chosen in HTML Setup, the name field of File > Export HTML5
#   + CSS… reads "index.htm" in the first capture after it opens (its text
#   selected, no caret beside it that reads as an "l"), and Enter writes
#   index.htm.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
cp "$here/../data/canvas/opacity_white_page.lx.png" "$work/fixture.lx.png"

flow_part window <<'PART'
size="$1"
mkdir -p "$flow_dir/saves"
# Where things are: the browser, HTML Setup and their controls lie 200 px
# left and 110 px up at the smaller size; the taller Export browser's name
# field lies 134 px up there.
if [[ $size == 1360x860 ]]; then dx=0 dy=0 export_y=592; else dx=-200 dy=-110 export_y=458; fi
at() { echo $(($1 + dx)) $(($2 + dy)); }
read -r name_x name_y <<<"$(at 700 614)"  # the name field of Save As
read -r type_x type_y <<<"$(at 750 271)"  # its File type list
read -r save_x save_y <<<"$(at 340 652)"  # its Save button

cp "$work/fixture.lx.png" "$flow_dir/saves/start.lx.png"
flow_start_editor "$flow_dir/editor.log" "$editor" --new "$flow_dir/saves/start.lx.png" --size "$size" || exit 1
flow_key Escape

for n in $(seq 10 59); do
  xdotool key ctrl+shift+s mousemove $name_x $name_y click 1
  xdotool key ctrl+a type "R$n.lx.png"
  xdotool key Return
done
for n in $(seq 60 69); do
  xdotool key ctrl+shift+s mousemove $name_x $name_y click 1
  xdotool key End key shift+Home type "S$n.lx.png"
  xdotool key Return
done
flow_wait_file "$flow_dir/saves/S69.lx.png" || fail "$size: the last round saved nothing"

# Escape in the File type list.
xdotool key ctrl+shift+s mousemove $name_x $name_y click 1
xdotool key ctrl+a type kept.lx.png
flow_wait "the typed name" flow_idle
flow_click $type_x $type_y
flow_key Escape
flow_click $save_x $save_y
flow_wait_file "$flow_dir/saves/kept.lx.png" || fail "$size: after Escape in the File type list, Save wrote nothing"

# ".htm" in HTML Setup, then the Export browser's first capture.
flow_click 24 12
flow_click 59 377                # File > HTML Setup…
flow_click $(at 570 363)         # Extension
flow_click $(at 547 406)         # .htm
flow_click $(at 872 500)         # OK
flow_click 24 12
flow_click 78 356                # File > Export HTML5 + CSS…
flow_capture opened
opened=$(flow_capture_path opened)
# The selection's colour inside the field, its run along the row above the
# letters, and the columns just past its end: nothing light there.
read -r sel_r sel_g sel_b <<<"$(flow_probe pixel "$opened" $((368 + dx)) $((export_y - 6)))"
read -r sel_start sel_length <<<"$(flow_probe run "$opened" $((export_y - 6)) "$sel_r $sel_g $sel_b")"
if ((sel_length < 30)); then
  fail "$size: the Export name field shows no selected name (run $sel_start $sel_length)"
else
  past=$(flow_probe light "$opened" $((sel_start + sel_length)) $((export_y - 6)) 4 12)
  [[ $past == "-1 -1" ]] || fail "$size: something light stands right of \"index.htm\" (columns $past): it reads as \"index.html\""
fi
flow_key Return
flow_wait_file "$flow_dir/saves/index.htm" || fail "$size: Enter wrote no index.htm"
flow_stop_editor
PART
flow_run_sizes 55 window
expected=$( (echo start.lx.png kept.lx.png index.htm; for n in $(seq 10 59); do echo "R$n.lx.png"; done
             for n in $(seq 60 69); do echo "S$n.lx.png"; done) | tr ' ' '\n' | sort | tr '\n' ' ')
for size in "${flow_sizes[@]}"; do
  saved=$(ls "$work/$size/saves" | grep -v '^\.' | sort | tr '\n' ' ')
  [[ "$saved" == "$expected" ]] || fail "$size: the files saved are \"$saved\", not \"$expected\""
done
flow_end "browser name field chord"
