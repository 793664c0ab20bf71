#!/usr/bin/env bash
# Drives a flat save through the real editor under a virtual display: Save
# As "poster.png" writes the picture but leaves the tab modified, so Ctrl+W
# still asks; the question offers the layered file, whose browser proposes
# "poster.lx.png", and that save keeps both objects, after which the tab
# closes. Then, at 1360 × 860 and 960 × 640 at once, the demo saved under a
# name without an extension ("mine", which holds the layered document) is
# exported onto itself: Export proposes "mine", Enter and Replace write it,
# and it still holds all 22 objects; an export of the flat PNG kind onto it
# (through "mine.png", a link to it) is refused, with no Replace question,
# and leaves it as it was. The files are read back with the command line.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle at (20, 20) on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/f0.lx.png" >/dev/null

flow_part window <<'PART'
cd "$work"
# At 1360 × 860: the Save browser's file name field at y = 614 and Save at
# (339, 652); the Save changes? question about a flat file has its first
# button at (495, 453), below the two lines of its question.
flow_start_editor "$work/editor.log" "$editor" --size 1360x860 --new f0.lx.png
# A second object: the document now differs from every file.
flow_move 600 400
flow_key ctrl+a
flow_key ctrl+c
flow_key ctrl+v

flow_key ctrl+shift+s
flow_click 700 614
flow_key ctrl+a
flow_type poster.png
flow_key Return
flow_wait_file "$work/poster.png"
flow_keep_capture saved-flat

# Still modified: closing asks, and its first button saves the layered file.
flow_key ctrl+w
flow_keep_capture close-question
flow_click 495 453
flow_keep_capture layered-browser
flow_click 339 652
flow_wait_file "$work/poster.lx.png"
flow_keep_capture closed
flow_stop_editor
PART
flow_run 120 window || { fail "the flat save run did not finish"; flow_end "flat save flow"; }
flow_expect_info "$work/poster.png" objects 1 "the flattened picture"
flow_expect_info "$work/poster.lx.png" objects 2 "the question's save of the whole document"

"$editor" export --demo "$work/demo.lx.png" >/dev/null
flow_part export <<'PART'
size="$1"
cd "$flow_dir"
cp "$work/demo.lx.png" mine
ln -s mine mine.png
# The Export browser's name field, and the Replace question's first button,
# at each size.
if [[ $size == 1360x860 ]]; then name_at="700 592" replace_at="480 477"; else name_at="500 458" replace_at="280 367"; fi

flow_start_editor "$flow_dir/editor.log" "$editor" --size "$size" --new mine
flow_key Escape         # the start-up splash
stamp=$(flow_stamp mine)
flow_key ctrl+shift+r   # Export proposes the document's own file
flow_key Return
flow_keep_capture "replace-question-$size"
flow_click $replace_at
flow_wait_file_change mine "$stamp" "Export onto mine after Replace" || fail "$size: Replace wrote nothing"
flow_keep_capture "exported-$size"

stamp=$(flow_stamp mine)
flow_key ctrl+shift+r
flow_click $name_at
flow_key ctrl+a
flow_type mine.png
flow_key Return
flow_wait "the refusal to settle" flow_idle
flow_keep_capture "refused-$size"
flow_click $replace_at  # where Replace would be, had it asked (else a row of the list)
flow_wait "the window to settle" flow_idle
[[ "$(flow_stamp mine)" == "$stamp" ]] || fail "$size: the flat export onto mine was written"
[[ -L mine.png ]] || fail "$size: the link mine.png was replaced"
flow_stop_editor
PART
flow_run_sizes 60 export
for size in "${flow_sizes[@]}"; do
  flow_expect_info "$work/$size/mine" objects 22 "$size: the document's own file after its exports"
done
flow_end "flat save flow"
