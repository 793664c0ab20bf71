#!/usr/bin/env bash
# Ctrl+S asks before writing over a file saved since its document read or
# wrote it, at 1360 × 860 and 960 × 640 at once, each route with a settings
# folder of its own:
# - kept: a paste, an auto-save, `kill -9`; a start with --new keeps that
#   copy ("kept": its status, with FLOW_TRACE) while the file is pasted
#   over twice and saved; the next start names the change ("restored",
#   with FLOW_TRACE); Ctrl+S on the kept copy shows Changed on Disk, its
#   sentence on the status line too, and writes nothing; Cancel leaves the
#   file byte for byte and the tab modified; Ctrl+S and Replace then write
#   the copy, and Ctrl+Q quits without asking;
# - two tabs: the file opened again beside itself; the second tab saves
#   twice without a question (its own save is what it remembers); the
#   first tab's Ctrl+S asks, Escape leaves the newer file as it is, Ctrl+S
#   and a quick click on Replace write it; the second tab's Ctrl+S then asks in its turn,
#   and Save As… opens the Save browser, which writes another file and
#   leaves this one;
# - save-all: two modified tabs of the file, and Ctrl+Q's Save All & Quit:
#   the first tab is written, the second asks and the window stays open
#   ("save-all-asked", with FLOW_TRACE); Cancel leaves the file as the first
#   tab wrote it; Save All & Quit again asks again, and Replace writes the
#   second tab and quits.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"

# One 80 × 60 orange rectangle on a 400 × 300 page.
"$editor" convert "$here/../data/scripts/one_rectangle.svg" "$work/one.lx.png" >/dev/null

