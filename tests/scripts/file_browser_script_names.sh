#!/usr/bin/env bash
# File names in scripts the interface fonts lack: the real editor's file
# browser over a folder with "画像.png", "한국어.png", "ไทย.png" and
# "हिन्दी.png" draws their letters from the fallback fonts, baked into the
# atlas between frames, where a name whose characters no font has
# ("\u0378\u0378.png") keeps the missing-glyph box.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"
mkdir -p "$HOME/Documents"
flow_dir="$work"
source "$here/lib/flow.sh"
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
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
step = bits // 8
row = (width * step + 3) // 4 * 4
def pixel(x, y):
    o = offset + (height - 1 - y) * row + x * step
    return data[o + 2], data[o + 1], data[o]
def cells(middle):
    return [pixel(x, y) for y in range(middle - 7, middle + 7) for x in range(492, 516)]
box = cells(320)
background = pixel(486, 320)
ink = lambda cs: sum(1 for p in cs if sum(abs(a - b) for a, b in zip(p, background)) > 60)
for name, middle in (("हिन्दी", 347), ("ไทย", 374), ("画像", 401), ("한국어", 428)):
    named = cells(middle)
    print(name, sum(1 for a, b in zip(box, named) if a != b), ink(box), ink(named))
PY
}

if [[ -f "$work/browser.bmp" ]]; then
  while read -r name differing ink_box ink_name; do
    ((ink_box > 10 && ink_name > 10)) || fail "$name or the box is not drawn (ink $ink_name and $ink_box pixels)"
    # Drawn as boxes, the name would be the same two missing-glyph boxes.
    ((differing > 20)) || fail "$name is drawn like the missing-glyph box ($differing pixels differ)"
  done < <(compare_names "$work/browser.bmp")
else
  fail "no screenshot written"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "file browser name checks passed for CJK, Hangul, Thai and Devanagari"
