#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tavorline need,
# and the MCP SDK client the program tests drive the server with (from npm, into
# the build folder given as the last argument, "build" by default).
# With --editor first, only what building and running the editor needs: no
# test tools, no fuzzing compiler, no npm.
# Safe to run again: what is already present is skipped, and nothing is done
# when everything is there.
set -euo pipefail

editor_only=false
if [[ "${1:-}" == "--editor" ]]; then
  editor_only=true
  shift
fi
build_dir="${1:-build}"
mcp_sdk_version="1.32.2"

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # core libraries
  libfmt-dev libicu-dev libpng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev
  libtiff-dev libstb-dev libpolyclipping-dev zlib1g-dev
  # window and toolkit
  libimgui-dev libglfw3-dev libgl-dev libx11-dev libfreetype-dev fonts-dejavu-core
  # the scripts DejaVu lacks, merged into the atlas when a text needs them: CJK,
  # then Hangul, Thai and Devanagari, which the CJK fallback lacks
  fonts-droid-fallback fonts-nanum fonts-tlwg-garuda-ttf fonts-lohit-deva
  # what the editor starts: the desktop clipboard's pictures, the update check and the assistant
  xclip wl-clipboard curl
)
if ! $editor_only; then
  packages+=(
    # the fuzz targets
    clang libclang-rt-14-dev
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev strace python3
    # running the editor without a screen and checking its output in tests
    xvfb xauth libgl1-mesa-dri pngcheck librsvg2-bin libxml2-utils
    # driving the real window in script tests and capturing it
    xdotool x11-apps python3-xlib
  )
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

# Node.js and npm run the MCP SDK client; a machine that has them already
# (from any source) keeps its own.
if ! $editor_only; then
  if ! command -v node >/dev/null 2>&1; then missing+=(nodejs); fi
  if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
fi

if [[ ${#missing[@]} -ne 0 ]]; then
  echo "Installing: ${missing[*]}"
  run_as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    run_as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${run_as_root[@]}" apt-get update -qq
  "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $editor_only; then exit 0; fi

# The official MCP TypeScript SDK, pinned, for the program tests.
sdk_dir="$build_dir/mcp-client"
sdk_package="$sdk_dir/node_modules/@modelcontextprotocol/sdk/package.json"
if ! grep -qs "\"version\": \"$mcp_sdk_version\"" "$sdk_package"; then
  echo "Installing @modelcontextprotocol/sdk@$mcp_sdk_version into $sdk_dir"
  mkdir -p "$sdk_dir"
  # --prefix: npm would otherwise install into the nearest folder above that
  # has a package.json or node_modules.
  npm install --prefix "$sdk_dir" --no-audit --no-fund --loglevel=error --no-save \
    "@modelcontextprotocol/sdk@$mcp_sdk_version"
fi
