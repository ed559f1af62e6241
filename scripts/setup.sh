#!/usr/bin/env bash
# Installs what building, running, testing and the benchmarks need, from
# Debian's packages, and only what is missing; with --fuzz, also clang and its
# fuzzing runtime. Safe to run again.
set -euo pipefail

packages=(
  # the build: Qt 6 Widgets and its CMake files, which look for OpenGL
  g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  # the faces the window and the drawn charts use
  fonts-ipafont-gothic fonts-liberation2
  # logic tests and benchmarks
  libgtest-dev libbenchmark-dev
  # journeys: an X server, the pointer, screenshots
  xvfb xdotool imagemagick
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
