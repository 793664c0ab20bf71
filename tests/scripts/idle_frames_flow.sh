#!/usr/bin/env bash
# An editor left alone draws nothing: 3 s after the last input, the real
# window draws at most 2 frames over the next 10 s (its buffer swaps counted
# by the flow library's frame counter), with unsaved changes pending, on the
# demo and on a 10,000-object document after a select-all and a nudge. The
# auto-save and every other timer wait on the event loop's timeout instead.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
python3 "$here/../../bench/scripts/big_document.py" "$work/big.lx.png" 10000

flow_part window <<'PART'

# The frames drawn over 10 s once 3 s have passed without input: the time
# itself is what is measured here.
idle_frames() {
  local what=$1 start
  sleep 3
  start=$(flow_frame_count)
  sleep 10
  local drawn=$(($(flow_frame_count) - start))
  echo "$what: $drawn frame(s) in 10 s of idling"
  ((drawn <= 2)) || fail "$what draws $drawn frames in 10 s without input"
}

flow_start_editor "$work/editor.log" "$editor" --demo || exit 1
flow_key Escape  # the start-up splash
idle_frames "the demo, unsaved"
flow_stop_editor

flow_start_editor "$work/editor.log" "$editor" "$work/big.lx.png" || exit 1
flow_key Escape
flow_key ctrl+a
flow_key Right
idle_frames "10,000 objects after a nudge"
flow_stop_editor
PART
flow_run 100 window || fail "the window flow did not pass"
flow_end "idle frame"
