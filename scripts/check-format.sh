#!/usr/bin/env bash
# Fails, listing them, when any tracked C++ source or header is not laid out as
# .clang-format says. CLANG_FORMAT picks another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}

bad=$(git ls-files -z '*.cpp' '*.h' |
      xargs -0 -P"$(nproc)" -n1 sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' "$clang_format" |
      sort)
if [[ -n $bad ]]; then
    echo "Not formatted (clang-format -i FILE):" >&2
    sed 's/^/  /' <<<"$bad" >&2
    exit 1
fi
echo "All sources formatted."
