#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build folder of their own beside the
# program's, then runs each for a few seconds over its seed inputs, so that
# the targets keep building and the readers they cover keep standing up to
# mutated input. Exits 77 (reported as skipped) only when clang with the
# libFuzzer runtime is not there.
set -euo pipefail

editor="$1"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir="$(cd "$(dirname "$editor")" && pwd)/fuzz-targets"
seconds="${TAVORLINE_FUZZ_SECONDS:-5}"
jobs="${TAVORLINE_FUZZ_JOBS:-4}"
targets=(document_json_fuzz picture_file_fuzz picture_stream_fuzz svg_reader_fuzz workspace_snapshot_fuzz)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

probe="$work/probe.cpp"
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' > "$probe"
if ! command -v clang++ >/dev/null ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe" -o "$work/probe" 2>"$work/probe.log"; then
  echo "SKIP: clang++ with the libFuzzer runtime is not installed (scripts/install-deps.sh installs clang and libclang-rt-14-dev)"
  cat "$work/probe.log" 2>/dev/null || true
  exit 77
fi

# Optimised lightly, with assertions kept; a compiler cache makes rebuilds cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$source_dir"
fi
if [[ ! -f "$build_dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja -DTAVORLINE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_C_FLAGS_RELEASE=-O1 "${launcher[@]}" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
fi
if ! cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}" >"$work/build.log" 2>&1; then
  grep -E 'error|undefined reference' "$work/build.log" | head -40
  tail -20 "$work/build.log"
  echo "FAIL: the fuzz targets do not build"
  exit 1
fi

seeds() {
  case "$1" in
    document_json_fuzz) echo "$source_dir/tests/data/default_document.json $source_dir/tests/data/demo_document.json" ;;
    picture_file_fuzz) echo "$source_dir/tests/data/fuzz/picture/* $source_dir/tests/data/canvas/*.lx.png" ;;
    picture_stream_fuzz)
      echo "$source_dir/tests/data/fuzz/stream/* $source_dir/tests/data/fuzz/picture/* $source_dir/tests/data/canvas/*.lx.png" ;;
    svg_reader_fuzz) echo "$source_dir/tests/data/markup/fixture.svg" ;;
    workspace_snapshot_fuzz) echo "$source_dir/tests/data/workspace_default.json" ;;
  esac
}
dictionary() {
  case "$1" in
    document_json_fuzz | svg_reader_fuzz) echo "-dict=$source_dir/fuzz/document_json.dict" ;;
    workspace_snapshot_fuzz) echo "-dict=$source_dir/fuzz/workspace_snapshot.dict" ;;
  esac
}

failed=0
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  mkdir -p "$corpus" "$work/$target/artifacts"
  # shellcheck disable=SC2046
  cp $(seeds "$target") "$corpus/"
  # The seeds are copied: libFuzzer adds what it finds to the first folder.
  # shellcheck disable=SC2046
  if (cd "$work/$target" &&
      "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$work/$target/artifacts/" $(dictionary "$target") "$corpus" >log 2>&1); then
    echo "$target: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second\(s\)' "$work/$target/log" | tail -1)"
  else
    failed=1
    echo "FAIL: $target stopped on an input:"
    grep -vE '^#[0-9]+' "$work/$target/log" | tail -40
    kept="$build_dir/artifacts/$target"
    mkdir -p "$kept"
    cp "$work/$target/artifacts/"* "$kept/" 2>/dev/null && echo "the input is kept under $kept"
  fi
done
exit "$failed"
