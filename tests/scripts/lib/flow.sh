# shellcheck shell=bash
# Shared steps for the script tests that drive the real editor window under a
# virtual display. lib/scratch.sh sources it; wait on what happened instead of
# sleeping:
#
#   flow_part NAME <<'PART' … PART    keep the script read from standard input
#                                     as part NAME: it runs with `set -euo
#                                     pipefail`, this library and its asker
#                                     (flow_probe), `editor`, `work` and
#                                     `here` as the test has them, and ends
#                                     with `failures` (exit 1 when any)
#   flow_run SECONDS NAME [ARGS...]   run part NAME (ARGS its "$@") under a
#                                     virtual display of its own; its status
#   flow_run_sizes SECONDS NAME       run part NAME at once at each of
#                                     `flow_sizes` (1360x860 960x640), the
#                                     size its "$1", on a display of that
#                                     size, with "$work/SIZE" its `flow_dir`
#                                     and settings folder; a failure counted
#                                     for each run that fails
#   flow_run_caches SECONDS NAME      run part NAME with the canvas's cached
#                                     pictures and without
#                                     (TAVORLINE_CANVAS_CACHE on, off: its
#                                     "$1"), each with a settings folder of
#                                     its own; a failure counted for each
#                                     run that fails
#   flow_end WHAT                     "WHAT checks passed", or the failures
#                                     counted and exit 1
#   flow_needs TOOL...                exit 1 when a tool is missing
#   flow_display SECONDS CMD...       run CMD under a virtual display of its own
#                                     (at most SECONDS × FLOW_SLACK, 3)
#   flow_start_editor LOG ARGS...     start the editor, wait for its window;
#                                     sets `pid` and `window`
#   flow_stop_editor                  end it (and its frame counter)
#   flow_key KEYS                     press "ctrl+shift+s" and release it
#   flow_type TEXT                    type text into the focused field
#   flow_move X Y / flow_click X Y [BUTTON] / flow_drag X0 Y0 X1 Y1 [STEPS [BUTTON]]
#   flow_hold X0 Y0 X1 Y1 [STEPS [BUTTON]]  the same drag, the button kept down
#   flow_frames [N]                   wait until the editor has drawn N frames
#   flow_idle                         true while the editor waits for events
#   flow_paused CMD...                run CMD while the editor is stopped, so
#                                     that all its input lands between two frames
#   flow_wait WHAT CMD...             poll CMD until it succeeds
#   flow_wait_window PID              print the window id once it maps
#   flow_wait_file PATH               until PATH exists, is non-empty and steady
#   flow_stamp PATH / flow_wait_file_change PATH STAMP
#   flow_wait_exit PID
#   flow_capture NAME                 window capture into "$flow_dir/NAME.xwd"
#   flow_capture_steady NAME          the same, once the window is steady
#   flow_save FILE [WHAT]             Ctrl+S, until the file is written anew
#   flow_quit                         Ctrl+Q, until the editor has quit
#   flow_palette TEXT                 run TEXT from the Command Palette
#   flow_keep_capture NAME            with FLOW_TRACE set, a PNG of the window there
#   (and lib/checks.sh: what the window and the files show)
#
# Every wait gives up after FLOW_TIMEOUT seconds (30 by default) without a
# frame from the editor, with a message saying what it waited for, and
# returns 1. With FLOW_TRACE naming a folder, each input step is logged to
# "trace.txt" there, and a wait that gives up leaves a PNG of the window
# beside it. Input steps wait for the
# editor to draw frames after each key or button goes down and comes up: the
# toolkit samples keys and buttons once a frame, so input that comes and
# goes between two frames is lost, and a loaded machine makes frames slow.

FLOW_TIMEOUT=${FLOW_TIMEOUT:-30}
FLOW_SLACK=${FLOW_SLACK:-3}
flow_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
flow_dir=${flow_dir:-$(mktemp -d)}
# Debian's own interpreter: python3-xlib installs for it.
flow_xlib_python=/usr/bin/python3
[[ -x $flow_xlib_python ]] || flow_xlib_python=python3

flow_say() { echo "FAIL: $*" >&2; }

# flow_needs TOOL...: ends the test, saying so, when a tool is missing.
flow_needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
}

