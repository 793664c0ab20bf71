#!/usr/bin/env bash
# The size dialogs typed into as they open, in the real editor at 1360 × 860
# and 960 × 640 at once, keys at xdotool's own pace:
# - 6 rounds of Ctrl+N with the width, Tab and the height typed right after
#   the chord, then Create: each new document has both sides (the workspace
#   written on Ctrl+Q read back);
# - 5 rounds of File ▸ Canvas Size… with the width, Tab and the height typed
#   right after the click, then Apply: the saved page has both sides;
# - a resolution typed in Canvas Size, Apply, then one Ctrl+Z: the saved
#   document has its old resolution back, and its size.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
flow_svg "$work/fixture.lx.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="20" width="80" height="60" fill="#e8a33d"/>
</svg>
SVG

flow_part new_document <<'PART'
size="$1"
keys() { sed 's/./& /g' <<<"$1"; }  # "607" as the keys 6, 0 and 7
width=${size%x*} height=${size#*x}
dialog_x=$((width / 2 - 215)) dialog_y=$((height / 2 - 190))
# The settings of a first start, with no documents to bring back.
mkdir -p "$flow_dir/fresh"
APPDATA="$flow_dir/fresh" flow_start_editor "$flow_dir/editor.log" "$editor" --size "$size" || exit 1
flow_key Escape
flow_move 5 300
for sides in 600x607 611x622 733x644 855x666 977x688 1099x700; do
  flow_wait "the window to settle" flow_idle
  # One xdotool call: the keys follow the chord at its own pace.
  xdotool key ctrl+n $(keys "${sides%x*}") Tab $(keys "${sides#*x}")
  flow_wait "the typed sides to settle" flow_idle
  [[ $sides != 600x607 ]] || flow_keep_capture "new-document-$size"
  flow_click $((dialog_x + 392)) $((dialog_y + 280))  # Create
  flow_move 5 300
done
flow_wait "the last document" flow_idle
flow_quit
cp "$flow_dir/fresh/Tavorline/workspace.json" "$work/$size-workspace.json" || fail "$size: no workspace written on quitting"
PART
flow_run_sizes 55 new_document

flow_part canvas_size <<'PART'
size="$1"
keys() { sed 's/./& /g' <<<"$1"; }
width=${size%x*} height=${size#*x}
dx=$((width / 2 - 280)) dy=$((height / 2 - 170))
file="$flow_dir/drawing.lx.png"
cp "$work/fixture.lx.png" "$file"
flow_start_editor "$flow_dir/editor.log" "$editor" --new "$file" --size "$size" || exit 1
flow_key Escape
flow_move 5 300
open_canvas_size() {
  flow_wait "the window to settle" flow_idle
  flow_click 19 12
  flow_move 53 484  # File ▸ Canvas Size…
}
for sides in 600x607 611x622 733x644 855x666 977x688; do
  open_canvas_size
  xdotool click 1 key $(keys "${sides%x*}") Tab $(keys "${sides#*x}")
  flow_wait "the typed sides to settle" flow_idle
  [[ $sides != 600x607 ]] || flow_keep_capture "canvas-size-$size"
  flow_click $((dx + 527)) $((dy + 229))  # Apply
  flow_move 5 300
  flow_save "$file" "Ctrl+S after Canvas Size $sides"
  made=$(flow_info "$file" width)x$(flow_info "$file" height)
  [[ $made == "$sides" ]] || fail "$size: ${sides%x*}, Tab, ${sides#*x} typed as Canvas Size opened made the page $made"
done

# The resolution alone, typed: Apply adds no step of its own, so one Ctrl+Z
# gives the old resolution back.
open_canvas_size
flow_click 53 484
flow_wait "Canvas Size to open" flow_idle
xdotool mousemove $((dx + 250)) $((dy + 178)) keydown ctrl click 1 keyup ctrl
xdotool key ctrl+a type 300
xdotool key Return
flow_wait "the typed resolution to settle" flow_idle
flow_click $((dx + 527)) $((dy + 229))  # Apply
flow_move 5 300
flow_save "$file" "Ctrl+S after the resolution"
flow_expect_info "$file" dpi 300 "$size: the resolution typed in Canvas Size"
flow_key ctrl+z
flow_save "$file" "Ctrl+S after one Ctrl+Z"
flow_expect_info "$file" dpi 144 "$size: one Ctrl+Z after the resolution and Apply"
made=$(flow_info "$file" width)x$(flow_info "$file" height)
[[ $made == 977x688 ]] || fail "$size: one Ctrl+Z after the resolution and Apply left the page $made"
flow_stop_editor
PART
flow_run_sizes 55 canvas_size

for size in "${flow_sizes[@]}"; do
  made=$(python3 -c 'import json, sys
print(" ".join("%gx%g" % (d["width"], d["height"]) for d in json.load(open(sys.argv[1]))["documents"]))' \
    "$work/$size-workspace.json" 2>/dev/null || echo "(unreadable)")
  for sides in 600x607 611x622 733x644 855x666 977x688 1099x700; do
    [[ " $made " == *" $sides "* ]] || fail "$size: ${sides%x*}, Tab, ${sides#*x} typed after Ctrl+N made none of its size: $made"
  done
done
flow_end "size dialogs typed into as they open"
