#!/usr/bin/env bash
# Turns the SVG drawings in resources/pictures into the built-in pictures the game
# compiles in: 256-colour uncompressed Windows bitmaps of exactly the sizes the game
# ships with, and the program icon as a 256-pixel PNG. The results are committed, so
# building never needs this script; run it after changing a drawing.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../resources/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Picture id, drawing, width, height.
pictures=(
  "1 1-strawberry.svg 215 343"
  "2 2-shark.svg 372 206"
  "3 3-mouse.svg 288 272"
  "4 4-cat.svg 275 289"
)

# Little-endian integer of $3 bytes at offset $2 of file $1.
field() {
  od -An -tu"$3" -j"$2" -N"$3" --endian=little "$1" | tr -d ' '
}

for entry in "${pictures[@]}"; do
  read -r id svg width height <<<"$entry"
  rsvg-convert --width "$width" --height "$height" "$svg" -o "$work/$id.png"
  convert "$work/$id.png" -background white -alpha remove -alpha off \
    -dither FloydSteinberg -colors 256 -type Palette -compress None "BMP3:$id.bmp"
  got_width=$(field "$id.bmp" 18 4)
  got_height=$(field "$id.bmp" 22 4)
  bits=$(field "$id.bmp" 28 2)
  compression=$(field "$id.bmp" 30 4)
  if [ "$got_width" != "$width" ] || [ "$got_height" != "$height" ] || [ "$bits" != 8 ] || [ "$compression" != 0 ]; then
    echo "$id.bmp came out ${got_width}x${got_height}, $bits bits, compression $compression;" \
         "wanted ${width}x${height}, 8 bits, uncompressed" >&2
    exit 1
  fi
  echo "$id.bmp: ${width}x${height}, 8 bits per pixel, uncompressed"
done

rsvg-convert --width 256 --height 256 pelmora.svg -o pelmora.png
echo "pelmora.png: 256x256"
