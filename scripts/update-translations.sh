#!/usr/bin/env bash
# Brings the translation files in step with the program's texts: new texts are
# added as unfinished entries for a translator, texts no longer in the sources
# are dropped. Then translate the unfinished entries (Qt Linguist:
# linguist resources/i18n/pelmora_en.ts, or by hand).
#   bash scripts/update-translations.sh [English file [Russian file]]
# The game's texts are written in Russian, so the English file holds every text
# and the Russian one only the texts with a count (tr("…%n…", nullptr, n)): their
# Russian forms for one, a few and many.
# The test of the translations runs it on copies of the files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
english=$(absolute "${1:-$root/resources/i18n/pelmora_en.ts}")
russian=$(absolute "${2:-$root/resources/i18n/pelmora_ru.ts}")
# Qt 5's lupdate may come first on the path; the game is translated with Qt 6's.
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  if [ -x /usr/lib/qt6/bin/lupdate ]; then lupdate=/usr/lib/qt6/bin/lupdate; else lupdate=lupdate; fi
fi
cd "$root"
sources=(app banner board controls endgame history pictures platform scores server settings shuffles util)
"$lupdate" -silent -I . -locations none -no-obsolete -extensions cpp,h \
  -source-language ru -target-language en "${sources[@]}" -ts "$english"
"$lupdate" -silent -I . -locations none -no-obsolete -extensions cpp,h -pluralonly \
  -source-language ru -target-language ru "${sources[@]}" -ts "$russian"
