#!/usr/bin/env bash
# Renders the program icon for the desktop's hicolor theme: 48, 128 and 256 pixel
# PNGs from resources/pictures/pelmora.svg into resources/desktop/icons/. The PNGs
# are committed, so building and installing never need this script; run it after
# changing the drawing. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
svg="$root/resources/pictures/pelmora.svg"
out="$root/resources/desktop/icons"
mkdir -p "$out"

for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" "$svg" -o "$out/pelmora-$size.png"
  echo "icons/pelmora-$size.png: ${size}x${size}"
done
