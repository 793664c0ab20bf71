# shellcheck shell=bash
# What the window and the files show, for the script tests; lib/flow.sh
# sources it. Captures are the flow library's (flow_capture NAME); a FILE is
# a capture's path (flow_capture_path) or a BMP screenshot.
#
#   flow_probe QUESTION ARGS...       a lib/capture.py question about a capture
#                                     or a BMP screenshot, its answer printed
#   flow_wait_region_change REF NAME X Y W H
#   flow_wait_pixel X Y "R G B" [NAME] / flow_pixel_is / flow_pixel_is_not
#   flow_find NAME X Y W H DX DY MATCH…
#                                     a new capture NAME holds the pattern
#                                     (capture.py find): at `found_x found_y`
#   flow_near_count FILE X Y W H "R G B" [LEVELS]
#                                     the region's pixels within LEVELS (0)
#                                     of the colour in every channel
#   flow_expect_pixel FILE X Y "R G B" WHAT [LEVELS]
#                                     a failure unless the pixel is that
#                                     colour (within LEVELS)
#   flow_tab_row NAME                 "COUNT ACTIVE" of the document tabs in
#                                     capture NAME
#   flow_png_size FILE                "WxH" from a PNG's header
#   flow_info FILE KEY                a number `tavorline info` gives for FILE
#   flow_expect_info FILE KEY N WHAT  a failure unless that number is N
#   flow_svg FILE <<'SVG' … SVG       the drawing, made into FILE by the editor
#   flow_svg_rect FILE                "x y width height" of FILE's first
#                                     rectangle, read back as SVG
#   flow_exported_pixel FILE X Y      "R G B" at (X, Y) of FILE exported as BMP
#   flow_clipboard_has TEXT           the clipboard's text holds TEXT
#   flow_clipboard_lists TYPE         the clipboard offers TYPE ("image/png")

# Asks lib/capture.py (see there) about captures and screenshots. A question
# costs an interpreter's start-up, a good part of a second on a loaded
# machine, so a part asks one process that lasts (flow_asker_start, which
# must run in the script's own shell, not in a $(...)); elsewhere each
# question starts one.
flow_asker_start() {
  coproc flow_asker { python3 -u "$flow_lib/capture.py" serve; }
}
flow_probe() {
  if [[ -z "${flow_asker[1]:-}" ]]; then
    python3 "$flow_lib/capture.py" "$@"
    return
  fi
  local answer
  echo "$*" >&"${flow_asker[1]}"
  read -r answer <&"${flow_asker[0]}"
  echo "$answer"
}

flow_png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

flow_region_changed() {
  flow_capture "$2" && (($(flow_probe differ "$flow_dir/$1.xwd" "$flow_dir/$2.xwd" "$3" "$4" "$5" "$6") > 0))
}
# Captures into NAME until the region (X, Y, W × H) differs from capture REF.
flow_wait_region_change() {
  flow_wait "the window region ($3, $4, $5 × $6) to change from capture $1" flow_region_changed "$@"
}

# flow_pixel_is X Y "R G B" NAME: a new capture NAME has the colour at
# (X, Y); flow_pixel_is_not: another one.
flow_pixel_is() {
  flow_capture "$4" && [[ "$(flow_probe pixel "$flow_dir/$4.xwd" "$1" "$2")" == "$3" ]]
}
flow_pixel_is_not() {
  flow_capture "$4" && [[ "$(flow_probe pixel "$flow_dir/$4.xwd" "$1" "$2")" != "$3" ]]
}
# Captures into NAME ("pixel" by default) until pixel (X, Y) is "R G B".
flow_wait_pixel() {
  local name=${4:-pixel}
  flow_wait "pixel ($1, $2) to be ($3)" flow_pixel_is "$1" "$2" "$3" "$name" ||
    { flow_say "pixel ($1, $2) is ($(flow_probe pixel "$flow_dir/$name.xwd" "$1" "$2"))"; return 1; }
}