flow_part() {
  {
    echo 'set -euo pipefail'
    printf 'editor=%q work=%q here=%q flow_dir=${flow_dir:-%q}\n' "$editor" "$work" "$here" "$work"
    # shellcheck disable=SC2016
    printf '%s\n' 'source "$here/lib/flow.sh"' flow_asker_start
    cat
    # shellcheck disable=SC2016
    echo 'exit $((failures != 0))'
  } >"$work/$1.sh"
}
flow_run() {
  local seconds=$1 name=$2
  shift 2
  flow_display "$seconds" bash "$work/$name.sh" "$@"
}
# The window sizes a part is run at by flow_run_sizes.
flow_sizes=(1360x860 960x640)
flow_run_sizes() {
  local seconds=$1 name=$2 size
  local -A runs
  for size in "${flow_sizes[@]}"; do
    mkdir -p "$work/$size/appdata"
    flow_dir="$work/$size" APPDATA="$work/$size/appdata" FLOW_SCREEN=${size}x24 flow_run "$seconds" "$name" "$size" &
    runs[$size]=$!
  done
  for size in "${flow_sizes[@]}"; do
    wait "${runs[$size]}" || fail "part $name at $size did not pass"
  done
}
flow_run_caches() {
  local seconds=$1 name=$2 cache
  for cache in on off; do
    mkdir -p "$work/appdata-$cache"
    APPDATA="$work/appdata-$cache" TAVORLINE_CANVAS_CACHE=$cache flow_run "$seconds" "$name" "$cache" ||
      fail "part $name with cache $cache did not pass"
  done
}
flow_end() {
  if ((failures != 0)); then
    echo "FAIL: $1: $failures check(s) failed" >&2
    exit 1
  fi
  echo "$1 checks passed"
}

# A script's own checks: `fail WHY` says why and counts it in `failures`,
# which the script turns into its exit status at the end. A count kept
# before this file was sourced goes on.
failures=${failures:-0}
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the command under a virtual display of its own (FLOW_SCREEN, 1600 ×
# 1000 by default) for at most SECONDS times FLOW_SLACK, and says so when it
# stops it. SECONDS is about twice what the run takes on a machine at rest;
# with the whole suite at once a run has taken twice that again. With
# FLOW_TIMES naming a file, each run's time is added to it. The server picks
# a free display number itself and says which once it is ready, so tests run
# in parallel never race for the same one, and nothing starts before the
# server is up.
# -noreset: a server left without clients (between two editor runs) would
# otherwise reset, and refuse connections while it does.
flow_display() {
  local seconds=$1
  shift
  local number_file server number="" status=0
  number_file=$(mktemp "$flow_dir/display.XXXXXX")
  # Bounded, so that a test killed from outside leaves no server behind for long.
  # No auto-repeat: on a loaded machine the key-up of a chord can come later
  # than the repeat delay, and a repeated Ctrl+V pastes a dozen times.
  timeout $((seconds * FLOW_SLACK + 15)) Xvfb -displayfd 3 -screen 0 "${FLOW_SCREEN:-1600x1000x24}" -nolisten tcp -noreset -r \
    3>"$number_file" >"$number_file.log" 2>&1 &
  server=$!
  local deadline=$((SECONDS + FLOW_TIMEOUT))
  until number=$(<"$number_file") && [[ -n "$number" ]]; do
    if ! kill -0 "$server" 2>/dev/null || ((SECONDS >= deadline)); then
      flow_say "the virtual display did not start: $(head -c 2000 "$number_file.log")"
      kill "$server" 2>/dev/null || true
      return 1
    fi
    sleep 0.05
  done
  local started=$SECONDS
  DISPLAY=":$number" XAUTHORITY="$number_file.none" timeout "$((seconds * FLOW_SLACK))" "$@" || status=$?
  ((status != 124)) || flow_say "stopped after $((seconds * FLOW_SLACK)) s, unfinished: $*"
  [[ -z "${FLOW_TIMES:-}" ]] || echo "$((SECONDS - started)) s of $((seconds * FLOW_SLACK)): $*" >>"$FLOW_TIMES"
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  return "$status"
}

# flow_wait WHAT CMD...: runs CMD every 0.1 s until it succeeds. It gives up
# once the editor has drawn no frame for FLOW_TIMEOUT seconds, or after
# FLOW_TIMEOUT times FLOW_SLACK in all: on a loaded machine an editor still
# working through the input sent it is waited for.
flow_wait() {
  local what=$1
  shift
  local started=$SECONDS frames quiet_since=$SECONDS
  frames=$(flow_frame_count)
  while ! "$@"; do
    if [[ $(flow_frame_count) != "$frames" ]]; then
      frames=$(flow_frame_count) quiet_since=$SECONDS
    fi
    if ((SECONDS - quiet_since >= FLOW_TIMEOUT || SECONDS - started >= FLOW_TIMEOUT * FLOW_SLACK)); then
      flow_say "gave up after $((SECONDS - started)) s waiting for $what"
      flow_trace "gave up waiting for $what"
      if [[ -n "${window:-}" ]]; then flow_keep_capture "gave-up-$(date +%H%M%S)-$RANDOM" 2>/dev/null || true; fi
      return 1
    fi
    sleep 0.1
  done
}

# Prints the id of the first visible window of the process once it maps.
flow_wait_window() {
  local found
  found=$(timeout "$FLOW_TIMEOUT" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true)
  if [[ -z "$found" ]]; then
    flow_say "no window of process $1 mapped within ${FLOW_TIMEOUT} s"
    return 1
  fi
  echo "$found"
}

# Starts the editor with the arguments, its output in LOG, and waits for its
# window and its first frames. Sets `pid` and `window`.
flow_start_editor() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  pid=$!
  if ! window=$(flow_wait_window "$pid"); then
    flow_say "the editor did not show a window: $(head -c 2000 "$log")"
    return 1
  fi
  flow_frame_file="$flow_dir/frames.$pid"
  rm -f "$flow_frame_file"
  "$flow_xlib_python" "$flow_lib/frames.py" "$window" "$flow_frame_file" &
  flow_frame_counter=$!
  flow_wait "the frame counter of window $window" test -s "$flow_frame_file"
  # The pointer enters the window's corner: the editor draws for it, also
  # when it drew all it had to before the counter began.
  flow_move 1 1
}

