#!/usr/bin/env bash
# Every headless role runs without starting a child process: the desktop's
# theme is asked by the window alone. Each role runs under strace, which
# records every program started and every process made.
set -euo pipefail

program="$1"
source "$(dirname "$0")/lib/scratch.sh"
# This would answer the theme without asking; the probe must not run at all.
unset TAVORLINE_SYSTEM_THEME
mkdir -p "$work/batch"
flow_needs strace

"$program" export --demo "$work/demo.lx.png" >/dev/null
"$program" export --demo "$work/batch/one.png" >/dev/null
ping='{"jsonrpc":"2.0","id":1,"method":"ping"}'

printf '%s\n' "$ping" >"$work/ping.jsonl"
: >"$work/none"
# check NAME INPUT-FILE COMMAND...
check() {
  local name="$1" input="$2"
  shift 2
  local log="$work/$name.trace"
  strace -f -qq -e trace=execve,fork,vfork,clone,clone3 -o "$log" "$@" <"$input" >/dev/null 2>"$work/$name.err" || {
    fail "$name exited with $?: $(cat "$work/$name.err")"
    return
  }
  # The one program start is the role's own; threads share the process.
  local starts children
  starts=$(grep -c 'execve(' "$log" || true)
  children=$(grep -E 'fork\(|clone3?\(' "$log" | grep -vc 'CLONE_THREAD' || true)
  if [[ "$starts" != 1 || "$children" != 0 ]]; then
    fail "$name started $((starts - 1)) program(s) and $children process(es):"
    grep -E 'execve\(|fork\(|clone' "$log" | head -20
  else
    echo "$name: no child process"
  fi
}

check info "$work/none" "$program" info "$work/demo.lx.png"
check info-demo "$work/none" "$program" info --demo
check export "$work/none" "$program" export "$work/demo.lx.png" "$work/out.png"
check convert "$work/none" "$program" convert --demo "$work/out.svg"
check batch "$work/none" "$program" batch "$work/batch" --format jpg --out "$work/batch-out"
check apply "$work/none" "$program" apply theme.system
check mcp "$work/ping.jsonl" "$program" mcp
check mcp-file "$work/ping.jsonl" "$program" mcp "$work/demo.lx.png"
check list-commands "$work/none" "$program" list-commands
flow_end "headless role"
