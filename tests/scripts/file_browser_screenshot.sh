#!/usr/bin/env bash
# The file browser drawn by the real editor ("--state file-dialog") over a
# fixture folder: the capture shows its table header strip and the
# accent-filled Open button in the palette's colours at their places.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
mkdir -p "$HOME/Documents"
fixture="$work/fixture"
mkdir -p "$fixture/assets" "$fixture/exports"
for name in logo.png "Banner Final.lx.png" photo.JPEG notes.txt SETUP.EXE setup.exe; do
  head -c 3000 /dev/zero >"$fixture/$name"
done

(cd "$fixture" && flow_display 60 "$editor" --state file-dialog --new --screenshot "$work/browser.bmp") \
  2>"$work/err.txt" || fail "the screenshot run exited with $?: $(cat "$work/err.txt")"
if [[ -f "$work/browser.bmp" ]]; then
  # The default 1360 × 860 window centres the 780 × 500 browser; its list
  # takes the height the rows below it leave, so Open sits at its foot.
  flow_expect_pixel "$work/browser.bmp" 700 293 "50 50 50" "the table header strip (panel_alt)"
  flow_expect_pixel "$work/browser.bmp" 306 652 "58 114 168" "the Open button (the accent)"
else
  fail "no screenshot written"
fi

flow_end "file browser screenshot"
