#!/usr/bin/env bash
# File names in scripts the interface fonts lack: the real editor's file
# browser over a folder with "画像.png", "한국어.png", "ไทย.png" and
# "हिन्दी.png" draws their letters from the fallback fonts, baked into the
# atlas between frames, where a name whose characters no font has
# ("\u0378\u0378.png") keeps the missing-glyph box.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
mkdir -p "$HOME/Documents"
fixture="$work/fixture"
mkdir -p "$fixture"
box_name=$(printf '\xcd\xb8\xcd\xb8.png')  # U+0378 twice: no font has it
for name in "画像.png" "한국어.png" "ไทย.png" "हिन्दी.png" "$box_name"; do
  head -c 300 /dev/zero >"$fixture/$name"
done

(cd "$fixture" && flow_display 60 "$editor" --state file-dialog --new --screenshot "$work/browser.bmp") \
  2>"$work/err.txt" || fail "the screenshot run exited with $?: $(cat "$work/err.txt")"

# The default 1360 × 860 window centres the 780 × 500 browser; its rows'
# names start at x 494, on rows centred at y 320, 347, 374, … in the
# collation's order: the box name, Devanagari, Thai, Han, Hangul. Prints, for
# each named row, how many pixels of the first two characters differ from
# the box row's, and how many are ink (away from the row's background).
compare_names() {
  local file=$1 background row name middle differing
  background=$(flow_probe pixel "$file" 486 320)
  for row in "हिन्दी 347" "ไทย 374" "画像 401" "한국어 428"; do
    read -r name middle <<<"$row"
    differing=$(flow_probe differ "$file" "$file" 492 313 24 14 0 0 $((middle - 320)))
    echo "$name $differing $(ink "$file" 313 "$background") $(ink "$file" $((middle - 7)) "$background")"
  done
}
# The pixels of a name's first two characters from row TOP on that stand
# away from the background.
ink() { flow_probe count "$1" 492 "$2" 24 14 not near $3 60; }

if [[ -f "$work/browser.bmp" ]]; then
  while read -r name differing ink_box ink_name; do
    ((ink_box > 10 && ink_name > 10)) || fail "$name or the box is not drawn (ink $ink_name and $ink_box pixels)"
    # Drawn as boxes, the name would be the same two missing-glyph boxes.
    ((differing > 20)) || fail "$name is drawn like the missing-glyph box ($differing pixels differ)"
  done < <(compare_names "$work/browser.bmp")
else
  fail "no screenshot written"
fi

flow_end "file browser name"