flow_part window <<'PART'
size="$1"
width=${size%x*} height=${size#*x}
# The file browser's name field lies 200 px left and 110 px up at the
# smaller size.
if [[ $size == 1360x860 ]]; then dx=0 dy=0; else dx=-200 dy=-110; fi
at() { echo $(($1 + dx)) $(($2 + dy)); }
accent="58 114 168"

# Each route (`route`, kept or two-tabs) in a folder of its own, with its
# settings there.
mkdir -p "$flow_dir/$route/appdata"
cd "$flow_dir/$route"
dir=$(pwd -P)
file="$dir/plain.lx.png"
export APPDATA="$flow_dir/$route/appdata"
cp "$work/one.lx.png" plain.lx.png
crash() { kill -9 "$pid"; flow_stop_editor; }
# With FLOW_TRACE, a PNG of the settled window, to look at the status line.
keep() { [[ -z ${FLOW_TRACE:-} ]] || { flow_capture_steady "$1" && flow_keep_capture "$1-$size"; }; }
# A tab is active when the accent runs along its top.
active_tab_at() { flow_wait_pixel "$1" 57 "$accent" tabs || fail "$size: the tab at x = $1 is not the active one"; }
# The tab row in two captures, to tell a modified tab (its name starts with
# "*") from a saved one.
tabs_as_before() { (($(flow_probe differ "$(flow_capture_path "$1")" "$(flow_capture_path "$2")" 80 56 660 21) == 0)); }

# The question's Save As…, the answer it draws as the one to take: 69 × 18
# px of the accent, the window's only such button, near the middle. Its
# corner lies 62 px right of the question's buttons' row start, `found_x
# found_y`: Replace lies 29 px right of that, Save As… 97 px, Cancel 390 px,
# and the question's sentence 43 px up.
question_shown() {
  flow_find "$1" $((width / 2 - 320)) $((height / 2 - 200)) 640 400 0 0 $accent 68 0 $accent 0 17 $accent \
    68 17 $accent -1 0 not $accent 69 0 not $accent 0 -1 not $accent || return 1
  found_x=$((found_x - 62))
}
question_gone() { ! question_shown gone; }
# ask TAG WHAT: Ctrl+S onto the file, which changed since: the question
# shows, its sentence is on the status line, and nothing is written. Both
# draw the sentence in the same font and colour on the same grey, so the
# status line's pixels are the question's.
ask() {
  local tag=$1
  shift
  local stamp changed
  cp "$file" "$flow_dir/before-ask.lx.png"
  stamp=$(flow_stamp "$file")
  flow_key ctrl+s
  flow_wait "the Changed on Disk question" question_shown asked || { fail "$size: $1 did not ask"; return 1; }
  flow_keep_capture "asked-$tag-$size"
  [[ $(flow_probe light "$(flow_capture_path asked)" 5 $((height - 20)) 376 14) != "-1 -1" ]] &&
    changed=$(flow_probe differ "$(flow_capture_path asked)" "$(flow_capture_path asked)" 5 $((height - 20)) 376 14 0 \
      $((found_x - 7)) $((found_y - 43 - height + 18))) && ((changed == 0)) ||
    fail "$size: the status line does not show the question's sentence ($1)"
  [[ $(flow_stamp "$file") == "$stamp" ]] && cmp -s "$file" "$flow_dir/before-ask.lx.png" ||
    fail "$size: $1 wrote the file before an answer"
}
answer() {
  flow_click $((found_x + $1)) $((found_y + 8))
  flow_wait "the question to close on $2" question_gone || fail "$size: $2 left the question open"
}
# The same with the button's press and release between two frames, as a
# quick click or a touchpad tap gives.
answer_at_once() {
  flow_paused xdotool mousemove --window "$window" $((found_x + $1)) $((found_y + 8)) mousedown 1 mouseup 1
  flow_wait "the question to close on a quick $2" question_gone || fail "$size: a quick $2 left the question open"
}

# The Unsaved Changes window's Save All & Quit, after Ctrl+Q; the pointer
# then leaves the place, where the question's buttons come.
save_all_and_quit() {
  flow_key ctrl+q
  flow_click $(at 508 452)
  flow_move 1 1
}

if [[ $route == save-all ]]; then
  flow_start_editor editor.log "$editor" --size "$size" plain.lx.png
  flow_key ctrl+o
  flow_click $(at 700 614)
  flow_type plain.lx.png
  flow_key Return
  active_tab_at 600
  flow_paste_copy  # the second tab: two rectangles
  flow_click 350 66
  active_tab_at 350
  flow_paste_copy
  flow_key ctrl+v  # the first tab: three
  stamp=$(flow_stamp "$file")
  save_all_and_quit
  flow_wait "the Changed on Disk question after Save All & Quit" question_shown asked ||
    fail "$size: Save All & Quit wrote the second tab of the file without asking"
  keep save-all-asked
  flow_alive "$pid" || fail "$size: Save All & Quit quit before the answer"
  flow_wait_file_change "$file" "$stamp" "$size: Save All & Quit to write the first tab"
  flow_expect_info "$file" objects 3 "$size: the file after the first tab's save"
  cp "$file" first-save.lx.png
  answer 390 Cancel
  flow_wait "the window to settle after Cancel" flow_idle
  flow_alive "$pid" || fail "$size: Cancel quit the window"
  cmp -s "$file" first-save.lx.png || fail "$size: Cancel did not leave the first tab's save as it was"
  save_all_and_quit
  flow_wait "the question again" question_shown asked || fail "$size: the second Save All & Quit did not ask"
  # The window closes with the question: no capture looks for it to go.
  flow_click $((found_x + 29)) $((found_y + 8))
  flow_wait_exit "$pid" "the editor to quit after Replace" || fail "$size: Replace did not go on to quit"
  flow_stop_editor
  flow_expect_info "$file" objects 2 "$size: the file after Replace wrote the second tab"
elif [[ $route == kept ]]; then
  flow_start_editor editor.log "$editor" --size "$size" plain.lx.png
  flow_paste_copy
  flow_wait "an auto-save of the paste" flow_workspace_holds "$file" dirty 2 || fail "$size: no auto-save"
  crash
  # The --new start keeps that copy unshown while the file is saved anew.
  flow_start_editor new.log "$editor" --size "$size" --new plain.lx.png
  keep kept
  flow_paste_copy
  flow_key ctrl+v
  flow_save "$file" "$size: Ctrl+S in the --new start"
  flow_quit
  cp "$file" saved.lx.png
  flow_expect_info "$file" objects 3 "$size: the file saved by the --new start"

  flow_start_editor restarted.log "$editor" --size "$size"
  keep restored
  flow_click 560 66  # the kept copy's tab, after those of the --new start
  flow_move 400 300
  active_tab_at 600
  ask kept "the kept copy's Ctrl+S" || exit 1
  answer 390 Cancel
  keep cancelled
  cmp -s "$file" saved.lx.png || fail "$size: Cancel wrote the file"
  tabs_as_before tabs gone || fail "$size: after Cancel the kept copy's tab no longer shows it modified"
  ask again "Ctrl+S after Cancel" || exit 1
  stamp=$(flow_stamp "$file")
  answer 29 Replace
  flow_wait_file_change "$file" "$stamp" "$size: Replace to write the file"
  flow_expect_info "$file" objects 2 "$size: the file after Replace"
  flow_quit
else
  flow_start_editor editor.log "$editor" --size "$size" plain.lx.png
  flow_key ctrl+o
  flow_click $(at 700 614)
  flow_type plain.lx.png
  flow_key Return
  keep opened
  active_tab_at 600  # a third tab, beside the file's first
  flow_paste_copy
  flow_save "$file" "$size: Ctrl+S in the second tab"
  flow_key ctrl+v
  flow_save "$file" "$size: the second tab's Ctrl+S after its own save"
  flow_expect_info "$file" objects 3 "$size: the second tab's save"
  cp "$file" newer.lx.png

  flow_click 350 66
  active_tab_at 350
  flow_paste_copy
  ask first "the first tab's Ctrl+S" || exit 1
  flow_key Escape
  flow_wait "the question to close on Escape" question_gone || fail "$size: Escape left the question open"
  cmp -s "$file" newer.lx.png || fail "$size: Escape wrote the file"
  ask first-again "the first tab's Ctrl+S after Escape" || exit 1
  stamp=$(flow_stamp "$file")
  answer_at_once 29 Replace
  flow_wait_file_change "$file" "$stamp" "$size: Replace to write the first tab"
  flow_expect_info "$file" objects 2 "$size: the file after the first tab's Replace"
  cp "$file" replaced.lx.png

  # Now the second tab's file changed since.
  flow_click 560 66
  flow_move 400 300
  flow_key ctrl+v
  ask second "the second tab's Ctrl+S after the first's" || exit 1
  answer 97 "Save As…"
  flow_click $(at 700 614)
  flow_key ctrl+a
  flow_type copy.lx.png
  flow_key Return
  flow_wait_file "$dir/copy.lx.png" "$size: Save As copy.lx.png from the question"
  flow_expect_info "$dir/copy.lx.png" objects 4 "$size: the second tab saved as copy.lx.png"
  cmp -s "$file" replaced.lx.png || fail "$size: Save As… wrote over the file too"
  flow_quit
fi
PART
route=kept flow_run_sizes 50 window
route=two-tabs flow_run_sizes 50 window
route=save-all flow_run_sizes 50 window
flow_end "disk change flow"
