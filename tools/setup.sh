#!/usr/bin/env bash
# Set-up for a Debian 12 machine: installs what is missing, builds, and then
#   start  - starts the window (or, with no display, decodes the demo picture)
#   test   - fuzzes each fuzz target for a while, then runs every test
# Environment: BUILD_DIR (default build), FUZZ_SECONDS (each target's time,
# default 30, so that all six together take three minutes; 0 skips).
set -euo pipefail
cd "$(dirname "$0")/.."

Mode=${1:-}
BuildDir=${BUILD_DIR:-build}
FuzzSeconds=${FUZZ_SECONDS:-30}

Packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  zlib1g-dev libisal-dev libturbojpeg0-dev libjpeg62-turbo-dev libgtest-dev libbenchmark-dev
  pulseaudio pulseaudio-utils
  clang libclang-rt-14-dev
  time
  libeigen3-dev espeak-ng sox
  libcairo2-dev imagemagick alsa-utils pocketsphinx pocketsphinx-en-us
  help2man librsvg2-bin desktop-file-utils appstream bash-completion man-db
  dpkg-dev lintian
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local Missing=()
  for Package in "${Packages[@]}"; do
    dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q "ok installed" ||
      Missing+=("$Package")
  done
  if [ ${#Missing[@]} -gt 0 ]; then
    echo "Installing: ${Missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
      "${Missing[@]}"
  fi
}

build() {
  cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build "$BuildDir"
}

start() {
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$BuildDir/app/window/korvane"
  fi
  echo "No display here, so the window cannot open."
  echo "Decoding the demo picture with the command-line decoder instead:"
  "$BuildDir/cli/korvane-decode" --verbose --output-dir "$BuildDir/demo" "$BuildDir/demo/demo.png"
  echo "Wrote $BuildDir/demo/demo.wav"
}

# The fuzzing run comes first so that the test summary closes the output.
run_tests() {
  if [ "$FuzzSeconds" -gt 0 ]; then
    for Target in $(bash fuzz/run-fuzzer.sh list); do
      bash fuzz/run-fuzzer.sh "$Target" "$FuzzSeconds"
    done
  fi
  ctest --test-dir "$BuildDir" --output-on-failure --timeout 300
}

case "$Mode" in
  start) install_missing; build; start ;;
  test) install_missing; build; run_tests ;;
  *) echo "usage: tools/setup.sh start|test" >&2; exit 2 ;;
esac
