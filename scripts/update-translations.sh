#!/usr/bin/env bash
# Brings the English translation file in step with the program's texts: new texts
# are added as unfinished entries for a translator, texts no longer in the
# sources are dropped. Then translate the unfinished entries (Qt Linguist:
# linguist resources/i18n/pelmora_en.ts, or by hand).
#   bash scripts/update-translations.sh [translation file]
# The test of the translation runs it on a copy of the file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ts=${1:-$root/resources/i18n/pelmora_en.ts}
case "$ts" in /*) ;; *) ts=$PWD/$ts ;; esac
# Qt 5's lupdate may come first on the path; the game is translated with Qt 6's.
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  if [ -x /usr/lib/qt6/bin/lupdate ]; then lupdate=/usr/lib/qt6/bin/lupdate; else lupdate=lupdate; fi
fi
cd "$root"
"$lupdate" -silent -I . -locations none -no-obsolete -extensions cpp,h \
  -source-language ru -target-language en \
  app banner board controls platform scores util -ts "$ts"
