#!/usr/bin/env bash
# The editor in screenshot mode with the File menu open (--state menu): the
# File title and the first row carry the highlight, the popup's border stands
# at x = 6 under the title, and all ten titles show their mnemonic underline.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# Pixel (x, y) is within 6 of "R G B" in every channel.
expect_pixel() { flow_expect_pixel "$shot" "$1" "$2" "$3" "$4" 6; }

shot="$work/menu.bmp"
flow_display 60 "$editor" --demo --state menu --screenshot "$shot" 2>/dev/null || fail "screenshot run exited with $?"
[[ -f "$shot" ]] || { fail "no screenshot"; exit 1; }

# Dark palette: selection (56, 152, 255) at 38 % over the panel (60, 60, 60).
highlight="58 95 134"
expect_pixel 9 6 "$highlight" "File title fill"
expect_pixel 6 12 "56 152 255" "File title outline"
expect_pixel 14 32 "$highlight" "first row fill"
expect_pixel 9 39 "56 152 255" "first row outline"
expect_pixel 6 300 "85 85 85" "popup border"
expect_pixel 7 300 "60 60 60" "popup fill"

# Ten underlines in the accent (58, 114, 168), 3 px above each title's
# bottom edge (y = 20): from x0 = centre − 3 × letters + 6 × mnemonic.
x=6
for title in File:0 Edit:0 View:0 Select:0 Modify:0 Text:0 Commands:0 Filters:2 Window:0 Help:0; do
  name=${title%%:*}
  mnemonic=${title##*:}
  middle=$(awk -v x="$x" -v n="${#name}" -v m="$mnemonic" 'BEGIN { w = n * 6.4 + 14; printf "%d", x + w / 2 - 3 * n + 6 * m + 3.5 }')
  expect_pixel "$middle" 20 "58 114 168" "underline of $name"
  x=$(awk -v x="$x" -v n="${#name}" 'BEGIN { print x + n * 6.4 + 14 + 2 }')
done

flow_end "menu screenshot"
