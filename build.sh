#!/usr/bin/env bash
# The front door: `./build.sh run` builds and starts the program, `./build.sh test` builds and runs
# every test. Both first install what a fresh Debian 12 machine lacks.
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
          libgtest-dev libbenchmark-dev libvips-dev python3 xvfb xauth xdotool imagemagick x11-utils xfonts-base)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {  # folder, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j2
}

case "${1:-}" in
  run)
    install_missing
    build build
    exec ./build/picture-board
    ;;
  test)
    install_missing
    build build
    (cd build && ctest --output-on-failure -j2)
    # The unit tests again, with AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-sanitize -DPB_SANITIZE=ON -DPB_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build-sanitize && ctest --output-on-failure -j2 -L unit)
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
