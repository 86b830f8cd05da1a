#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the game's own sources, every core busy, and
# fails on any finding. BUILD_DIR is a configured build tree: its
# compile_commands.json gives each source's flags, and the files its build has
# generated (moc, rcc, ui) must be there, so build it first. CLANG_TIDY picks
# another binary.
set -euo pipefail
if (($# != 1)); then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
root=$PWD
clang_tidy=${CLANG_TIDY:-clang-tidy}
commands=$build/compile_commands.json
if [[ ! -f $commands ]]; then
    echo "$commands is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
    exit 2
fi

# Sources of the product folders only: not the tests, the benchmarks, nor what
# the build generated. A source built into two targets is checked once.
# The product folders are those the map of the tree (docs/architecture.md) names.
product=$(awk '/^```arrows$/ {inside = 1; next} /^```$/ {inside = 0} inside && $1 !~ /\// {print $1}' \
          docs/architecture.md | paste -sd'|')
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$commands" |
                     grep -E "^$root/($product)/(.+/)?[^/]+\.cpp$" | sort -u)
if ((${#files[@]} == 0)); then
    echo "No product sources in $commands" >&2
    exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# GCC's warning options that clang does not know would otherwise be errors.
status=0
printf '%s\0' "${files[@]}" |
    xargs -0 -P"$(nproc)" -n1 "$clang_tidy" -p "$build" --quiet \
          --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 || status=$?
if ((status != 0)); then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2 || true
    echo "clang-tidy found faults in the sources above (${#files[@]} checked)." >&2
    exit 1
fi
echo "clang-tidy: ${#files[@]} sources clean."
