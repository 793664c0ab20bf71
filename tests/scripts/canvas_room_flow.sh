#!/usr/bin/env bash
# The page after the canvas's room changes, in the real window under a
# virtual display, read from window captures: at 1360 × 860 a fitted page
# stays whole and centred when a group is pinned to the left inner column
# and in Dual-Column; a page zoomed out by hand keeps its zoom and stays
# centred when the columns go back to Expanded Mode. At 960 × 640 a fitted
# page in a tab behind another stays whole when Dual-Column came meanwhile.
set -euo pipefail

editor="$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/scratch.sh"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2" here="$3" flow_dir="$2"
source "$here/lib/flow.sh"

# The blank white page on the canvas's dark background (40, 40, 40), on the
# row through the page's middle: "whole" when the background shows on both
# sides of it, and how far the page's centre lies from the canvas's (whose
# left edge is under the 16 px ruler band), and the page's width.
page=""
page_now() {
  flow_capture page
  page=$(python3 - "$flow_dir/page.xwd" "$flow_lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from xwd import Capture
c = Capture(sys.argv[1])
white, bg = (255, 255, 255), (40, 40, 40)

def longest_run(y, colour):
    best, start = (0, 0), None
    for x in range(c.width):
        if c.pixel(x, y) == colour:
            start = x if start is None else start
            if x - start + 1 > best[1]:
                best = (start, x - start + 1)
        else:
            start = None
    return best

# The page's rows: a white run of 40 px or more (the swatches are smaller).
rows = [y for y in range(100, c.height - 150, 4) if longest_run(y, white)[1] >= 40]
if not rows:
    print("no page")
    sys.exit()
y = rows[len(rows) // 2]
start, length = longest_run(y, white)
left, right = start, start + length - 1

# The background beside the page, past its 1 px edge (and on the right its
# shadow); none there means the page is cut on that side.
def background_end(x, step, skip):
    while skip > 0 and c.pixel(x, y) != bg:
        x, skip = x + step, skip - 1
    if c.pixel(x, y) != bg:
        return None
    while c.pixel(x + step, y) == bg:
        x += step
    return x

bg_left, bg_right = background_end(left - 1, -1, 3), background_end(right + 1, 1, 8)
if bg_left is None or bg_right is None:
    print("cut")
    sys.exit()
canvas_centre = (bg_left - 16 + bg_right + 1) / 2
page_centre = (left + right + 1) / 2
offset = page_centre - canvas_centre
print("whole %s width %d" % ("centred" if abs(offset) <= 2 else "off by %.0f" % offset, length))
PY
)
  [[ "$page" == "whole centred"* ]]
}
expect_page() {
  flow_wait "the page whole and centred ($1)" page_now 2>/dev/null || fail "$1: the page is $page"
}
command_palette() { flow_key ctrl+k; flow_type "$1"; flow_key Return; }

flow_start_editor "$work/editor.log" "$editor" --new --size 1360x860 || exit 1
flow_key Escape  # the start-up splash
flow_move 700 820
expect_page "at start"
# "≡" of the Panels Dock's first group, then "Pin to Left Dock".
flow_click 1316 86
flow_click 1213 178
flow_move 700 820
expect_page "after pinning a group to the left inner column"
command_palette "Dual-Column"
flow_move 700 820
expect_page "in Dual-Column"
flow_key ctrl+minus
flow_key ctrl+minus
flow_move 700 820
expect_page "zoomed out"
zoomed=${page##* width }
command_palette "Expanded Mode"
flow_move 700 820
expect_page "zoomed out, back in Expanded Mode"
# The same zoom, to the pixel the page's corner rounds to.
((${page##* width } - zoomed <= 1 && zoomed - ${page##* width } <= 1)) ||
  fail "a page zoomed out by hand was refitted when the columns changed: $zoomed px wide, then ${page##* width }"
flow_stop_editor

flow_start_editor "$work/editor.log" "$editor" --new --size 960x640 || exit 1
flow_key Escape
flow_move 500 600
expect_page "at start, 960 × 640"
# A second tab in front while the columns change: the first tab's fitted
# page is fitted to the new room when it is shown again.
flow_click 302 66
command_palette "Dual-Column"
flow_click 150 66
flow_move 500 600
expect_page "in Dual-Column at 960 × 640, back on the first tab"
flow_stop_editor

exit $((failures != 0))
INNER

flow_dir="$work"
source "$here/lib/flow.sh"
if flow_display 120 bash "$work/inner.sh" "$editor" "$work" "$here"; then
  echo "canvas room checks passed"
else
  echo "canvas room checks failed" >&2
  exit 1
fi
