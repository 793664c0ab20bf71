#!/usr/bin/env bash
# Keys where the user is typing, in the real editor at 1360 × 860 and
# 960 × 640 at once, keys at xdotool's own pace:
# - Tab and Ctrl+A in the New Document dialog leave the panels shown and
#   the selection as it was (the window after Escape closed the dialog is
#   the window before it opened);
# - "1,5" typed into the inspector's W field (Ctrl+click, Enter) leaves the
#   rectangle's width as it was (the saved file read back);
# - a press on the canvas that closes the Fill swatch's popover keeps the
#   rectangle selected;
# - File > Open Recent > an entry closes the File menu.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
flow_svg "$work/fixture.lx.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="20" width="80" height="60" fill="#e8a33d"/>
  <rect x="300" y="200" width="80" height="60" fill="#3d8be8"/>
</svg>
SVG

flow_part window <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
# The fitted 400 × 300 page: its corner and zoom; the inspector's W field.
if [[ $size == 1360x860 ]]; then page_x=248 page_y=133 zoom=170; else page_x=180 page_y=122 zoom=104; fi
on_page() { echo $((page_x + $1 * zoom / 100)) $((page_y + $2 * zoom / 100)); }
w_x=206 w_y=$((height - 113))

cp "$work/fixture.lx.png" "$flow_dir/drawing.lx.png"
flow_start_editor "$flow_dir/editor.log" "$editor" --new "$flow_dir/drawing.lx.png" --size "$size" || exit 1
flow_key Escape
flow_click $(on_page 60 50)  # the first rectangle
flow_move $(on_page 200 150)
flow_wait "the selection to show" flow_idle
flow_capture before

# New Document: Tab and Ctrl+A stay in the dialog; Escape closes it.
xdotool key ctrl+n
flow_wait "the New Document dialog" flow_region_changed before dialog $((width / 2 - 100)) $((height / 2 - 100)) 200 100 ||
  fail "$size: Ctrl+N showed no New Document dialog"
xdotool key Tab
xdotool key ctrl+a
flow_wait "Tab and Ctrl+A to settle" flow_idle
xdotool key Escape
flow_wait "Escape to close the dialog" flow_idle
flow_capture after
# All but the status line.
changed=$(flow_probe differ "$(flow_capture_path before)" "$(flow_capture_path after)" 0 0 "$width" $((height - 22)))
((changed == 0)) || fail "$size: Tab and Ctrl+A in New Document changed $changed pixels of the window behind it"

# "1,5" into W: Ctrl+click turns the field into text, Enter commits it.
cp "$flow_dir/drawing.lx.png" "$flow_dir/before.lx.png"
xdotool mousemove $w_x $w_y keydown ctrl click 1 keyup ctrl
xdotool key ctrl+a type 1,5
xdotool key Return
flow_wait "the typed width to settle" flow_idle
flow_move $(on_page 200 150)
flow_save "$flow_dir/drawing.lx.png" "Ctrl+S after the typed width"
document() { python3 "$flow_lib/document.py" object "$1"; }
[[ "$(document "$flow_dir/drawing.lx.png")" == "$(document "$flow_dir/before.lx.png")" ]] ||
  fail "$size: \"1,5\" in W changed the rectangle to $(document "$flow_dir/drawing.lx.png")"

# A press on the canvas that closes the fill swatch's popover does only
# that: the rectangle stays selected.
flow_wait "the saved window to settle" flow_idle
flow_capture selected
flow_click 387 $((height - 114))  # the Fill swatch
flow_wait "the swatch popover" flow_region_changed selected popover 0 0 "$width" $((height - 22)) ||
  fail "$size: the Fill swatch showed no popover"
flow_click $(on_page 350 40)  # an empty spot of the page, off the popover
flow_move $(on_page 200 150)
flow_wait "the popover to close" flow_idle
flow_capture closed
changed=$(flow_probe differ "$(flow_capture_path selected)" "$(flow_capture_path closed)" 0 0 "$width" $((height - 22)))
((changed == 0)) || fail "$size: the press that closed the popover changed $changed pixels (the selection?)"

# File > Open Recent > the entry: the File menu closes.
title() { flow_capture title && flow_probe pixel "$(flow_capture_path title)" 12 5; }
closed=$(title)
flow_click 24 12
[[ "$(title)" != "$closed" ]] || fail "$size: the File menu title shows no open menu"
flow_click 57 101   # Open Recent ▸
flow_click 310 100  # drawing.lx.png
title_closed() { [[ "$(title)" == "$closed" ]]; }
flow_wait "the File menu to close" title_closed || fail "$size: choosing an Open Recent entry left the File menu open"
flow_stop_editor
PART
flow_run_sizes 55 window
flow_end "dialog and field key"
