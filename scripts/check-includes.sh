#!/usr/bin/env bash
# Holds the product code's includes to the map in docs/architecture.md: every
# include from one folder (or room) into another must be an arrow the map's
# "arrows" block allows, and no files may include each other round a circle
# (a file being its .h and .cpp together). Prints each fault and fails on any.
#   bash scripts/check-includes.sh [source folder]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
map=docs/architecture.md
arrows=$(awk '/^```arrows$/ {inside = 1; next} /^```$/ {inside = 0} inside' "$map")
if [ -z "$arrows" ]; then echo "$map: no arrows block" >&2; exit 1; fi
folders=$(echo "$arrows" | awk '{print $1}' | grep -v / | sort -u)

includes=$(mktemp)
trap 'rm -f "$includes"' EXIT
for folder in $folders; do
  [ -d "$folder" ] || { echo "$map names $folder/, which is not there" >&2; exit 1; }
  find "$folder" -name '*.cpp' -o -name '*.h'
done | sort | while read -r file; do
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file" |
    while read -r target; do echo "$file $target"; done
done > "$includes"

echo "$arrows" | awk -v folders="$(echo $folders)" '
  function dir(path) { sub(/\/[^\/]*$/, "", path); return path }
  function top(path) { sub(/\/.*/, "", path); return path }
  function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
  BEGIN { split(folders, list, " "); for (i in list) product[list[i]] = 1 }
  FILENAME == "-" { for (i = 3; i <= NF; i++) allowed[$1 " " $i] = 1; next }
  {
    file = $1; target = $2
    if (!(top(target) in product)) next
    from = dir(file); to = dir(target)
    if (top(from) != top(to)) { from = top(from); to = top(to) }
    if (from != to && !((from " " to) in allowed)) {
      print file ": includes " target ", but the map has no arrow " from " -> " to
      faults++
    }
    a = unit(file); b = unit(target)
    if (a != b && !((a " " b) in edge)) { edge[a " " b] = 1; next_of[a] = next_of[a] " " b }
    units[a] = 1
  }
  # A depth-first walk: a unit met again while still on the path closes a circle.
  function walk(u,    n, i, parts, v, k, line) {
    state[u] = 1; path[++depth] = u
    n = split(next_of[u], parts, " ")
    for (i = 1; i <= n; i++) {
      v = parts[i]
      if (state[v] == 1) {
        line = ""
        for (k = depth; k >= 1; k--) { line = path[k] (line == "" ? "" : " -> ") line; if (path[k] == v) break }
        print "include circle: " line " -> " v
        faults++
      } else if (state[v] == 0) walk(v)
    }
    depth--; state[u] = 2
  }
  END {
    for (u in units) if (state[u] == 0) walk(u)
    if (faults) { print faults " fault(s) against the map in docs/architecture.md"; exit 1 }
  }' - "$includes"
echo "Includes follow the map's arrows; no circles."
