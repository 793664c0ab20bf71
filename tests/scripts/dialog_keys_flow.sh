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
# - File > Open Recent > an entry closes the File menu;
# - Find and Replace opened a second time takes typing and Tab as the first
#   time (each Replace All renames the rectangles, the saved file read back);
# - the Command Palette opened again at once after Enter ran an entry (the
#   keys reaching it together) replaces its query: both entries run;
# - a drag on Canvas Size's Resolution field, kept by Cancel, marks the
#   document modified (Ctrl+Q asks) and one Ctrl+Z takes it back;
# - Escape with Page Setup's Paper Size list open closes only the list.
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

flow_part again <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
cp "$work/fixture.lx.png" "$flow_dir/again.lx.png"
file="$flow_dir/again.lx.png"
flow_start_editor "$flow_dir/again.log" "$editor" --new "$file" --size "$size" || exit 1
flow_key Escape
flow_move 5 300
# The centred dialogs' places: from the window's centre.
cx=$((width / 2)) cy=$((height / 2))
# The window before a dialog opens, then whether the dialog shows over its middle.
settled() { flow_move 5 300 && flow_wait "the window to settle" flow_capture_steady before; }
dialog_shows() { flow_region_changed before "$1" $((cx - 100)) $((cy - 60)) 200 80; }
document() { python3 "$flow_lib/document.py" names "$1" | sort -u | tr '\n' ' '; }

# Find and Replace, twice: typed and tabbed at xdotool's own pace.
replace_names() {
  settled
  xdotool key ctrl+f
  flow_wait "Find and Replace to open" dialog_shows find || fail "$size: Ctrl+F showed no Find and Replace"
  xdotool type "$1"
  xdotool key Tab
  xdotool type "$2"
  flow_click $((cx - 125)) $((cy + 30))  # Replace All
  flow_key Escape
}
replace_names Rectangle Box
replace_names Box Crate
flow_save "$file" "Ctrl+S after the two Replace All"
[[ "$(document "$file")" == "Crate " ]] || fail "$size: after two Replace All the names are $(document "$file")"

# The palette: Enter runs the star, the palette opens again at once and its
# new query runs the layer.
layers=$(flow_info "$file" layers) objects=$(flow_info "$file" objects)
settled
xdotool key ctrl+k
flow_wait "the palette to open" dialog_shows palette || fail "$size: Ctrl+K showed no palette"
xdotool type autoshape.star
# Enter, Ctrl+K and the new query reach the editor at once.
flow_paused bash -c 'xdotool key --window "$1" Return ctrl+k && xdotool type --window "$1" layer.add' - "$window"
flow_wait "the palette to open again" flow_idle
xdotool key Return
flow_wait "the palette's entries to run" flow_idle
flow_key Escape  # a palette left open by a query that found nothing
flow_save "$file" "Ctrl+S after the palette"
flow_expect_info "$file" objects $((objects + 1)) "$size: the palette's star"
flow_expect_info "$file" layers $((layers + 1)) "$size: the palette's layer, its query typed at once"

# Canvas Size: a drag on Resolution over several frames, then Cancel.
dx=$((cx - 280)) dy=$((cy - 170))
settled
flow_click 19 12
flow_click 53 484  # File ▸ Canvas Size…
flow_wait "Canvas Size to open" dialog_shows canvas || fail "$size: no Canvas Size dialog"
flow_drag $((dx + 250)) $((dy + 178)) $((dx + 270)) $((dy + 178)) 5
flow_click $((dx + 123)) $((dy + 229))  # Cancel
flow_key ctrl+q
flow_wait "the quit to be asked about" flow_idle
flow_alive "$pid" || { fail "$size: Ctrl+Q quit without asking after the resolution changed"; exit 1; }
flow_key Escape  # the prompt's Cancel
flow_save "$file" "Ctrl+S after the resolution drag"
dragged=$(flow_info "$file" dpi)
((dragged > 144)) || fail "$size: the drag left the resolution at $dragged"
flow_key ctrl+z
flow_save "$file" "Ctrl+S after one Ctrl+Z"
flow_expect_info "$file" dpi 144 "$size: one Ctrl+Z after the drag to $dragged"

# Page Setup: Escape with the Paper Size list open closes the list alone.
px=$((cx - 220)) py=$((cy - 180))
settled
flow_click 19 12
flow_click 53 421  # File ▸ Page Setup…
flow_wait "Page Setup to open" dialog_shows setup || fail "$size: no Page Setup dialog"
flow_move $((px + 165)) $((py + 88))  # over Paper Size
flow_capture_steady setup
flow_click $((px + 165)) $((py + 88))
flow_wait "the Paper Size list" flow_region_changed setup list $((px + 60)) $((py + 100)) 200 80 ||
  fail "$size: the Paper Size list did not open"
flow_key Escape
as_before() { flow_capture "$1" && (($(flow_probe differ "$(flow_capture_path setup)" "$(flow_capture_path "$1")" 0 26 "$width" $((height - 48))) == 0)); }
flow_wait "Escape to close the list alone" as_before escaped || fail "$size: Escape did more than close the list"
flow_key Escape
flow_move 5 300
closed() { flow_capture closed && (($(flow_probe differ "$(flow_capture_path before)" "$(flow_capture_path closed)" $px $py 440 200) == 0)); }
flow_wait "the second Escape to close Page Setup" closed || fail "$size: the second Escape left Page Setup open"
flow_stop_editor
PART
flow_run_sizes 90 again
flow_end "dialog and field key"