flow_stop_editor() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -n "${flow_frame_counter:-}" ]]; then
    kill "$flow_frame_counter" 2>/dev/null || true
    wait "$flow_frame_counter" 2>/dev/null || true
    flow_frame_counter=
  fi
}

flow_frame_count() {
  local count=0
  [[ -s "${flow_frame_file:-}" ]] && count=$(<"$flow_frame_file")
  echo "${count:-0}"
}

# True when N frames have been drawn since the count given, or the window is
# gone (input that quits the editor gets no more frames); the counter ends
# with the window.
flow_frames_since() {
  (($(flow_frame_count) >= $1 + $2)) || ! flow_alive "$flow_frame_counter" || ! flow_alive "$pid"
}

# Waits until the editor has drawn N more frames (2 by default): the first
# may have begun before the input arrived, the second began after.
flow_frames() {
  local start
  start=$(flow_frame_count)
  flow_wait "${2:-the editor} to draw ${1:-2} frame(s)" flow_frames_since "$start" "${1:-2}"
}

# Sends the input and waits for two frames after it.
flow_input() {
  local start
  start=$(flow_frame_count)
  "$@"
  flow_wait "the editor to draw after \"$*\"" flow_frames_since "$start" 2 ||
    { flow_say "frames drawn: $(flow_frame_count), $start before the input; editor $(flow_state "$pid")"; return 1; }
  flow_trace "frames $start to $(flow_frame_count) after $*"
}
flow_trace() { [[ -z "${FLOW_TRACE:-}" ]] || echo "$(date +%T.%N) $*" >>"$FLOW_TRACE/trace.txt"; }

# Runs the command (xdotool input, say) with the editor stopped, then lets
# it go on: everything the command sends reaches the editor at once, as a
# quick click, a touchpad tap or a slow frame gives. Nothing waits for
# frames afterwards; the caller waits for what the input should show.
flow_paused() {
  local status=0
  kill -STOP "$pid"
  "$@" || status=$?
  kill -CONT "$pid"
  flow_trace "paused for $*"
  return "$status"
}

