#!/usr/bin/env bash
# The front door: `./build.sh run` builds and starts the program (arguments after `run` go to it),
# `./build.sh test` builds and runs every test, `./build.sh package` makes the Debian package in build/,
# `./build.sh windows` builds the Windows program in build-win/.
# Each first installs what a fresh Debian 12 machine lacks.
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev libpixman-1-dev libx11-dev fonts-dejavu-core
          libgtest-dev libbenchmark-dev libvips-dev libtiff-dev libsndfile1-dev libespeak-ng-dev libatk-bridge2.0-dev libdbus-1-dev gettext po4a locales libc-l10n python3 xvfb xauth xdotool imagemagick x11-utils xfonts-base openbox
          sway grim dbus at-spi2-core python3-pyatspi
          clang libclang-rt-14-dev libpng-dev dpkg-dev desktop-file-utils appstream lintian)

# What the Windows program is built and tried with: mingw-w64, the tools Debian's sources build with,
# Wine, NSIS, and icotool for the icon.
windows_packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 meson curl
                  wine wine64 nsis icoutils zip)

install_missing() {  # packages... (default: the Linux build's)
  local missing=()
  [ $# -gt 0 ] || set -- "${packages[@]}"
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

configure() {  # folder, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DPB_WERROR=ON "$@" >/dev/null
}

build() {  # folder, extra cmake arguments...
  configure "$@"
  cmake --build "$1" -j2
}

# A Release build with Debian's compiler and linker flags (hardening included), packed by CPack into
# build/ and checked with lintian, which fails it on an error or a warning. Compiler warnings stay warnings
# unless the arguments say otherwise.
package() {  # extra cmake arguments...
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPB_TESTS=OFF -DPB_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" -DPB_WERROR=OFF "$@" >/dev/null
  cmake --build build-package -j2
  mkdir -p build
  rm -f build/picture-board*.deb
  cpack --config build-package/CPackConfig.cmake -B "$PWD/build" >/dev/null
  rm -rf build/_CPack_Packages
  lintian --fail-on error,warning build/picture-board*.deb
  ls build/picture-board*.deb
}

# The Windows program: its libraries from Debian's sources (built once into the user's cache), its icon
# drawn by the Linux build's own tool, then the cross-build. Arguments go to CMake (-DPB_TESTS=ON: the
# unit tests too, to run under Wine).
windows() {
  local deps icon=build-win/icon
  deps=$(tools/windows/deps.sh)
  configure build
  cmake --build build -j2 --target picture-board-icons
  rm -rf "$icon"
  ./build/packaging/picture-board-icons "$icon" board 16 24 32 48 64 128 256
  icotool -c -o build-win/picture-board.ico $(for s in 16 24 32 48 64 128 256; do echo "$icon/${s}x$s/apps/board.png"; done)
  cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/toolchain.cmake" -DPB_WIN_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DPB_TESTS=OFF -DPB_WERROR=ON -DPB_WIN_ICON="$PWD/build-win/picture-board.ico" "$@" >/dev/null
  # The libraries' licences for the package, and their sources with the board's beside it.
  tools/windows/licences.sh "$deps" build-win "$(sed -n 's/^project(picture_board VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
  cmake --build build-win -j2
  # The installer and the zip for a USB stick.
  rm -f build-win/picture-board-*-win64.exe build-win/picture-board-*-win64.zip
  cpack --config build-win/CPackConfig.cmake -B "$PWD/build-win" >/dev/null
  rm -rf build-win/_CPack_Packages
  ls -l build-win/picture-board.exe build-win/picture-board-*-win64.exe build-win/picture-board-*-win64.zip \
    build-win/picture-board-*-win64-sources.zip
}

# The Windows program under Wine in virtual X servers: what only Windows' side has (tests/windows), and
# the Linux end-to-end modules through the same launcher, which runs the .exe as the Linux program runs.
wine_tests() {
  export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export PB_LINUX_PROGRAM="$PWD/build/picture-board"
  cp tests/windows/picture-board-wine build-win/
  # A prefix of our own, made once.
  [ -e "$WINEPREFIX/system.reg" ] || xvfb-run -a wineboot -i >/dev/null 2>&1
  local status=0 wine=build-win/picture-board-wine
  # The unit tests, cross-built, each program under Wine, with one Wine server for all of them (each
  # would otherwise start one of its own). What the prefix's making left running ends first (a server
  # left from a stopped run is ended). Wine's own services start with the first program and stay;
  # started here, they do not hold on to the output of a test program (ctest would wait for it).
  timeout 60 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1
  # A test that fails runs once more: Wine now and then ends a program before it starts (no output,
  # within a few milliseconds). What failed the first time stays in the log.
  (cd build-win && ctest --output-on-failure -j2 -L unit --repeat until-pass:2) || status=1
  # Wine's desktop process keeps the screen it started on: the windowed tests, each on a virtual X
  # server of its own, start without it.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  python3 tests/windows/test_wine.py "$wine" || status=1
  python3 tests/windows/test_installer.py "$wine" || status=1
  for module in pointer keyboard painting; do python3 "tests/e2e/test_$module.py" "$wine" || status=1; done
  python3 tests/e2e/test_languages.py "$wine" Languages.test_help_in_the_users_language \
    Languages.test_the_boxes_speak_the_parents_language || status=1
  # Sounds through SDL's disk driver; not a Linux pipe in a sound's place, nor Wine's slow listing of a
  # folder of 20,000 files against a time.
  python3 tests/e2e/test_sounds.py "$wine" Sounds.test_a_press_plays_its_sound_and_another_press_switches \
    Sounds.test_a_drag_plays_once Sounds.test_big_sounds_keep_to_the_outputs_size_and_never_hold_the_window_up \
    Sounds.test_quiet_and_a_set_without_sounds_open_no_output || status=1
  python3 tests/e2e/test_access.py "$wine" Access.test_automatic_scanning_and_a_switch \
    Access.test_the_settings_file_starts_the_scanning Access.test_resting_the_pointer_presses_once_with_a_ring || status=1
  # Not the second board: Wine stacks its windows itself, so the test cannot raise the first one again.
  python3 tests/e2e/test_parents.py "$wine" Parents.test_shift_ctrl_escape_ends_the_board \
    Parents.test_the_lock_keeps_the_window_until_shift_ctrl_escape_is_held Parents.test_letting_go_calls_the_countdown_off \
    Parents.test_a_locked_board_comes_back_when_minimised Parents.test_f11_fills_the_screen_and_gives_the_window_back \
    Parents.test_home_deals_the_pictures_again Parents.test_raise_brings_a_pressed_picture_to_the_top \
    Parents.test_remember_keeps_the_places_between_runs || status=1
  wineserver -k 2>/dev/null || true
  return $status
}

case "${1:-}" in
  run)
    install_missing
    configure build
    cmake --build build -j2 --target picture-board
    shift
    exec ./build/picture-board "$@"
    ;;
  test)
    install_missing
    build build
    (cd build && ctest --output-on-failure -j2)
    # The package from a release build; here warnings fail it, so CI sees what a new flag brings.
    package -DPB_WERROR=ON
    python3 tests/package/test_deb.py build/picture-board_*.deb
    if compgen -G "build/picture-board-pack_*.deb" >/dev/null; then
      python3 tests/package/test_pack_deb.py build/picture-board-pack_*.deb build/picture-board_*.deb
    fi
    # The unit tests again, with AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-sanitize -DPB_SANITIZE=ON -DPB_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build-sanitize && LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" ctest --output-on-failure -j2 -L unit)
    # The picture loader under libFuzzer for a minute, with the same sanitizers, from the seed corpus.
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPB_FUZZ=ON -DPB_TESTS=OFF -DPB_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j2 --target bmp_fuzz
    mkdir -p build-fuzz/corpus
    ./build-fuzz/fuzz/bmp_fuzz -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus
    # The Windows program: built from Debian's sources, tried under Wine.
    install_missing "${windows_packages[@]}"
    windows -DPB_TESTS=ON
    wine_tests
    ;;
  package)
    install_missing
    package
    ;;
  windows)
    install_missing
    install_missing "${windows_packages[@]}"
    windows
    ;;
  *)
    echo "usage: $0 run [program arguments]|test|package|windows" >&2
    exit 2
    ;;
esac
