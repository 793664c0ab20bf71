#!/usr/bin/env bash
# Drives the menus of the real editor under a virtual display with xdotool:
# adds a picture frame from the Commands menu and a layer from the Edit menu,
# saves with File > Save and quits with File > Exit, then reads the saved
# file back with `tavorline info`.
set -euo pipefail

editor="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

if ! command -v xdotool >/dev/null; then
  echo "xdotool is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

"$editor" export --demo "$work/doc.lx.png" >/dev/null
before=$("$editor" info "$work/doc.lx.png")

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
editor="$1"; file="$2"
"$editor" --new "$file" 2>"$(dirname "$file")/editor.log" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Tavorline" | head -n 1)
sleep 1
xdotool mousemove --window "$window" 700 400
sleep 0.5
# A click at a point of the window: move there, let a frame see the pointer, press.
at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.4
}
# Menu titles sit in the 26 px bar from x = 6, each (letters × 6.4 + 14) wide
# and 2 px apart; a menu's rows hang under its title, 20 px high from y = 29,
# 1 px apart, separators 2 px.
at 314 13   # Commands
at 360 125  # Creative ▸ Add Picture Frame (the popup hangs under its title)
at 67 13    # Edit
at 110 83   # Insert New Layer
at 26 13    # File
at 60 190   # Save
at 26 13    # File
at 60 534   # Exit: the document is saved, so the window closes
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || exit 0
  sleep 0.2
done
echo "the editor did not close after File > Exit" >&2
kill "$pid"
exit 1
DRIVE

if ! timeout 60 xvfb-run -n "$((RANDOM % 900 + 100))" -a -s "-screen 0 1400x900x24" bash "$work/drive.sh" "$editor" "$work/doc.lx.png"; then
  echo "FAIL: the menu flow did not finish" >&2
  cat "$work/editor.log" >&2 || true
  exit 1
fi

after=$("$editor" info "$work/doc.lx.png")
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$2"; }
failures=0
[[ $(field layers "$after") -eq $(($(field layers "$before") + 1)) ]] || { echo "FAIL: no layer added: $after" >&2; failures=1; }
[[ $(field objects "$after") -eq $(($(field objects "$before") + 1)) ]] || { echo "FAIL: no picture frame saved: $after" >&2; failures=1; }
[[ $failures -eq 0 ]] || exit 1
echo "menu flow checks passed"
