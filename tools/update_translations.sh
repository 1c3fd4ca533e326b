#!/usr/bin/env bash
# Gathers the texts to translate into the templates (po/*/*.pot, po/man/*.pot) and brings each
# translation up to date with them; run after changing a text, then translate what msgmerge marks.
# Needs gettext and po4a.
set -euo pipefail
cd "$(dirname "$0")/.."

keywords=(--keyword=Tr --keyword=TrN:1,2 --keyword=TrNoop)
common=(--from-code=UTF-8 --add-comments=TRANSLATORS --sort-by-file --package-version=1.0.0
        --msgid-bugs-address=picture-board@volp-et.example --copyright-holder="VOLP ET")

# The board: its own texts, the platform's, the desktop entry and the metainfo.
board=po/picture-board/picture-board.pot
xgettext "${common[@]}" "${keywords[@]}" --language=C++ --package-name=picture-board -o "$board" \
  app/*.cpp $(find platform -name '*.cpp' | sort)
xgettext "${common[@]}" --join-existing -o "$board" packaging/example.volp_et.PictureBoard.desktop
xgettext "${common[@]}" --join-existing -o "$board" packaging/example.volp_et.PictureBoard.metainfo.xml

# The picture tool: its texts and those of the parts of the platform it uses.
pack=po/picture-board-pack/picture-board-pack.pot
xgettext "${common[@]}" "${keywords[@]}" --language=C++ --package-name=picture-board-pack -o "$pack" \
  pack/*.cpp platform/graphics/BmpDecoder.cpp platform/system/*.cpp platform/system/posix/*.cpp

for domain in picture-board picture-board-pack; do
  for po in po/$domain/*.po; do
    [ -e "$po" ] && msgmerge --quiet --update --backup=none "$po" "po/$domain/$domain.pot"
  done
done

# The manual pages.
for page in packaging/picture-board.1 pack/picture-board-pack.1; do
  name=$(basename "$page" .1)
  po4a-updatepo -f man -m "$page" -M UTF-8 -p "po/man/$name.pot"
  for po in po/man/$name.*.po; do
    [ -e "$po" ] && po4a-updatepo -f man -m "$page" -M UTF-8 -p "$po"
  done
done
