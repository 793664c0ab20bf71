#!/usr/bin/env bash
# A layered file under a picture's name ("shared.png", as a mail or a
# download names it) is known by what it holds in the real editor, at
# 1360 × 860 and 960 × 640 at once: Export proposes "shared.png", and Enter
# is refused with no Replace question; Ctrl+S on the clean tab writes no
# picture over it but opens the browser on "shared.lx.png", whose save keeps
# the whole document. Read back with the command line, "shared.png" still
# holds all 22 objects, byte for byte as it was.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

"$editor" export --demo "$work/demo.lx.png" >/dev/null
flow_part window <<'PART'
size="$1"
cd "$flow_dir"
cp "$work/demo.lx.png" shared.png
# Where the Replace question's first button would be at each size.
if [[ $size == 1360x860 ]]; then replace_at="480 477"; else replace_at="280 367"; fi

flow_start_editor "$flow_dir/editor.log" "$editor" --size "$size" --new shared.png
flow_key Escape         # the start-up splash
stamp=$(flow_stamp shared.png)

flow_key ctrl+shift+r   # Export proposes the document's own file
flow_key Return
flow_wait "the export's refusal to settle" flow_idle
flow_keep_capture "export-refused-$size"
flow_click $replace_at  # where Replace would be, had it asked (else a row of the list)
flow_wait "the window to settle" flow_idle
[[ "$(flow_stamp shared.png)" == "$stamp" ]] || fail "$size: the export wrote a picture over shared.png"
flow_key Escape         # the browser

flow_key ctrl+s
flow_wait "the save's question to settle" flow_idle
flow_keep_capture "save-asks-$size"
[[ "$(flow_stamp shared.png)" == "$stamp" ]] || fail "$size: Ctrl+S wrote a picture over shared.png"
[[ ! -e shared.lx.png ]] || fail "$size: shared.lx.png was written before it was confirmed"
flow_key Return         # the name the browser proposes
flow_wait_file shared.lx.png "the save to the proposed shared.lx.png" || fail "$size: the proposed name was not shared.lx.png"
flow_keep_capture "saved-layered-$size"
[[ "$(flow_stamp shared.png)" == "$stamp" ]] || fail "$size: shared.png changed"
flow_stop_editor
PART
flow_run_sizes 60 window
for size in "${flow_sizes[@]}"; do
  cmp -s "$work/demo.lx.png" "$work/$size/shared.png" || fail "$size: shared.png is not as it was"
  flow_expect_info "$work/$size/shared.png" objects 22 "$size: shared.png after Export and Ctrl+S"
  flow_expect_info "$work/$size/shared.lx.png" objects 22 "$size: the layered file Ctrl+S asked for"
done
flow_end "layered picture name flow"
