#!/usr/bin/env bash
# Keys typed right after the key that moves or ends the typing, in the real
# editor at 1360 × 860 and 960 × 640 at once, all at xdotool's own pace:
# - 40 rounds of the inspector's W field, Tab and the X field typed without
#   a pause, each on the next of 40 rectangles: every rectangle keeps both;
# - 20 rounds of text typed on the canvas with the Text tool and ended with
#   Escape at once (some ending in "é"), and three of the last one edited in
#   place: every character belongs to the text; then "mx1" and "hello3"
#   typed with the Text tool's click, both before the next frame: the keys
#   are the text's, and the Text tool stays;
# - a colour typed into the Fill popover's HEX field and Enter, the popover
#   still open: Ctrl+S saves the colour;
# - 10 rounds of a name typed, Tab, W typed, Tab, Tab and Ctrl+A in H, H
#   typed: each rectangle keeps the name and both sides, and Ctrl+A selects
#   no objects; Ctrl+C and Ctrl+V in a name field with the pointer off to
#   the canvas before the next frame paste into the field;
# - New Document: Width, Tab, Height, Tab, Resolution, Tab, then Create: the
#   document has all three typed values (the workspace written on Ctrl+Q
#   read back).
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">'
  for i in $(seq 0 39); do
    echo "<rect x=\"$((10 + i % 10 * 38))\" y=\"$((10 + i / 10 * 30))\" width=\"20\" height=\"20\" fill=\"#e8a33d\"/>"
  done
  echo '</svg>'
} | flow_svg "$work/fixture.lx.png"

flow_part window <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
# The fitted 400 × 300 page: its corner and zoom; the inspector's W field,
# the name field, the Fill swatch and its popover's HEX field.
if [[ $size == 1360x860 ]]; then page_x=248 page_y=133 zoom=170; else page_x=180 page_y=122 zoom=104; fi
on_page() { echo $((page_x + $1 * zoom / 100)) $((page_y + $2 * zoom / 100)); }
w_x=206 w_y=$((height - 113))
name_x=100 name_y=$((height - 98))
fill_x=387 fill_y=$((height - 114))
hex_x=475 hex_y=$((height - 225))

# "é" on a key of its own (lib/keysyms.py says why).
"$flow_xlib_python" "$flow_lib/keysyms.py" eacute || fail "$size: no key for é"
cp "$work/fixture.lx.png" "$flow_dir/drawing.lx.png"
flow_start_editor "$flow_dir/editor.log" "$editor" --new "$flow_dir/drawing.lx.png" --size "$size" || exit 1
flow_key Escape
flow_move 600 300

# W, Tab and X without a pause: the rectangle n - 10 becomes 1n wide at
# x = 2n.
for n in $(seq 10 49); do
  xdotool key ctrl+Right mousemove $w_x $w_y keydown ctrl click 1 keyup ctrl
  xdotool key ctrl+a type "1$n" && xdotool key Tab && xdotool type "2$n" && xdotool key Return
done

# Text typed on the canvas, Escape right after its last character.
for n in $(seq 10 29); do
  text="Contact$n"
  ((n % 4 != 0)) || text="Kontakt${n}é"
  echo "$text" >>"$flow_dir/texts.txt"
  xdotool key t mousemove $(on_page $((20 + n % 5 * 30)) $((160 + n % 4 * 30))) click 1
  flow_wait "the text field to open" flow_idle
  xdotool type "$text" && xdotool key Escape
done
flow_wait "the last text to end" flow_idle
# The last text (at (140, 190), over the others there) edited in place three
# times, Escape right after the typing each time.
for round in 1 2 3; do
  xdotool mousemove $(on_page 170 182) click --repeat 2 1
  flow_wait "the text to open in place" flow_idle
  xdotool type ab && xdotool key Escape
done
sed -i '$ s/$/ababab/' "$flow_dir/texts.txt"
flow_wait "the edited text to end" flow_idle

# The Text tool's click and the keys right after it, all before the next
# frame: the keys are the text's, and no letter among them picks a tool (the
# tool palette looks as it did with the Text tool picked before the click).
palette=(0 54 70 $((height - 220)))  # the tool palette, docked on the left
for round in mx1:240:140 hello3:240:110; do
  IFS=: read -r typed x y <<<"$round"
  flow_move $(on_page "$x" "$y")
  flow_key t
  flow_wait "the Text tool" flow_idle
  flow_capture text-tool
  flow_paused xdotool click 1 type "$typed"
  flow_wait "the text typed with the click" flow_idle
  flow_capture typed-with-click
  changed=$(flow_probe differ "$(flow_capture_path text-tool)" "$(flow_capture_path typed-with-click)" "${palette[@]}")
  ((changed == 0)) || fail "$size: \"$typed\" typed with the Text tool's click changed $changed pixels of the tool palette"
  flow_key Escape
  echo "$typed" >>"$flow_dir/texts.txt"
done
flow_wait "the texts typed with the click to end" flow_idle
flow_move 600 300
flow_save "$flow_dir/drawing.lx.png" "Ctrl+S to save the typed values and texts"
cp "$flow_dir/drawing.lx.png" "$work/$size-typed.lx.png"
cp "$flow_dir/texts.txt" "$work/$size-texts.txt"

