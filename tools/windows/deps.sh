#!/usr/bin/env bash
# Builds the libraries the board needs on 64-bit Windows from Debian's own source packages, with
# Debian's mingw-w64, into a cache in the user's cache folder, and prints the folder they are in.
# The cache is keyed by the source packages' versions and this recipe: a later build on the same
# machine reuses it, a changed recipe or a new Debian upload builds it again. Nothing is taken from
# outside Debian's archive; the machine's own apt sources are left as they are (a private apt
# configuration adds the source entries beside them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
triple=x86_64-w64-mingw32
toolchain=$here/toolchain.cmake
# Source packages, in the order they are built (each may use the ones before it).
sources=(libsdl2 freetype pixman libogg libvorbis flac opus mpg123 lame libsndfile gettext googletest)

cache=${XDG_CACHE_HOME:-$HOME/.cache}/picture-board
aptdir=$cache/apt
log() { echo "windows libraries: $*" >&2; }

apt_private() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$aptdir/sources.list.d" \
    -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache" -o Dir::Etc::Preferences=/dev/null \
    -o Dir::Etc::PreferencesParts="$aptdir/none" -o APT::Sandbox::User="$(id -un)" \
    -o Debug::NoLocking=1 "$@"
}

# The machine's Debian entries again, as source entries.
write_sources() {
  mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/none"
  python3 - "$aptdir/sources.list.d" <<'EOF'
import glob, re, sys
out = sys.argv[1]
stanzas, lines = [], []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for block in re.split(r'\n\s*\n', open(path, encoding='utf-8').read()):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith('#') or not line.strip():
                continue
            if line[0] in ' \t' and key:
                fields[key] += '\n' + line
                continue
            key, _, value = line.partition(':')
            fields[key.strip()] = value.strip()
        if 'deb' not in fields.get('Types', '').split() or fields.get('Enabled', 'yes') == 'no':
            continue
        if not any('debian' in u for u in fields.get('URIs', '').split()):
            continue
        fields['Types'] = 'deb-src'
        stanzas.append('\n'.join(f'{k}: {v}' for k, v in fields.items()))
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        text = open(path, encoding='utf-8').read()
    except OSError:
        continue
    for line in text.splitlines():
        m = re.match(r'\s*deb\s+(.*)', line)
        if m and 'debian' in m.group(1):
            lines.append('deb-src ' + m.group(1))
if not stanzas and not lines:
    sys.exit('no Debian archive among the machine\'s apt sources')
open(out + '/debian-src.sources', 'w').write('\n\n'.join(stanzas) + '\n')
open(out + '/debian-src.list', 'w').write('\n'.join(lines) + '\n')
EOF
}

# The files of each package's candidate version as apt lists them: address, name, size, hash. Asked
# from an empty folder, since apt leaves out what lies in the current one already.
source_files() {
  (cd "$aptdir/none" && apt_private source --download-only --print-uris "$1") | sed -n "s/^'\([^']*\)' /\1 /p"
}

# Fetches a package's files, each checked against the hash in the archive's signed index. A mirror may
# lack a package's Debian changes (.diff.gz, .debian.tar.*); then the upstream sources, checked the
# same way, are built as they are, and the build says so.
fetch_source() {
  local p=$1 uri name size hash
  while read -r uri name size hash; do
    local file=$aptdir/sources/$name
    [ -e "$file" ] && continue
    if ! curl -fsL --retry 2 -o "$file.part" "$uri"; then
      rm -f "$file.part"
      case $name in
        *.diff.gz | *.debian.tar.*) log "the archive's mirror lacks $name: $p is built without Debian's changes"; continue ;;
        *.asc) continue ;;  # upstream's signature; the archive's hash is what is checked
        *) log "cannot fetch $uri"; exit 1 ;;
      esac
    fi
    if [ "${hash%%:*}" != SHA256 ] || [ "$(sha256sum <"$file.part" | cut -d' ' -f1)" != "${hash#SHA256:}" ]; then
      rm -f "$file.part"
      log "$name does not match the archive's index"
      exit 1
    fi
    mv "$file.part" "$file"
  done < <(source_files "$p")
}

unpack() {  # package, .dsc, folder
  local p=$1 dsc=$2 into=$3 missing=
  while read -r _ name _ _; do [ -e "$aptdir/sources/$name" ] || missing=1; done < <(source_files "$p")
  if [ -z "$missing" ]; then
    dpkg-source --no-check -x "$aptdir/sources/$dsc" "$into" >/dev/null
    return
  fi
  # What dpkg-source does, by hand, with what the mirror has: upstream's sources, then Debian's changes.
  local base=$aptdir/sources/${dsc%.dsc}
  base=${base%-*}
  mkdir -p "$into"
  tar -xf "$(ls "$base".orig.tar.* | grep -v '\.asc$' | head -1)" -C "$into" --strip-components=1
  local debian
  debian=$(ls "$aptdir/sources/${dsc%.dsc}".debian.tar.* 2>/dev/null | head -1 || true)
  if [ -n "$debian" ]; then
    tar -xf "$debian" -C "$into"
    if [ -f "$into/debian/patches/series" ]; then
      sed -e 's/#.*//' "$into/debian/patches/series" | while read -r patch _; do
        [ -n "$patch" ] && patch -s -d "$into" -p1 <"$into/debian/patches/$patch"
      done
    fi
  elif [ -e "$aptdir/sources/${dsc%.dsc}.diff.gz" ]; then
    zcat "$aptdir/sources/${dsc%.dsc}.diff.gz" | patch -s -d "$into" -p1
  fi
}

