#!/usr/bin/env bash
# Runs the real editor under a virtual display in screenshot mode and checks
# the captured window: its size, the palette colours of the fixed regions,
# that nothing is written into the user's configuration, and the failure
# without any display.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

run_editor() {
  flow_display 60 "$editor" "$@"
}

# Default size, the message, the exit code.
if run_editor --demo --screenshot "$work/out.png" 2>"$work/err.txt"; then
  grep -qx "Screenshot saved to $work/out.png" "$work/err.txt" || fail "no 'Screenshot saved to' message: $(cat "$work/err.txt")"
  [[ -f "$work/out.png" ]] && size=$(flow_png_size "$work/out.png") || size=none
  [[ "$size" == "1360x860" ]] || fail "default window is $size, not 1360x860"
  pngcheck -q "$work/out.png" >/dev/null || fail "the PNG does not pass pngcheck"
else
  fail "screenshot run exited with $?"
fi

# A file named on the command line opens (or fails to) without disturbing the run.
for input in "$work/out.png" "$work/missing.lx.png"; do
  rm -f "$work/opened.png"
  run_editor "$input" --screenshot "$work/opened.png" 2>/dev/null || fail "opening $input exited with $?"
  [[ -f "$work/opened.png" ]] || fail "no screenshot after opening $input"
done

# --size, raised to the minimum and capped at the maximum.
for case in "1600x900 1600x900" "800x500 960x640" "infx700 16384x700"; do
  read -r given expected <<<"$case"
  rm -f "$work/size.png"
  run_editor --size "$given" --screenshot "$work/size.png" 2>/dev/null || fail "--size $given exited with $?"
  [[ -f "$work/size.png" ]] && size=$(flow_png_size "$work/size.png") || size=none
  [[ "$size" == "$expected" ]] || fail "--size $given gave $size, not $expected"
done

# The margins of the menu bar and the status line show the dark palette.
run_editor --demo --screenshot "$work/colours.bmp" 2>/dev/null || fail "BMP run exited with $?"
if [[ -f "$work/colours.bmp" ]]; then
  flow_expect_pixel "$work/colours.bmp" 3 1 "60 60 60" "the menu bar margin (the dark panel)"
  flow_expect_pixel "$work/colours.bmp" 3 859 "50 50 50" "the status line margin (the dark panel_alt)"
else
  fail "no BMP written"
fi

# Windows opened from the command line sit where their tables put them at
# 1360 × 860: the 1 px frame runs along each given edge, with something else
# just outside it. A height of 0 fits the content, so the bottom is not checked.
check_frame() {
  local file=$1 name=$2 left=$3 top=$4 width=$5 height=$6
  local right=$((left + width - 1)) middle=$((top + 60))
  local border
  border=$(flow_probe pixel "$file" "$left" "$middle")
  [[ "$(flow_probe pixel "$file" $((left - 1)) "$middle")" != "$border" ]] || fail "$name: no left edge at x=$left"
  [[ "$(flow_probe pixel "$file" "$right" "$middle")" == "$border" ]] || fail "$name: no right edge at x=$right"
  [[ "$(flow_probe pixel "$file" $((right + 1)) "$middle")" != "$border" ]] || fail "$name: wider than $width"
  [[ "$(flow_probe pixel "$file" $((left + 40)) "$top")" == "$border" ]] || fail "$name: no top edge at y=$top"
  if [[ $height -gt 0 ]]; then
    local bottom=$((top + height - 1))
    [[ "$(flow_probe pixel "$file" $((left + 40)) "$bottom")" == "$border" ]] || fail "$name: no bottom edge at y=$bottom"
    [[ "$(flow_probe pixel "$file" $((left + 40)) $((bottom + 1)))" != "$border" ]] || fail "$name: taller than $height"
  fi
}
while read -r name left top width height options; do
  rm -f "$work/window.bmp"
  # shellcheck disable=SC2086
  run_editor --demo $options --screenshot "$work/window.bmp" 2>/dev/null || fail "$options exited with $?"
  if [[ -f "$work/window.bmp" ]]; then
    check_frame "$work/window.bmp" "$name" "$left" "$top" "$width" "$height"
  else
    fail "no screenshot with $options"
  fi
done <<'WINDOWS'
About 375 200 610 440 --about
Welcome 368 224 624 412 --splash
FindReplace 437 240 486 0 --state find-replace
FileBrowser 290 180 780 500 --state file-dialog
WINDOWS

# A screenshot that was not written says why and fails: an unsupported
# extension, and a folder that cannot be written.
# (A folder without write permission holds nothing back from root.)
targets=("$work/out.tga" "$work/no/such/folder/out.png" "$work/plain.txt/out.png")
touch "$work/plain.txt"
mkdir -p "$work/locked"
if [[ $(id -u) -ne 0 ]]; then
  chmod 0500 "$work/locked"
  targets+=("$work/locked/out.png")
fi
for target in "${targets[@]}"; do
  if run_editor --screenshot "$target" 2>"$work/unsaved.txt"; then
    fail "the screenshot run for $target exited with 0"
  fi
  [[ ! -e "$target" ]] || fail "$target was written"
  grep -q "^Screenshot not saved to $target: " "$work/unsaved.txt" || fail "no reason for $target: $(cat "$work/unsaved.txt")"
  grep -q "Screenshot saved" "$work/unsaved.txt" && fail "the run for $target reported a saved screenshot"
done
chmod 0700 "$work/locked"
[[ -z "$(ls -A "$work/locked")" ]] || fail "the locked folder holds $(ls -A "$work/locked")"

# Screenshot runs keep the toolkit memory and the workspace out of the user's folders.
leftovers=$(find "$APPDATA" "$XDG_CONFIG_HOME" "$HOME" -type f)
[[ -z "$leftovers" ]] || fail "screenshot runs wrote into the configuration folders: $leftovers"

# Without a display the editor says why and fails.
if env -u DISPLAY -u WAYLAND_DISPLAY "$editor" --demo 2>"$work/nodisplay.txt"; then
  fail "the editor started without a display"
fi
grep -q "^Tavorline could not start: " "$work/nodisplay.txt" || fail "no start failure message: $(cat "$work/nodisplay.txt")"

flow_end "desktop screenshot"
