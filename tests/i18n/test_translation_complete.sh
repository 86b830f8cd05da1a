#!/usr/bin/env bash
# Fails when a text of the program has no English translation: the translation
# file brought up to date with the sources (on a copy) holds no unfinished entry.
#   test_translation_complete.sh <source folder>
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/resources/i18n/pelmora_en.ts" "$work/pelmora_en.ts"
bash "$source_dir/scripts/update-translations.sh" "$work/pelmora_en.ts"
if grep -q 'type="unfinished"' "$work/pelmora_en.ts"; then
  echo "Texts without an English translation (run scripts/update-translations.sh and translate them):"
  grep -B1 'type="unfinished"' "$work/pelmora_en.ts" | grep '<source>' | sed 's/^ *//'
  exit 1
fi
echo "Every text of the program has its English translation ($(grep -c '<message>' "$work/pelmora_en.ts") texts)."
