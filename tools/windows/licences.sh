#!/usr/bin/env bash
# The papers of the libraries linked into the Windows program: each one's copyright and licence, for the
# installer and the zip (OUT/licences), and the Debian sources it was built from with the board's own
# (OUT/picture-board-VERSION-win64-sources.zip). The board links them statically, so the LGPL of
# libsndfile, mpg123, LAME and libintl asks that their sources and the board's go with it; anyone can then
# build the program again with a changed library.
# Usage: tools/windows/licences.sh DEPS-FOLDER OUT VERSION
set -euo pipefail
deps=$1 out=$2 version=$3
sources=${XDG_CACHE_HOME:-$HOME/.cache}/picture-board/apt/sources
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out/licences" "$out/sources"
mkdir -p "$out/licences" "$out/sources"
while read -r dsc; do
  package=${dsc%%_*}
  [ "$package" = googletest ] && continue  # the tests' only
  # The files the .dsc lists, as far as the archive had them (deps.sh says which were missing).
  for f in "$dsc" $(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$sources/$dsc"); do
    [ -e "$sources/$f" ] && cp "$sources/$f" "$out/sources/"
  done
  debian=$(ls "$sources/${dsc%.dsc}".debian.tar.* 2>/dev/null | head -1 || true)
  if [ -n "$debian" ]; then
    tar -xOf "$debian" debian/copyright >"$out/licences/$package.txt"
  else
    # Built from upstream's sources alone: upstream's own licence file.
    orig=$(ls "$sources/${dsc%-*}".orig.tar.* | grep -v '\.asc$' | head -1)
    tar -xOf "$orig" --wildcards --no-anchored 'COPYING' >"$out/licences/$package.txt"
  fi
  printf '%s\n' "${dsc%.dsc}" >>"$out/licences/SOURCES.txt"
done <"$deps/.complete"
# The licences Debian's copyright files name by their place on a Debian system.
cp /usr/share/common-licenses/LGPL-2 "$out/licences/LGPL-2.txt"
cp /usr/share/common-licenses/LGPL-2.1 "$out/licences/LGPL-2.1.txt"
{
  echo "The libraries in picture-board.exe, built from these Debian source packages, which"
  echo "picture-board-$version-win64-sources.zip holds with the board's own sources:"
  echo
  cat "$out/licences/SOURCES.txt"
} >"$out/licences/SOURCES.new" && mv "$out/licences/SOURCES.new" "$out/licences/SOURCES.txt"
# The board's own sources, as this checkout holds them.
if git -C "$here/../.." rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$here/../.." archive --format=tar.gz --prefix="picture-board-$version/" -o "$out/sources/picture-board-$version.tar.gz" HEAD
fi
rm -f "$out/picture-board-$version-win64-sources.zip"
(cd "$out" && zip -qr "picture-board-$version-win64-sources.zip" sources)
rm -rf "$out/sources"
