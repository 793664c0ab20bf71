#!/usr/bin/env bash
# Input that comes and goes between two frames, as a quick click, a
# touchpad tap or a slow frame gives, in the real editor: the editor is
# stopped while xdotool presses and releases, so both reach it at once, and
# nothing moves afterwards. A panel group's "»" button and the Styles picker
# show their popups, Custom Theme's Apply shows the light chrome, and a
# quick Ctrl+A then typing replaces the Find field's text.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Clicks at (X, Y) with press and release inside one frame.
quick_click() {
  flow_paused xdotool mousemove --window "$window" "$1" "$2" mousedown 1 mouseup 1
  flow_pointer="$1 $2"
}
# Waits, with no further input, for the region (X, Y, W × H) to differ from
# capture REF; says how long it took.
shows() {
  local what=$1 started=$EPOCHREALTIME
  shift
  if flow_wait_region_change "$@"; then
    echo "$what shown after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s"
  else
    fail "$what is not shown without further input"
  fi
}

# 1360 × 860, the Expanded Mode dock at the right edge.
flow_start_editor "$work/editor.log" "$editor" --demo --size 1360x860 || exit 1
flow_key Escape  # the start-up splash

# The first group's "»": its tab list opens below it (over the rows from
# y 135 on, clear of the button's tooltip).
flow_move 700 500
flow_capture before-more
quick_click 1276 86
shows 'the "»" popup' before-more after-more 1268 135 60 40
flow_click 1276 86  # the button closes its popup again

# The Styles tab of the third group, then its library picker.
flow_click 1156 468
flow_move 700 500
flow_capture before-styles
quick_click 1225 495
shows "the Styles picker's list" before-styles after-styles 1140 510 190 40
flow_click 1225 495

# Custom Theme from the theme menu, reset to light and applied with a quick
# click: the status line turns light.
flow_click 1055 12
flow_click 1068 103
flow_click 607 664
quick_click 741 664
flow_wait_pixel 3 -1 "196 196 196" || fail "Apply does not show the light chrome without further input"

flow_stop_editor

# Find and Replace takes the keyboard as it opens: typed text goes into its
# Find field. A quick Ctrl+A and typing then replace it ("Tav" matches the
# demo's texts, "zzzTav" would match nothing, like "zzz").
flow_start_editor "$work/editor.log" "$editor" --demo --size 1360x860 || exit 1
flow_key Escape  # the start-up splash
flow_key ctrl+f
flow_type zzz
flow_capture no-match
flow_paused bash -c 'xdotool key --window "$1" ctrl+a && xdotool type --window "$1" --delay 15 Tav' - "$window"
shows "the matches of the replaced Find text" no-match matches 445 420 260 16

flow_stop_editor
exit $((failures != 0))
INNER

source "$here/lib/flow.sh"
if flow_display 90 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "quick input checks passed"
else
  echo "quick input checks failed" >&2
  exit 1
fi
