#!/usr/bin/env bash
# Drives the update check of the real editor under a virtual display with a
# fake `curl` and `xdg-open` first on PATH: Help > Check for Updates… runs
# curl with the fixed arguments; a later failed "Check Now" keeps the
# release page of the earlier check, which "Open Releases Page" hands to
# xdg-open; "Copy Version Info" copies the version line.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
mkdir -p "$work/bin"

flow_needs xdotool xclip

# curl answers with a release until the file "offline" appears beside it.
cat >"$work/bin/curl" <<'SH'
#!/bin/sh
dir=$(dirname "$0")
printf '%s\n' "$@" >>"$dir/curl.args"
echo end >>"$dir/curl.args"
[ -e "$dir/offline" ] && exit 6
printf '%s' '{"url":"x","tag_name":"v0.4.0","html_url":"https://example.test/releases/v0.4.0"}'
SH
cat >"$work/bin/xdg-open" <<'SH'
#!/bin/sh
printf '%s\n' "$@" >>"$(dirname "$0")/xdg-open.args"
SH
chmod +x "$work/bin/curl" "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

flow_part window <<'PART'
# Places in the default 1360 × 860 window: the Help menu and its row, and
# the update window's buttons.
help_menu="482 13"
menu_check="530 123"
check_now="493 459"
open_page="596 459"
copy_version="506 496"

runs() { grep -c '^end$' "$work/bin/curl.args" 2>/dev/null || true; }
ran() { (($(runs) >= $1)); }
# "Tavorline 1.2.3 — …" gives the version the window copies.
version=$("$editor" --version | cut -d' ' -f2)
copied_version() { [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "Tavorline v$version (linux)" ]]; }

flow_start_editor "$work/editor.log" "$editor" --new || exit 1
flow_key Escape  # the start-up splash
flow_move 640 420

flow_click $help_menu
flow_click $menu_check
flow_wait "the Help menu's check to run curl" ran 1 || fail "the Help menu's check did not run curl"
touch "$work/bin/offline"
flow_click $check_now
flow_wait "Check Now to run curl" ran 2 || fail "Check Now did not run curl"
flow_click $open_page
flow_wait_file "$work/bin/xdg-open.args" "Open Releases Page to start xdg-open" || fail "Open Releases Page started nothing"
flow_click $copy_version
flow_wait "Copy Version Info to copy the version line" copied_version ||
  fail "Copy Version Info copied '$(xclip -o -selection clipboard 2>/dev/null || true)'"
flow_key Escape
flow_quit
PART
flow_run 90 window ||
  fail "the update flow did not finish: $(tail -5 "$work/editor.log" 2>/dev/null)"

# Both checks ran curl with the same arguments, the feed address last.
first_run=$(sed '/^end$/q' "$work/bin/curl.args" 2>/dev/null | sed '$d')
expected_start=$'-sL\n--max-time\n6\n--proto\n=https\n--proto-redir\n=https\n-H\nUser-Agent: Tavorline-Updater\nhttps://'
[[ "$first_run" == "$expected_start"* && $(wc -l <<<"$first_run") -eq 10 ]] || fail "curl's arguments: $first_run"
[[ "$(grep -c '^end$' "$work/bin/curl.args" 2>/dev/null)" -eq 2 ]] || fail "curl did not run exactly twice"
# The failed check kept the page of the earlier one.
[[ "$(cat "$work/bin/xdg-open.args" 2>/dev/null)" == "https://example.test/releases/v0.4.0" ]] ||
  fail "xdg-open got: $(cat "$work/bin/xdg-open.args" 2>/dev/null)"
flow_end "update check flow"
