#!/usr/bin/env bash
# Another program puts a picture on the desktop's clipboard that cannot be
# read (a PNG cut short, one over the pixel limit) while the editor holds an
# object it copied itself: Ctrl+V pastes nothing, neither that object nor
# the picture, and the status line says why; a readable picture then
# pastes. At both window sizes; what was pasted is read back from the file.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
flow_needs xclip python3

# One 80 × 60 orange rectangle at (20, 20) on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/shapes.lx.png" >/dev/null
flow_svg "$work/picture.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="#3898ff"/></svg>
SVG
# A noisy 64 × 256 PNG cut after its first half, and a small one whose
# header claims 17000 × 17000 pixels.
python3 - "$work" <<'PY'
import struct, sys, zlib
folder = sys.argv[1]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height, rows):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
rows = b"".join(b"\0" + bytes((x * 7919 + y * 104729) >> 3 & 255 for x in range(64 * 4)) for y in range(256))
whole = png(64, 256, rows)
open(f"{folder}/cut.png", "wb").write(whole[: len(whole) // 2])
open(f"{folder}/huge.png", "wb").write(png(17000, 17000, b"\0" * 8))
PY

flow_part window <<'PART'
size=$1
width=${size%x*} height=${size#*x}
cp "$work/shapes.lx.png" "$flow_dir/shapes.lx.png"
file="$flow_dir/shapes.lx.png"
# Another program takes the clipboard with the picture.
offer() {
  xclip -selection clipboard -t image/png -i "$1"
  flow_wait "the clipboard to offer $1" flow_clipboard_lists image/png
}

flow_start_editor "$flow_dir/editor.log" "$editor" --size "$size" --new "$file"
flow_key ctrl+a
flow_key ctrl+c
flow_wait "the clipboard to hold our marker" flow_clipboard_has "TAVORLINE_CLIPBOARD:1"
flow_move $((width / 2)) $((height / 2))
flow_capture_steady copied

offer "$work/cut.png"
flow_key ctrl+v
flow_capture_steady cut
flow_keep_capture "cut-$size"
offer "$work/huge.png"
flow_key ctrl+v
flow_capture_steady huge
flow_keep_capture "huge-$size"

offer "$work/picture.png"
flow_key ctrl+v
flow_capture_steady pasted
flow_keep_capture "pasted-$size"

# Between the captures only the status line changed: the canvas shows
# nothing pasted. The two refusals share their opening words ("Could not
# paste image: ", some 120 px) and go on apart: each says its own why.
status_only() {
  local box
  read -r -a box <<<"$(flow_probe bounds "$(flow_capture_path "$1")" "$(flow_capture_path "$2")")"
  ((box[1] >= height - 20 && box[0] >= $3)) ||
    fail "$size: from $1 to $2, more than the status line changed (${box[*]}): $4"
}
status_only copied cut 5 "the paste of a cut-short PNG changed the canvas"
status_only cut huge 100 "the two refusals should differ only in their reasons"
flow_save "$file" "Ctrl+S to save the file"
flow_stop_editor
"$editor" convert "$file" "$flow_dir/saved.svg" >/dev/null
svg=$(<"$flow_dir/saved.svg")
[[ "$(grep -o 'fill="#E8A33D" stroke' <<<"$svg" | wc -l)" == 1 ]] ||
  fail "$size: a paste of an unreadable picture pasted the copied rectangle"
[[ "$svg" == *'width="40" height="30"'* ]] || fail "$size: the readable picture should be pasted"
((failures == 0)) || head -c 3000 <<<"$svg" >&2
PART
flow_run_sizes 90 window
flow_end "clipboard unreadable image flow"