# Presses keys such as "ctrl+shift+s": each goes down in turn, they are held
# while the editor draws, then come up in the reverse order.
flow_key() {
  local keys i
  IFS=+ read -ra keys <<<"$1"
  for key in "${keys[@]}"; do flow_input xdotool keydown --window "$window" "$key"; done
  for ((i = ${#keys[@]} - 1; i >= 0; i--)); do
    # The window is gone once a key quits it: the key comes up all the same.
    flow_input flow_key_up "${keys[i]}"
  done
}
flow_key_up() { xdotool keyup --window "$window" "$1" 2>/dev/null || xdotool keyup "$1"; }

# Types text into the field that has the keyboard; characters are queued, so
# they are not lost between frames.
flow_type() { flow_input xdotool type --window "$window" --delay 15 "$1"; }

flow_pointer=""
# Moves the pointer to (X, Y) in the window and lets the editor see it there.
flow_move() {
  # A move to where the pointer already is sends nothing the editor would see.
  if [[ "$flow_pointer" == "$1 $2" ]]; then
    flow_input xdotool mousemove --window "$window" "$1" $(($2 + 1))
  fi
  flow_input xdotool mousemove --window "$window" "$1" "$2"
  flow_pointer="$1 $2"
}

# Clicks BUTTON (1 by default) at (X, Y) in the window.
flow_click() {
  flow_move "$1" "$2"
  flow_input xdotool mousedown "${3:-1}"
  flow_input xdotool mouseup "${3:-1}"
}

# Drags from (X0, Y0) to (X1, Y1) in STEPS moves (6 by default) with BUTTON
# (1 by default); flow_hold keeps the button down at the end.
flow_hold() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-6} button=${6:-1} step
  flow_move "$x0" "$y0"
  flow_input xdotool mousedown "$button"
  for ((step = 1; step <= steps; step++)); do
    flow_move $((x0 + (x1 - x0) * step / steps)) $((y0 + (y1 - y0) * step / steps))
  done
}
flow_drag() {
  flow_hold "$@"
  flow_input xdotool mouseup "${6:-1}"
}

# "mtime size" of a file, "none" when there is none.
flow_stamp() { stat -c '%y %s' "$1" 2>/dev/null || echo none; }

# The file is there, non-empty and did not change over the last 0.2 s: its
# writer is done with it.
flow_file_steady() {
  [[ -s "$1" ]] || return 1
  local before
  before=$(flow_stamp "$1")
  sleep 0.2
  [[ -s "$1" && "$(flow_stamp "$1")" == "$before" ]]
}
flow_wait_file() { flow_wait "${2:-the file $1}" flow_file_steady "$1"; }

# Waits for the file to differ from the stamp taken before (flow_stamp) and
# to be steady.
flow_file_changed() { [[ "$(flow_stamp "$1")" != "$2" ]] && flow_file_steady "$1"; }
flow_wait_file_change() { flow_wait "${3:-a change of $1}" flow_file_changed "$1" "$2"; }

# True when the editor is waiting for events: its main thread sleeps in
# poll at three looks 0.1 s apart and no frame came meanwhile. An idle
# editor draws nothing, so two captures that agree can still both predate
# a frame a loaded machine has not finished; this tells the two apart.
# Where the kernel does not say where a thread sleeps, the frame count alone
# decides.
flow_idle() {
  local count look where
  count=$(flow_frame_count)
  for look in 1 2 3; do
    where=$(cat "/proc/$pid/wchan" 2>/dev/null) || where=""
    # "0" is a thread that runs; any other wait (the renderer's threads) is a frame in progress.
    [[ -z $where || $where == *poll* ]] || return 1
    sleep 0.1
  done
  [[ $(flow_frame_count) == "$count" ]]
}

# A child that has exited stays a zombie until waited for, which kill -0
# does not tell from a live one.
flow_alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}
flow_exited() { ! flow_alive "$1"; }
# "running", "sleeping" or the like, for messages.
flow_state() { ps -o stat=,wchan= -p "$1" 2>/dev/null || echo gone; }
flow_wait_exit() { flow_wait "${2:-process $1 to exit}" flow_exited "$1"; }

# Captures the window into "$flow_dir/NAME.xwd".
flow_capture() { xwd -silent -id "$window" >"$flow_dir/$1.xwd"; }
flow_capture_path() { echo "$flow_dir/$1.xwd"; }
# With FLOW_TRACE naming a folder, captures the window as "NAME.png" there,
# to look at afterwards.
flow_keep_capture() {
  [[ -z "${FLOW_TRACE:-}" ]] || { flow_capture "$1" && flow_probe png "$(flow_capture_path "$1")" "$FLOW_TRACE/$1.png"; }
}

# Captures NAME once the window is steady: the editor waits for events and
# two captures in a row agree. A frame that input or a timer brings late
# (the canvas shows a drag's last step a frame after it takes it) starts the
# wait over.
flow_capture_steady() { flow_wait "the window to settle for capture $1" flow_steady_capture "$1"; }
flow_steady_capture() {
  # A frame that a timer brought and that ended between the captures and the
  # last look starts it over too.
  local count
  count=$(flow_frame_count)
  flow_idle && flow_capture "$1" && cp "$(flow_capture_path "$1")" "$(flow_capture_path "$1-before")" &&
    flow_capture "$1" && cmp -s "$(flow_capture_path "$1-before")" "$(flow_capture_path "$1")" && flow_idle &&
    [[ $(flow_frame_count) == "$count" ]]
}

# Presses Ctrl+S and waits until FILE is written anew.
flow_save() {
  local stamp
  stamp=$(flow_stamp "$1")
  flow_key ctrl+s
  flow_wait_file_change "$1" "$stamp" "${2:-Ctrl+S to write $1}"
}

# Presses Ctrl+Q, which quits an editor with nothing unsaved, and waits for
# it to end.
flow_quit() {
  flow_key ctrl+q
  flow_wait_exit "$pid" "the editor to quit on Ctrl+Q" || fail "Ctrl+Q did not quit"
  flow_stop_editor
}

# Runs the entry the Command Palette finds for TEXT.
flow_palette() {
  flow_key ctrl+k
  flow_type "$1"
  flow_key Return
}

# What the window and the files show.
source "$flow_lib/checks.sh"