# The first rectangle (a click on the empty corner of the page, then
# Ctrl+Right): its fill typed into the popover.
flow_click $(on_page 390 290)
flow_key ctrl+Right
flow_click $fill_x $fill_y
flow_wait "the fill popover" flow_idle
xdotool mousemove $hex_x $hex_y click 1 key ctrl+a type "#3366cc"
xdotool key Return
flow_wait "the typed colour to settle" flow_idle
flow_keep_capture "colour-$size"
flow_save "$flow_dir/drawing.lx.png" "Ctrl+S with the fill popover open"
cp "$flow_dir/drawing.lx.png" "$work/$size-colour.lx.png"

# From the name field on through the grid, a key right after each Tab.
flow_key Escape  # closes the popover
flow_click $(on_page 390 290)  # selects nothing
for n in $(seq 10 19); do
  xdotool key ctrl+Right mousemove $name_x $name_y click 1
  xdotool key ctrl+a type "N$n" && xdotool key Tab && xdotool type "3$n" && xdotool key Tab && xdotool key Tab &&
    xdotool key ctrl+a && xdotool type "4$n" && xdotool key Return
done
flow_wait "the last name to settle" flow_idle

# Ctrl+C and Ctrl+V in the next rectangle's name field, the pointer off to
# the canvas after them, all before the next frame: the field pastes what
# it copied, and the canvas gets nothing.
xdotool key ctrl+Right mousemove $name_x $name_y click 1
xdotool key ctrl+a type Pair
flow_wait "the typed name" flow_idle
flow_paused xdotool key ctrl+a key ctrl+c key End key ctrl+v mousemove $(on_page 390 290)
flow_wait "the paste" flow_idle
xdotool key Return
flow_wait "the pasted name to settle" flow_idle
flow_move 600 300
flow_save "$flow_dir/drawing.lx.png" "Ctrl+S to save the names and sides"
cp "$flow_dir/drawing.lx.png" "$work/$size-named.lx.png"
flow_stop_editor

# New Document: each field typed right after the Tab that reached it; the
# settings of a first start, with no documents to bring back.
mkdir -p "$flow_dir/fresh"
APPDATA="$flow_dir/fresh" flow_start_editor "$flow_dir/editor.log" "$editor" --size "$size" || exit 1
flow_key Escape
dialog_x=$((width / 2 - 215)) dialog_y=$((height / 2 - 190))
xdotool key ctrl+n
flow_wait "the New Document dialog" flow_idle
xdotool mousemove $((dialog_x + 163)) $((dialog_y + 141)) keydown ctrl click 1 keyup ctrl
xdotool key ctrl+a type 1234 && xdotool key Tab && xdotool type 607 && xdotool key Tab && xdotool type 72 &&
  xdotool key Tab
flow_wait "the typed size to settle" flow_idle
flow_click $((dialog_x + 392)) $((dialog_y + 280))  # Create
flow_wait "the new document" flow_idle
flow_quit
cp "$flow_dir/fresh/Tavorline/workspace.json" "$work/$size-workspace.json" || fail "$size: no workspace written on quitting"
PART
flow_run_sizes 150 window

for size in "${flow_sizes[@]}"; do
  expected=$(for n in $(seq 10 49); do echo "2$n.0 1$n.0 20.0"; done)
  rects=$(python3 "$here/lib/document.py" rects "$work/$size-typed.lx.png" 2>/dev/null || echo "(unreadable)")
  [[ "$rects" == "$expected" ]] ||
    fail "$size: W, Tab, X left the rectangles at (x w h): $(diff <(echo "$expected") <(echo "$rects") | grep '^>' | sed -n 1,5p | tr '\n' ' ')"
  texts=$(python3 "$here/lib/document.py" texts "$work/$size-typed.lx.png" 2>/dev/null || echo "(unreadable)")
  [[ "$texts" == "$(cat "$work/$size-texts.txt" 2>/dev/null)" ]] ||
    fail "$size: the texts ended with Escape are $(tr '\n' ' ' <<<"$texts")"
  named=$(python3 "$here/lib/document.py" names "$work/$size-named.lx.png" 2>/dev/null | tr '\n' ' ')
  [[ "$named" == "$(echo N{10..19}) PairPair "* ]] || fail "$size: the names typed before Tab and pasted are $named"
  [[ $(wc -w <<<"$named") == 62 ]] || fail "$size: after the paste in the name field the page holds $(wc -w <<<"$named") objects, not 62"
  expected=$(for n in $(seq 10 19); do echo "2$n.0 3$n.0 4$n.0"; done)
  rects=$(python3 "$here/lib/document.py" rects "$work/$size-named.lx.png" 2>/dev/null | sed -n 1,10p || echo "(unreadable)")
  [[ "$rects" == "$expected" ]] ||
    fail "$size: name, Tab, W, Tab, Tab, H left the rectangles at (x w h): $(diff <(echo "$expected") <(echo "$rects") | grep '^>' | sed -n 1,5p | tr '\n' ' ')"
  fill=$(python3 "$here/lib/document.py" rect "$work/$size-colour.lx.png" 2>/dev/null || echo "(unreadable)")
  [[ "$fill" == "[51,102,204,255] 210.0" ]] || fail "$size: Ctrl+S with the popover open saved the first rectangle as $fill"
  made=$(python3 -c 'import json, sys
print(" ".join("%gx%g@%d" % (d["width"], d["height"], d["dpi"]) for d in json.load(open(sys.argv[1]))["documents"]))' \
    "$work/$size-workspace.json" 2>/dev/null || echo "(unreadable)")
  [[ " $made " == *" 1234x607@72 "* ]] || fail "$size: New Document made $made, not 1234x607@72"
done
flow_end "typed keys"
