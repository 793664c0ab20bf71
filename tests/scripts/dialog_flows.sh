#!/usr/bin/env bash
# Drives the file browser and the unsaved-work prompts in the real editor
# under a virtual display, as a person would, and reads the files back:
# Save As by a typed path, an export to ".webp", the Save Changes? prompt's
# Save, and the Unsaved Changes prompt's Cancel, Save All & Quit (through
# the browser for the untitled document) and Discard & Quit.
set -euo pipefail

editor="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME" "$work/files"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2"
files="$work/files"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Places in the default 1360 × 860 window: the browser's file-name field in
# Save mode and in the taller Export mode, and the prompts' buttons.
save_name_field="700 516"
export_name_field="700 576"
close_tab_save="496 441"
quit_save_all="508 452"
quit_discard="610 452"
quit_cancel="871 452"

# The toolkit samples keys once a frame, so each key is held a moment, and
# a modifier goes down before the key it modifies.
press() {
  local keys
  IFS=+ read -ra keys <<<"$1"
  for key in "${keys[@]}"; do xdotool keydown --window "$window" "$key"; sleep 0.06; done
  # The window may be gone once a key quits: the keys are released anyway.
  for ((i = ${#keys[@]} - 1; i >= 0; i--)); do
    xdotool keyup --window "$window" "${keys[i]}" 2>/dev/null || xdotool keyup "${keys[i]}"
    sleep 0.06
  done
  sleep 0.15
}
click_at() {
  xdotool mousemove --window "$window" $1
  sleep 0.15
  xdotool click --window "$window" 1
  sleep 0.4
}
# Replaces the text of the field at the place with the typed text and presses Enter.
type_into() {
  click_at "$1"
  press ctrl+a
  xdotool type --window "$window" --delay 15 "$2"
  sleep 0.2
  press Return
}
# The file appears when its write ends; the frame that wrote it ends a
# little later, and keys pressed before would reach the next frame together.
wait_for_file() {
  for _ in $(seq 30); do [[ -s "$1" ]] && { sleep 0.5; return 0; }; sleep 0.1; done
  return 1
}
objects_in() { "$editor" info "$1" | sed -n 's/.*"objects":\([0-9]*\).*/\1/p'; }
exited_within() {
  for _ in $(seq "$2"); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

start_editor() {
  (cd "$files" && exec "$editor" --demo --new) >"$work/editor.log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] || { fail "no editor window: $(cat "$work/editor.log")"; exit 1; }
  sleep 2.8  # the start-up splash
  xdotool mousemove --window "$window" 640 420
}
# Selects everything and duplicates it: the document now has unsaved edits.
make_an_edit() { press ctrl+a; press ctrl+d; }

# ---- Save As, export, Save Changes? ----
start_editor
press ctrl+shift+s
type_into "$save_name_field" "$files/typed.lx.png"
wait_for_file "$files/typed.lx.png" || fail "Save As by a typed path wrote nothing"
saved_objects=$(objects_in "$files/typed.lx.png" || echo 0)
(( saved_objects > 0 )) || fail "the saved document holds no objects"

press ctrl+shift+r
type_into "$export_name_field" "logo.webp"
wait_for_file "$files/logo.webp" || fail "the export to .webp wrote nothing"
[[ "$(head -c 12 "$files/logo.webp" | tail -c 4)" == "WEBP" ]] || fail "logo.webp is not a WebP file"

make_an_edit
press ctrl+w
click_at "$close_tab_save"
sleep 0.5
edited_objects=$(objects_in "$files/typed.lx.png" || echo 0)
(( edited_objects > saved_objects )) || fail "Save in Save Changes? did not save the edit ($edited_objects objects)"
press ctrl+q
exited_within "$pid" 50 || { fail "nothing unsaved, yet Ctrl+Q did not quit"; kill "$pid"; }

# ---- Unsaved Changes: Cancel, then Save All & Quit with an untitled document ----
start_editor
make_an_edit
press ctrl+q
click_at "$quit_cancel"
kill -0 "$pid" 2>/dev/null || fail "Cancel in Unsaved Changes quit"
press ctrl+q
click_at "$quit_save_all"
type_into "$save_name_field" "quit-saved.lx.png"
exited_within "$pid" 50 || { fail "Save All & Quit did not quit after the save"; kill "$pid"; }
wait_for_file "$files/quit-saved.lx.png" || fail "Save All & Quit saved nothing"
(( $(objects_in "$files/quit-saved.lx.png" || echo 0) == edited_objects )) ||
  fail "the document saved on quitting lacks the edit"

# ---- Discard & Quit ----
start_editor
make_an_edit
press ctrl+q
click_at "$quit_discard"
exited_within "$pid" 50 || { fail "Discard & Quit did not quit"; kill "$pid"; }
leftovers=$(find "$files" -newer "$files/quit-saved.lx.png" -type f)
[[ -z "$leftovers" ]] || fail "Discard & Quit wrote files: $leftovers"

exit $((failures != 0))
INNER

if timeout 58 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1600x1000x24" bash "$work/inner.sh" "$editor" "$work"; then
  echo "dialog flow checks passed"
else
  echo "dialog flow checks failed" >&2
  exit 1
fi
