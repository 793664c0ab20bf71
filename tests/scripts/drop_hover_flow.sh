#!/usr/bin/env bash
# Files dragged over the real window under a virtual display, from an XDND
# source, read from window captures: while they are held over it the drop
# overlay shows (its accent frame 4 px inside the window's edge); a Leave
# takes it away, and so does a drop. A source that quits in the middle of a
# drag neither takes the editor down nor leaves the overlay behind for good.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
python3 "$here/lib/png.py" solid "$work/picture.png" 6 4 200 40 40 255

flow_part window <<'PART'
source_of() { "$flow_xlib_python" "$here/lib/xdnd_source.py" "$@"; }

# The overlay's frame crosses the tool palette at (4, 430).
frame_at="4 430"
accent="58 114 168"

flow_start_editor "$work/editor.log" "$editor" --new --size 1360x860 || exit 1
flow_key Escape  # the start-up splash
flow_move 700 820
flow_capture before
plain=$(flow_probe pixel "$flow_dir/before.xwd" $frame_at)

# Held over the window: the overlay; a Leave: gone.
source_of --hover-until "$work/leave" "$window" 600 400 "$work/picture.png" &
hover=$!
flow_wait_pixel $frame_at "$accent" hovering || fail "no drop overlay while the files are held over the window"
touch "$work/leave"
wait "$hover" || fail "the window did not answer the held drag"
flow_wait_pixel $frame_at "$plain" || fail "the drop overlay stayed after the drag left the window"

# Dropped: the picture is taken and the overlay goes.
source_of "$window" 600 400 "$work/picture.png" || fail "the drop was not taken"
flow_wait_pixel $frame_at "$plain" || fail "the drop overlay stayed after the drop"

# A source that quits mid-drag: the editor lives on, and the overlay goes
# once the source has been quiet for a while.
source_of --vanish "$window" 600 400 "$work/picture.png" || fail "the vanishing source could not start"
flow_wait_pixel $frame_at "$accent" vanished || fail "no drop overlay from the source that quit"
flow_wait_pixel $frame_at "$plain" || fail "the drop overlay of a source that quit did not time out"
flow_alive "$pid" || fail "the editor ended when a drag source quit mid-drag: $(tail -n 5 "$work/editor.log")"
flow_stop_editor
PART
flow_run 90 window || fail "the window flow did not pass"
flow_end "drop hover"