cmake_build() {  # source folder, extra arguments...
  local src=$1
  shift
  cmake -S "$src" -B "$src/_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPB_WIN_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$src/_build" -j2 >/dev/null
  cmake --install "$src/_build" >/dev/null
}

configure_build() {  # source folder, extra arguments...
  local src=$1
  shift
  (
    cd "$src"
    CC=$triple-gcc-posix CXX=$triple-g++-posix AR=$triple-gcc-ar-posix RANLIB=$triple-gcc-ranlib-posix \
      PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
      ./configure --host=$triple --prefix="$prefix" --enable-static --disable-shared "$@" >/dev/null
    make -j2 >/dev/null
    make install >/dev/null
  )
}

build_one() {  # package, unpacked source folder
  local p=$1 src=$2
  case $p in
    libsdl2) cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    freetype) cmake_build "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    pixman)
      cat >"$src/cross.txt" <<EOF
[binaries]
c = '$triple-gcc-posix'
ar = '$triple-gcc-ar-posix'
strip = '$triple-strip'
windres = '$triple-windres'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
      meson setup "$src/_build" "$src" --cross-file "$src/cross.txt" --prefix="$prefix" --buildtype=release \
        --default-library=static -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled >/dev/null
      meson compile -C "$src/_build" -j 2 >/dev/null
      meson install -C "$src/_build" >/dev/null
      ;;
    libogg) cmake_build "$src" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF ;;
    libvorbis) cmake_build "$src" -DBUILD_TESTING=OFF ;;
    flac) cmake_build "$src" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
      -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON ;;
    # Debian's opus sources lack a file its CMake project reads; its configure script is complete.
    opus) configure_build "$src" --disable-doc --disable-extra-programs ;;
    mpg123) configure_build "$src" --disable-components --enable-libmpg123 --with-default-audio=dummy ;;
    lame) configure_build "$src" --disable-frontend --disable-gtktest --disable-analyzer-hooks ;;
    # FLAC's headers would otherwise ask for its DLL's imports.
    libsndfile) cmake_build "$src" -DCMAKE_C_FLAGS=-DFLAC__NO_DLL -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
      -DINSTALL_MANPAGES=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DBUILD_REGTEST=OFF ;;
    gettext)
      # Only the run-time library the program reads its message catalogs with.
      configure_build "$src/gettext-runtime" --disable-java --disable-csharp --disable-libasprintf \
        --disable-c++ --enable-threads=windows --without-libiconv-prefix --without-libintl-prefix \
        am_cv_func_iconv=no
      ;;
    googletest) cmake_build "$src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF ;;
  esac
}

main() {
  for tool in $triple-gcc-posix $triple-g++-posix $triple-windres meson dpkg-source curl; do
    command -v "$tool" >/dev/null || { log "missing $tool (./build.sh installs it)"; exit 1; }
  done
  mkdir -p "$aptdir/sources"
  write_sources
  apt_private update >/dev/null
  local dscs=()
  for p in "${sources[@]}"; do
    local dsc
    dsc=$(source_files "$p" | awk '$2 ~ /\.dsc$/ { print $2 }')
    [ -n "$dsc" ] || { log "no source package $p in the archive"; exit 1; }
    fetch_source "$p"
    dscs+=("$dsc")
  done
  local key
  key=$( { printf '%s\n' "${dscs[@]}"; cat "$0" "$toolchain"; $triple-gcc-posix --version | head -1; } |
    sha256sum | cut -c1-16)
  prefix=$cache/win64-$key
  if [ -e "$prefix/.complete" ]; then
    echo "$prefix"
    return
  fi
  log "building ${sources[*]} from Debian's sources into $prefix (once)"
  mkdir -p "$prefix" "$prefix.work"
  local i=0
  for p in "${sources[@]}"; do
    local dsc=${dscs[$i]}
    i=$((i + 1))
    # A run that was cut off goes on from the package it stopped at.
    [ -e "$prefix.work/$dsc.done" ] && continue
    local start=$SECONDS
    rm -rf "$prefix.work/$p"
    unpack "$p" "$dsc" "$prefix.work/$p"
    build_one "$p" "$prefix.work/$p"
    rm -rf "$prefix.work/$p"
    touch "$prefix.work/$dsc.done"
    log "$dsc built in $((SECONDS - start)) s"
  done
  rm -rf "$prefix.work"
  printf '%s\n' "${dscs[@]}" >"$prefix/.complete"
  echo "$prefix"
}

main "$@"
