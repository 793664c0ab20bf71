#!/usr/bin/env bash
# Screenshot mode aimed at a file that holds a layered document: the file the
# window opened, by its own name, another spelling or a link, one of a
# picture's name, one whose document chunk is compressed, and a picture the
# window read only in part, and files whose content cannot be read. Each run
# is refused ("Screenshot not saved to …: " and why, exit code 1) and leaves
# the file byte for byte; a new name and a plain picture read whole are
# written.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

run_editor() {
  flow_display 60 "$editor" "$@"
}

# The demo as a layered file, and a plain picture of it.
"$editor" export --demo "$work/doc.lx.png" >/dev/null || fail "the demo was not exported"
"$editor" export --demo "$work/plain.png" >/dev/null || fail "the picture was not exported"
"$editor" export --demo "$work/photo.jpg" >/dev/null || fail "the JPEG was not exported"
cp "$work/doc.lx.png" "$work/shared.png"
ln -s "$work/doc.lx.png" "$work/link.png"
mkdir "$work/sub"
# A JPEG cut short opens only in part.
head -c "$(($(stat -c %s "$work/photo.jpg") / 2))" "$work/photo.jpg" >"$work/short.jpg"
# The document chunk rewritten as a compressed zTXt chunk, as some tools leave it.
python3 - "$work/doc.lx.png" "$work/zipped.lx.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
out, at = bytearray(data[:8]), 8
while at < len(data):
    length, = struct.unpack(">I", data[at:at + 4])
    kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
    if kind == b"iTXt" and body.startswith(b"Tavorline\0"):
        text = body[len(b"Tavorline") + 1:][2:].split(b"\0", 2)[2]
        kind, body = b"zTXt", b"Tavorline\0\0" + zlib.compress(text)
    out += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    at += 12 + length
open(sys.argv[2], "wb").write(out)
PY

# opened file, target, the file whose bytes must stay
refused_cases=(
  "$work/doc.lx.png|$work/doc.lx.png|$work/doc.lx.png"
  "$work/doc.lx.png|$work/sub/../doc.lx.png|$work/doc.lx.png"
  "$work/doc.lx.png|$work/link.png|$work/doc.lx.png"
  "--demo|$work/shared.png|$work/shared.png"
  "$work/zipped.lx.png|$work/zipped.lx.png|$work/zipped.lx.png"
  "$work/short.jpg|$work/short.jpg|$work/short.jpg"
)
for case in "${refused_cases[@]}"; do
  IFS='|' read -r opened target kept <<<"$case"
  before=$(sha256sum <"$kept")
  status=0
  run_editor "$opened" --screenshot "$target" 2>"$work/said.txt" || status=$?
  [[ $status -eq 1 ]] || fail "$opened onto $target exited with $status, not 1"
  [[ "$(sha256sum <"$kept")" == "$before" ]] || fail "$kept was written over by a screenshot aimed at $target"
  grep -q "^Screenshot not saved to $target: " "$work/said.txt" ||
    fail "no reason for $target: $(cat "$work/said.txt")"
  grep -q "^Screenshot saved" "$work/said.txt" && fail "the run for $target reported a saved screenshot"
done
[[ -L "$work/link.png" ]] || fail "the link was replaced"
"$editor" info "$work/doc.lx.png" | grep -q '"objects":' || fail "doc.lx.png no longer reads as a document"

# A file whose content cannot be read may hold a document all the same: one
# larger than a read takes (sparse, the document at its start) and, for a
# user other than root, one that may be written but not read. Refused with
# why, and kept.
cp "$work/doc.lx.png" "$work/huge.lx.png"
truncate -s 4100M "$work/huge.lx.png"
unreadable=("$work/huge.lx.png|File too large")
if [[ $(id -u) -ne 0 ]]; then
  cp "$work/doc.lx.png" "$work/locked.lx.png"
  chmod 200 "$work/locked.lx.png"
  unreadable+=("$work/locked.lx.png|Permission denied")
fi
head_size=$(stat -c %s "$work/doc.lx.png")
for case in "${unreadable[@]}"; do
  IFS='|' read -r target why <<<"$case"
  before="$(stat -c '%s %y' "$target")"
  status=0
  run_editor --demo --screenshot "$target" 2>"$work/said.txt" || status=$?
  [[ $status -eq 1 ]] || fail "a screenshot onto $target exited with $status, not 1"
  grep -q "^Screenshot not saved to $target: the file could not be read ($why)" "$work/said.txt" ||
    fail "no reason for $target: $(cat "$work/said.txt")"
  [[ "$(stat -c '%s %y' "$target")" == "$before" ]] || fail "$target was written over by a screenshot"
  chmod 600 "$target"
  cmp -s -n "$head_size" "$target" "$work/doc.lx.png" || fail "the document at the start of $target changed"
  rm -f "$target"
done

# A new name, and a plain picture the window opened whole, are written.
for case in "$work/doc.lx.png|$work/new.png" "$work/plain.png|$work/plain.png"; do
  IFS='|' read -r opened target <<<"$case"
  run_editor "$opened" --screenshot "$target" 2>"$work/said.txt" || fail "$opened onto $target exited with $?"
  grep -qx "Screenshot saved to $target" "$work/said.txt" ||
    fail "no 'Screenshot saved to $target': $(cat "$work/said.txt")"
  size=$(flow_png_size "$target")
  [[ "$size" == "1360x860" ]] || fail "the capture in $target is $size, not 1360x860"
done

flow_end "screenshot targets"
