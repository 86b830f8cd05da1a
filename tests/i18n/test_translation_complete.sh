#!/usr/bin/env bash
# Fails when a text of the program has no English translation, or a text with a
# count has no Russian forms: the translation files brought up to date with the
# sources (on copies) hold no unfinished entry.
#   test_translation_complete.sh <source folder>
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/resources/i18n/pelmora_en.ts" "$work/pelmora_en.ts"
cp "$source_dir/resources/i18n/pelmora_ru.ts" "$work/pelmora_ru.ts"
bash "$source_dir/scripts/update-translations.sh" "$work/pelmora_en.ts" "$work/pelmora_ru.ts"
status=0
for ts in "$work/pelmora_en.ts" "$work/pelmora_ru.ts"; do
  if grep -q 'type="unfinished"' "$ts"; then
    echo "Texts without their translation in $(basename "$ts") (run scripts/update-translations.sh and translate them):"
    grep -B1 'type="unfinished"' "$ts" | grep '<source>' | sed 's/^ *//'
    status=1
  fi
done
[ "$status" = 0 ] || exit 1
echo "Every text of the program has its English translation ($(grep -c '<message>' "$work/pelmora_en.ts") texts)" \
     "and every text with a count its Russian forms ($(grep -c '<message numerus="yes">' "$work/pelmora_ru.ts") texts)."
