#!/usr/bin/env bash
# Draws the three animated banners of the local banner site
# (resources/banner-site/banner/*.gif) with ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/banner-site/banner
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

font=DejaVu-Sans-Bold
convert -list font | grep -q "Font: $font\$" || font=Helvetica-Bold

# 468 x 60: the game's name on a sunset gradient, a yellow tile running along.
frames=()
for i in 0 1 2 3 4 5; do
  x=$((12 + i * 76))
  convert -size 60x468 gradient:'#1e3cff'-'#ff3c78' -rotate -90 \
    -fill '#ffd21e' -stroke '#7a4a00' -draw "rectangle $x,8 $((x + 44)),52" \
    -font "$font" -pointsize 26 -fill white -stroke '#202060' -strokewidth 1 \
    -gravity center -annotate +0+0 'PELMORA - shift the rows!' \
    "$work/wide-$i.png"
  frames+=("$work/wide-$i.png")
done
convert -delay 40 -loop 0 "${frames[@]}" -colors 64 "$out/pelmora468x60.gif"

# 234 x 60: a strip of coloured tiles that shifts by one tile every frame.
colours=('#e6194b' '#3cb44b' '#ffe119' '#4363d8' '#f58231' '#911eb4')
frames=()
for i in 0 1 2 3 4 5; do
  draw=()
  for t in 0 1 2 3 4 5; do
    c=${colours[$(((t + i) % 6))]}
    x=$((4 + t * 38))
    draw+=(-fill "$c" -draw "rectangle $x,4 $((x + 33)),38")
  done
  convert -size 234x60 xc:'#10204a' "${draw[@]}" \
    -font "$font" -pointsize 14 -fill white -gravity south -annotate +0+2 'SHIFT A ROW' \
    "$work/strip-$i.png"
  frames+=("$work/strip-$i.png")
done
convert -delay 30 -loop 0 "${frames[@]}" -colors 64 "$out/shift234x60.gif"

# 88 x 31: the maker's button, cycling through four colours.
frames=()
for c in '#008000' '#0050c8' '#b40078' '#c85000'; do
  convert -size 88x31 xc:"$c" -fill none -stroke white -draw 'rectangle 1,1 86,29' \
    -font "$font" -pointsize 12 -fill white -stroke none -gravity center -annotate +0+0 'TANDREL' \
    "$work/button-${c#\#}.png"
  frames+=("$work/button-${c#\#}.png")
done
convert -delay 50 -loop 0 "${frames[@]}" -colors 32 "$out/tandrel88x31.gif"

identify "$out"/*.gif
