#!/usr/bin/env bash
# Runs the real editor (not in screenshot mode) under a virtual display with
# its configuration in a scratch folder: a normal run writes
# "workspace.json" within 4 seconds of its window showing, and a saved
# snapshot with the Light theme comes back at the next start with a light
# status line (window captured with xwd, pixel read from the XWD file).
set -euo pipefail

editor="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2"
snapshot="$APPDATA/Tavorline/workspace.json"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Big-endian 32-bit field n of the XWD header.
xwd_field() { od -An -tu1 -j$(($2 * 4)) -N4 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 }'; }

# "R G B" of pixel (x, y) of a 32-bit XWD capture in either byte order.
xwd_pixel() {
  local file=$1 x=$2 y=$3
  local header ncolors bytes_per_line byte_order offset
  header=$(xwd_field "$file" 0)
  byte_order=$(xwd_field "$file" 7)
  bytes_per_line=$(xwd_field "$file" 12)
  ncolors=$(xwd_field "$file" 19)
  offset=$((header + ncolors * 12 + y * bytes_per_line + x * 4))
  if [[ $byte_order -eq 0 ]]; then
    od -An -tu1 -j"$offset" -N4 "$file" | awk '{ print $3, $2, $1 }'
  else
    od -An -tu1 -j"$offset" -N4 "$file" | awk '{ print $2, $3, $4 }'
  fi
}

# Starts the editor and waits for its window; sets `pid` and `window`.
start_editor() {
  "$editor" "$@" >"$work/editor.log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] || { fail "no editor window: $(cat "$work/editor.log")"; return 1; }
}

stop_editor() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The status line's left margin: the window's bottom row, 3 pixels in.
status_line_colour() {
  xwd -silent -id "$window" >"$work/capture.xwd"
  local height
  height=$(xwd_field "$work/capture.xwd" 5)
  xwd_pixel "$work/capture.xwd" 3 $((height - 1))
}

# A normal run writes the snapshot, its documents included, within 4 s.
if start_editor --demo; then
  written=no
  for _ in $(seq 40); do
    if [[ -s "$snapshot" ]]; then written=yes; break; fi
    sleep 0.1
  done
  [[ $written == yes ]] || fail "no workspace.json within 4 s of the window showing"
  dark=$(status_line_colour)
  stop_editor
  if [[ $written == yes ]]; then
    head -c 40 "$snapshot" | grep -q '^{"version":1,"theme_mode":"System",' || fail "unexpected start: $(head -c 60 "$snapshot")"
    grep -q '"documents":\[{"name":' "$snapshot" || fail "the snapshot holds no document"
    grep -q '"active_doc":0}$' "$snapshot" || fail "the snapshot does not end with active_doc"
  fi
  [[ "$dark" == "50 50 50" ]] || fail "a dark start shows the status line as ($dark), not the dark panel_alt (50 50 50)"
fi

# The same snapshot with the Light theme gives a light status line.
if [[ -s "$snapshot" ]]; then
  sed -i 's/^{"version":1,"theme_mode":"System",/{"version":1,"theme_mode":"Light",/' "$snapshot"
  if start_editor; then
    sleep 1.5
    light=$(status_line_colour)
    stop_editor
    [[ "$light" == "196 196 196" ]] || fail "a Light snapshot shows the status line as ($light), not the light panel_alt (196 196 196)"
  fi
fi

exit $((failures != 0))
INNER

if timeout 90 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1600x1000x24" bash "$work/inner.sh" "$editor" "$work"; then
  echo "workspace auto-save checks passed"
else
  echo "workspace auto-save checks failed" >&2
  exit 1
fi
