#!/usr/bin/env bash
# Drives the real editor under a virtual display with the keyboard alone: a
# layered file with three shapes is opened, Ctrl+A selects them, Ctrl+D
# duplicates them and Ctrl+S saves the file, which then holds six objects.
set -euo pipefail

editor="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

# The fixture: three shapes on one layer, made with the editor's own converter.
cat >"$work/shapes.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect x="20" y="20" width="80" height="60" fill="#e8a33d"/>
  <circle cx="200" cy="120" r="40" fill="#3898ff"/>
  <ellipse cx="320" cy="220" rx="50" ry="30" fill="#44aa66"/>
</svg>
SVG
"$editor" convert "$work/shapes.svg" "$work/shapes.lx.png" >/dev/null
before=$("$editor" info "$work/shapes.lx.png")
[[ "$before" == *'"objects":3'* ]] || { echo "FAIL: the fixture is not three objects: $before" >&2; exit 1; }

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
editor="$1" work="$2"

"$editor" --new "$work/shapes.lx.png" >"$work/editor.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
if [[ -z "$window" ]]; then
  echo "FAIL: no editor window: $(cat "$work/editor.log")" >&2
  exit 1
fi
# Past the start-up splash, which a key press does not dismiss anyway.
sleep 1.5
for keys in ctrl+a ctrl+d ctrl+s; do
  xdotool key --window "$window" "$keys"
  sleep 0.5
done
sleep 1
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
INNER

if ! timeout 90 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1600x1000x24" bash "$work/inner.sh" "$editor" "$work"; then
  echo "FAIL: the keyboard run did not finish" >&2
  exit 1
fi
after=$("$editor" info "$work/shapes.lx.png")
if [[ "$after" != *'"objects":6'* ]]; then
  echo "FAIL: after Ctrl+A, Ctrl+D, Ctrl+S the file should hold six objects: $after" >&2
  exit 1
fi
echo "keyboard duplicate flow checks passed"
