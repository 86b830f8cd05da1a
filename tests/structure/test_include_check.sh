#!/usr/bin/env bash
# The include check on two small trees: one that keeps its map passes; one with
# an include against the map's arrows and a circle fails, naming both.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/low" "$tree/high/room"
cat > "$tree/docs/architecture.md" <<'MAP'
```arrows
high -> low
high/room -> high
low ->
```
MAP
echo '#include "low/Base.h"' > "$tree/high/Top.h"
echo '#include "high/Top.h"' > "$tree/high/room/Part.cpp"
echo '#include <vector>' > "$tree/low/Base.h"
bash "$check" "$tree" > "$tree/out" || { cat "$tree/out"; echo "a tree that keeps its map was refused"; exit 1; }

echo '#include "high/Top.h"' > "$tree/low/Base.cpp"
echo '#include "high/room/Part.h"' >> "$tree/high/Top.h"
echo '#include "high/Top.h"' > "$tree/high/room/Part.h"
if bash "$check" "$tree" > "$tree/out"; then cat "$tree/out"; echo "faults went unseen"; exit 1; fi
cat "$tree/out"
grep -q 'low/Base.cpp: includes high/Top.h, but the map has no arrow low -> high' "$tree/out"
grep -q 'high/Top.h: includes high/room/Part.h, but the map has no arrow high -> high/room' "$tree/out"
grep -q 'include circle: .*high/Top -> high/room/Part' "$tree/out"
grep -q 'include circle: .*low/Base' "$tree/out"
