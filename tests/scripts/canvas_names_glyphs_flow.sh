#!/usr/bin/env bash
# Names and glyphs of the canvas area, driven as a person would in the real
# window under a virtual display and read from captures. At 1360 × 860 on
# the demo: the Filters menu's caption of the selected card's effect draws
# the dash of "Drop Shadow — 6px · 45° · blur 10"; after "+" and "⧉" float
# the new document, the main canvas area shows the demo's page at once. At
# 960 × 640 with eight tabs, every narrow tab's name ends in "…".
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" flow_dir="$2"
source "$3/lib/flow.sh"

# Runs a question about capture NAME (see the cases below) and prints the answer.
ask() {
  python3 - "$flow_dir/$1.xwd" "$flow_lib" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from xwd import Capture
c = Capture(sys.argv[1])
ink = lambda x, y: sum(c.pixel(x, y)) > 300
question = sys.argv[3]
if question == "dash":
    # The longest run of ink along a row between "Shadow" and "6px".
    best = 0
    for y in range(70, 86):
        run = 0
        for x in range(436, 462):
            run = run + 1 if ink(x, y) else 0
            best = max(best, run)
    print(best)
elif question == "page":
    # The demo's flame orange (230, 74, 38) in the main canvas area.
    print(sum(1 for y in range(120, 640) for x in range(100, 420)
              if all(abs(a - b) <= 10 for a, b in zip(c.pixel(x, y), (230, 74, 38)))))
elif question == "ellipses":
    # "…": three dots on one row, two pixels apart, with no ink above them.
    found = 0
    for y in range(60, 76):
        x = 80
        while x < 700:
            dots = all(ink(x + 3 * k, y) for k in range(3))
            gaps = not any(ink(x + 3 * k + 1, y) and ink(x + 3 * k + 2, y) for k in range(2))
            clear = not any(ink(xx, yy) for xx in range(x - 1, x + 8) for yy in range(y - 8, y - 1))
            if dots and gaps and clear:
                found += 1
                x += 8
            else:
                x += 1
    print(found)
PY
}
answer=""
answers() { flow_capture "$1"; answer=$(ask "$1" "$2"); ((answer $3)); }

# ---- 1360 × 860, the demo ----
flow_start_editor "$work/editor.log" "$editor" --demo --new --size 1360x860 || exit 1
flow_click 560 600                 # the "Live Filters" card, which has a drop shadow
flow_click 377 12                  # Filters
flow_wait "the caption's dash" answers menu dash ">= 7" || fail "the Filters caption shows no dash (run of $answer px)"
flow_key Escape
flow_click 292 66                  # "+": a second document
flow_click 537 66                  # "⧉": it floats
flow_move 200 500
flow_wait "the main area to show the demo's page" answers floated page "> 1000" ||
  fail "after floating, the main canvas area shows no page ($answer flame pixels)"
flow_stop_editor

# ---- 960 × 640, eight tabs ----
flow_start_editor "$work/editor.log" "$editor" --new --size 960x640 || exit 1
# "+" after one tab, two, then at its place once the tabs share the row.
for x in 292 514 646 646 646 646 646; do flow_click "$x" 66; done
flow_move 500 300
flow_wait "eight names ending in \"…\"" answers tabs ellipses ">= 8" || fail "$answer tab names end in \"…\", not 8"
flow_stop_editor

exit $((failures != 0))
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if flow_display 90 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "canvas name and glyph checks passed"
else
  echo "canvas name and glyph checks failed" >&2
  exit 1
fi
