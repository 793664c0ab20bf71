#!/usr/bin/env bash
# Runs the real editor (not in screenshot mode) under a virtual display with
# its configuration in a scratch folder: a normal run writes
# "workspace.json" soon after its window shows, and a saved snapshot with
# the Light theme comes back at the next start with a light status line
# (window captured with xwd, pixel read from the XWD file). A snapshot the
# start refuses is kept beside as "workspace.refused.json" before the next
# auto-save writes a new one.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

flow_part window <<'PART'
snapshot="$APPDATA/Tavorline/workspace.json"

# The status line's left margin: the window's bottom row, 3 pixels in.
status_line_at="3 -1"

# A normal run writes the snapshot, its documents included, by itself.
if flow_start_editor "$work/editor.log" "$editor" --demo; then
  flow_wait_file "$snapshot" "workspace.json to be written" || fail "no workspace.json"
  flow_wait_pixel $status_line_at "50 50 50" ||
    fail "a dark start does not show the status line in the dark panel_alt (50 50 50)"
  flow_stop_editor
  if [[ -s $snapshot ]]; then
    head -c 40 "$snapshot" | grep -q '^{"version":1,"theme_mode":"System",' || fail "unexpected start: $(head -c 60 "$snapshot")"
    grep -q '"documents":\[{"name":' "$snapshot" || fail "the snapshot holds no document"
    grep -q '"active_doc":0}$' "$snapshot" || fail "the snapshot does not end with active_doc"
  fi
fi

# The same snapshot with the Light theme gives a light status line.
if [[ -s "$snapshot" ]]; then
  sed -i 's/^{"version":1,"theme_mode":"System",/{"version":1,"theme_mode":"Light",/' "$snapshot"
  if flow_start_editor "$work/editor.log" "$editor"; then
    flow_wait_pixel $status_line_at "196 196 196" ||
      fail "a Light snapshot does not show the status line in the light panel_alt (196 196 196)"
    flow_stop_editor
  fi
fi

# A refused snapshot (one bad byte) is moved aside, whole, before the
# auto-save replaces it.
if [[ -s "$snapshot" ]]; then
  refused="$APPDATA/Tavorline/workspace.refused.json"
  sed -i 's/^{"version":1,"theme_mode":"Light",/{"version":1,"theme_mode":"Li\xffht",/' "$snapshot"
  cp "$snapshot" "$work/refused.json"
  if flow_start_editor "$work/editor.log" "$editor"; then
    flow_wait_file "$snapshot" "a new workspace.json after the refused one" || fail "no new workspace.json"
    flow_keep_capture refused
    flow_stop_editor
    cmp -s "$refused" "$work/refused.json" || fail "the refused snapshot was not kept as workspace.refused.json"
    head -c 40 "$snapshot" | grep -q '^{"version":1,"theme_mode":"System",' ||
      fail "the new snapshot should start afresh: $(head -c 60 "$snapshot")"
  fi
fi
PART
flow_run 120 window || fail "the window flow did not pass"
flow_end "workspace auto-save"
