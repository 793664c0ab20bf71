#!/usr/bin/env bash
# File names in a script the interface fonts lack: the real editor's file
# browser over a folder with "画像.png" draws its characters from the
# fallback font, baked into the atlas between frames, where a name whose
# characters no font has ("\u0378\u0378.png") keeps the missing-glyph box.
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
for name in "画像.png" "$box_name"; do
  head -c 300 /dev/zero >"$fixture/$name"
done


(cd "$fixture" && flow_display 60 "$editor" --state file-dialog --new --screenshot "$work/browser.bmp") \
  2>"$work/err.txt" || fail "the screenshot run exited with $?: $(cat "$work/err.txt")"

# The default 1360 × 860 window centres the 780 × 500 browser; its two rows'
# names start at x 494, on rows centred at y 320 and 347. Prints how many
# pixels of the two names' first two characters differ, and how many are
# ink (away from the row's background) in each.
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
first, second = cells(320), cells(347)
background = pixel(486, 320)
ink = lambda cs: sum(1 for p in cs if sum(abs(a - b) for a, b in zip(p, background)) > 60)
print(sum(1 for a, b in zip(first, second) if a != b), ink(first), ink(second))
PY
}

if [[ -f "$work/browser.bmp" ]]; then
  read -r differing ink_first ink_second < <(compare_names "$work/browser.bmp")
  ((ink_first > 10 && ink_second > 10)) || fail "a name is not drawn (ink $ink_first and $ink_second pixels)"
  # Drawn as boxes, both names would be the same two missing-glyph boxes.
  ((differing > 20)) || fail "画像 is drawn like the missing-glyph box ($differing pixels differ)"
else
  fail "no screenshot written"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "file browser CJK name checks passed"
