#!/usr/bin/env bash
# The file browser drawn by the real editor ("--state file-dialog") over a
# fixture folder: the capture shows its table header strip and the
# accent-filled Open button in the palette's colours at their places.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
mkdir -p "$HOME/Documents"
flow_dir="$work"
source "$here/lib/flow.sh"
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
  header=$(flow_bmp_pixel "$work/browser.bmp" 700 293)
  button=$(flow_bmp_pixel "$work/browser.bmp" 306 652)
  [[ "$header" == "50 50 50" ]] || fail "the table header strip is ($header), not panel_alt (50 50 50)"
  [[ "$button" == "58 114 168" ]] || fail "the Open button is ($button), not the accent (58 114 168)"
else
  fail "no screenshot written"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "file browser screenshot checks passed"
