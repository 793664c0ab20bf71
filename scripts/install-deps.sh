#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tavorline need.
# Safe to run again: packages already present are skipped, and nothing is done
# when everything is there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  # core libraries
  libfmt-dev libicu-dev libpng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev
  libtiff-dev libstb-dev libpolyclipping-dev zlib1g-dev
  # window and toolkit
  libimgui-dev libglfw3-dev libgl-dev libfreetype-dev fonts-dejavu-core
  # running the editor and checking its output in tests
  xvfb xauth libgl1-mesa-dri xclip wl-clipboard pngcheck librsvg2-bin libxml2-utils curl python3
  # driving the real window in script tests and capturing it
  xdotool x11-apps
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
run_as_root=()
if [[ $(id -u) -ne 0 ]]; then
  run_as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