# The document tab row in capture NAME: how many tabs it shows and which is
# active (-1: none). Its tabs are 21 px high from (80, 56), 210 px wide with
# 2 px between them while up to four fit; each shows its 1 px frame in the
# stroke colour (85, 85, 85) at both ends of row 66, the active one the
# accent (58, 114, 168) along its top.
flow_tab_row() {
  local file count=0 active=-1 left
  file=$(flow_capture_path "$1")
  while left=$((80 + count * 212)) &&
    [[ "$(flow_probe pixel "$file" $left 66)" == "85 85 85" && "$(flow_probe pixel "$file" $((left + 209)) 66)" == "85 85 85" ]]; do
    if [[ "$(flow_probe pixel "$file" $((left + 150)) 57)" == "58 114 168" ]]; then active=$count; fi
    count=$((count + 1))
  done
  echo "$count $active"
}

# flow_find NAME X Y W H DX DY MATCH...: captures NAME; true when the
# pattern is found in the region, its point then in `found_x` and `found_y`.
flow_find() {
  local name=$1
  shift
  found_x=-1 found_y=-1
  flow_capture "$name" && read -r found_x found_y <<<"$(flow_probe find "$(flow_capture_path "$name")" "$@")" &&
    ((found_x >= 0))
}

flow_near_count() {
  local r g b levels=${7:-0}
  read -r r g b <<<"$6"
  flow_probe count "$1" "$2" "$3" "$4" "$5" \
    $((r - levels)) $((g - levels)) $((b - levels)) .. $((r + levels)) $((g + levels)) $((b + levels))
}
flow_expect_pixel() {
  (($(flow_near_count "$1" "$2" "$3" 1 1 "$4" "${6:-0}") == 1)) ||
    fail "$5 at ($2, $3) is ($(flow_probe pixel "$1" "$2" "$3")), not ($4)"
}

# The number `tavorline info` gives for KEY ("objects", "layers", …) of FILE.
flow_info() { "$editor" info "$1" | sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p"; }
flow_expect_info() {
  local got
  got=$(flow_info "$1" "$2") || got=""
  [[ "$got" == "$3" ]] || fail "$4: $1 holds ${got:-no} $2, not $3: $("$editor" info "$1" 2>&1 | head -c 600)"
}

# flow_workspace_holds FILE dirty|clean COUNT: the saved workspace
# ("$APPDATA/Tavorline/workspace.json") holds a document tied to FILE ("-":
# to no file) with that modified flag and COUNT objects on its first page.
flow_workspace_holds() {
  python3 - "$APPDATA/Tavorline/workspace.json" "$@" <<'PY' 2>/dev/null
import json, sys
s = json.load(open(sys.argv[1]))
file, dirty, count = sys.argv[2], sys.argv[3] == "dirty", int(sys.argv[4])
def objects(d):
    return sum(len(layer["objects"]) for layer in d["pages"][0]["layers"])
ok = any(d.get("file_path") == (None if file == "-" else file) and d["dirty"] == dirty and objects(d) == count
         for d in s["documents"])
sys.exit(0 if ok else 1)
PY
}

# Selects everything on the canvas, copies it and pastes a copy.
flow_paste_copy() {
  flow_move 400 300
  flow_key ctrl+a
  flow_key ctrl+c
  flow_key ctrl+v
}

# The SVG drawing on standard input, made into FILE (its kind by its name)
# by the editor.
flow_svg() { cat >"$1.svg" && "$editor" convert "$1.svg" "$1" >/dev/null; }

# "x y width height" of the first rectangle of FILE exported as SVG.
flow_svg_rect() {
  "$editor" export "$1" "$flow_dir/exported.svg" >/dev/null &&
    sed -n 's/.*<rect x="\([^"]*\)" y="\([^"]*\)" width="\([^"]*\)" height="\([^"]*\)".*/\1 \2 \3 \4/p' "$flow_dir/exported.svg" | head -n 1
}

# "R G B" of pixel (X, Y) of FILE exported as a BMP picture.
flow_exported_pixel() {
  "$editor" export "$1" "$flow_dir/exported.bmp" >/dev/null && flow_probe pixel "$flow_dir/exported.bmp" "$2" "$3"
}

flow_clipboard_has() { xclip -selection clipboard -o 2>/dev/null | grep -qF -- "$1"; }
flow_clipboard_lists() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx -- "$1"; }
