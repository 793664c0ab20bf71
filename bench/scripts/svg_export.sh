#!/usr/bin/env bash
# The PNG export of a 100,000-shape SVG beside rsvg-convert's: both convert
# the same file ROUNDS times, taking turns, and the medians of their wall
# times are printed with their ratio (Tavorline's over rsvg-convert's).
#
#     svg_export.sh TAVORLINE [ROUNDS] [COUNT]   (ROUNDS 7, COUNT 100000)
#
# TASKSET="taskset -c 2,3" in the environment pins both to the same cores.
set -euo pipefail
editor=$(realpath "$1")
rounds=${2:-7}
count=${3:-100000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/big_svg.py" "$work/big.svg" "$count"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is not installed (librsvg2-bin)" >&2; exit 1; }

seconds() {
  local start end
  start=$(date +%s.%N)
  ${TASKSET:-} "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/ours" && : >"$work/theirs"
for ((round = 0; round < rounds; ++round)); do
  seconds "$editor" export "$work/big.svg" "$work/ours.png" >>"$work/ours"
  seconds rsvg-convert -o "$work/theirs.png" "$work/big.svg" >>"$work/theirs"
done
ours=$(median <"$work/ours")
theirs=$(median <"$work/theirs")
printf 'tavorline export: %.3f s (median of %d)\nrsvg-convert:     %.3f s\nratio:            %.2f\n' \
  "$ours" "$rounds" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
