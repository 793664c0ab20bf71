#!/usr/bin/env bash
# Drives the real editor's paste under a virtual display with the desktop's
# clipboard: our own objects (Ctrl+C, Ctrl+V over the canvas and Edit >
# Paste), text another program holds, a picture it holds and the path of a
# picture file. Then other programs take the clipboard from us, one of them
# vanishing before our answer reaches it: the editor must stay up and save.
# Everything is read back from the saved file.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle at (20, 20) on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/shapes.lx.png" >/dev/null
flow_svg "$work/picture.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="#3898ff"/></svg>
SVG
flow_svg "$work/file.png" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12"><rect width="24" height="12" fill="#44aa66"/></svg>
SVG

# Asks the clipboard's owner for its text into a window that is gone before
# the answer can arrive.
cat >"$work/vanishing_requestor.py" <<'PY'
from Xlib import X, display
d = display.Display()
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
window.convert_selection(d.intern_atom("CLIPBOARD"), d.intern_atom("UTF8_STRING"), d.intern_atom("ANSWER"), X.CurrentTime)
window.destroy()
d.sync()
d.close()
PY

flow_part window <<'PART'
clipboard_holds() { [[ "$(xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]; }
# Another program takes the clipboard with the text.
take_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard
  flow_wait "the clipboard to hold \"$1\"" clipboard_holds "$1"
}
alive() { flow_alive "$pid" || { fail "the editor ended $1: $(tail -c 2000 "$work/editor.log")"; exit 1; }; }

flow_start_editor "$work/editor.log" "$editor" --size 1360x860 --new "$work/shapes.lx.png"
flow_key ctrl+a
flow_key ctrl+c
flow_wait "the clipboard to hold our marker" clipboard_holds "TAVORLINE_CLIPBOARD:1"
flow_move 700 500
flow_key ctrl+v
flow_click 66 12   # Edit
flow_click 82 292  # Paste
flow_move 700 500

take_clipboard "Pasted words"
alive "when another program took the clipboard"
flow_key ctrl+v

xclip -selection clipboard -t image/png -i "$work/picture.png"
flow_wait "the clipboard to offer a PNG" flow_clipboard_lists image/png
flow_key ctrl+v

take_clipboard "$work/file.png"
flow_key ctrl+v

# Ours again, then asked for by a window that vanishes at once.
flow_key ctrl+c
flow_wait "the clipboard to be ours" clipboard_holds "TAVORLINE_CLIPBOARD:1"
"$flow_xlib_python" "$work/vanishing_requestor.py"
take_clipboard "taken"
# The editor answers between frames (an idle window draws none): wait for
# the error its answer met.
x_error_logged() { grep -q 'X error ignored' "$work/editor.log"; }
flow_wait "the editor to meet the vanished requestor's X error" x_error_logged
alive "when a program vanished before its clipboard answer"

flow_save "$work/shapes.lx.png" "Ctrl+S to save the file"
flow_stop_editor
PART
flow_run 90 window || { fail "the paste run did not finish"; flow_end "clipboard paste flow"; }
"$editor" convert "$work/shapes.lx.png" "$work/saved.svg" >/dev/null
svg=$(<"$work/saved.svg")
[[ "$(grep -o 'fill="#E8A33D" stroke' <<<"$svg" | wc -l)" == 3 ]] || fail "the copied rectangle and two pastes should be saved"
[[ "$svg" == *'x="36" y="36"'* ]] || fail "Ctrl+V should paste the rectangle at +16, +16"
[[ "$svg" == *'x="52" y="52"'* ]] || fail "Edit > Paste should paste the rectangle 16 px further on"
[[ "$svg" == *'>Pasted words</text>'* ]] || fail "the outside text should be pasted as a text object"
# Pictures are written as placeholders of their bounds.
[[ "$svg" == *'x="180" y="135" width="40" height="30"'* ]] || fail "the picture should be pasted at the page's centre"
[[ "$svg" == *'width="24" height="12"'* ]] || fail "the picture file named on the clipboard should be pasted"
grep -q 'X error ignored' "$work/editor.log" || fail "the vanished requestor should have caused a logged X error"
((failures == 0)) || head -c 3000 <<<"$svg" >&2
flow_end "clipboard paste flow"
