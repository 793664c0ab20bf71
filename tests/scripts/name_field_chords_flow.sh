#!/usr/bin/env bash
# The inspector's name field in the real editor, at 1360 × 860 and 960 × 640,
# with xdotool's own key timing (a chord's modifier often comes up in the
# frame of its key). Each round selects the next of 65 rectangles
# (Ctrl+Right), clicks the name field and renames the object: 50 rounds with
# Ctrl+A and typing, 15 with End, Shift+Home and typing. The saved file must
# hold every name as typed, never "Q17Q18" or "Q18Q17". Then one Ctrl+Z takes
# the last rename back, and a name typed then dropped with Escape changes
# nothing.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">'
  for i in $(seq 0 64); do
    echo "<rect x=\"$((10 + i % 13 * 30))\" y=\"$((10 + i / 13 * 30))\" width=\"20\" height=\"20\" fill=\"#e8a33d\"/>"
  done
  echo '</svg>'
} | flow_svg "$work/fixture.lx.png"

flow_part window <<'PART'
size="$1"
height=${size#*x}
# The name field under the kind title, from the inspector's top.
field_x=100 field_y=$((height - 98))

cp "$work/fixture.lx.png" "$flow_dir/drawing.lx.png"
flow_start_editor "$flow_dir/editor.log" "$editor" --new "$flow_dir/drawing.lx.png" --size "$size" || exit 1
flow_key Escape
flow_move 600 300

# A round as a person types it, all at xdotool's own pace.
for n in $(seq 10 59); do
  xdotool key ctrl+Right mousemove $field_x $field_y click 1
  xdotool key ctrl+a type "Q$n"
  xdotool key Return
done
for n in $(seq 60 74); do
  xdotool key ctrl+Right mousemove $field_x $field_y click 1
  xdotool key End key shift+Home type "H$n"
  xdotool key Return
done
save() {
  flow_save "$flow_dir/drawing.lx.png" "Ctrl+S to save the names"
  cp "$flow_dir/drawing.lx.png" "$work/$size-$1.lx.png"
}
save typed

# One undo takes the last rename back; a name typed and dropped with
# Escape leaves the one shown.
flow_key ctrl+z
xdotool mousemove $field_x $field_y click 1 key ctrl+a type Gone
xdotool key Escape
flow_wait "Escape to end the typing" flow_idle
save undone
flow_stop_editor
PART
flow_run_sizes 50 window
names() { python3 "$here/lib/document.py" names "$1" 2>/dev/null | tr '\n' ' ' || echo "(unreadable)"; }
expected=$(for n in $(seq 10 59); do echo "Q$n"; done; for n in $(seq 60 74); do echo "H$n"; done)
expected=$(tr '\n' ' ' <<<"$expected")
for size in "${flow_sizes[@]}"; do
  [[ "$(names "$work/$size-typed.lx.png")" == "$expected" ]] ||
    fail "$size: the saved names are \"$(names "$work/$size-typed.lx.png")\", not \"$expected\""
  [[ "$(names "$work/$size-undone.lx.png")" == "${expected% H74 } Rectangle " ]] ||
    fail "$size: after one Ctrl+Z and an Escape the names are \"$(names "$work/$size-undone.lx.png")\""
done
flow_end "name field chord"
