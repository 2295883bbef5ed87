#!/usr/bin/env bash
# Draws the program icon (candles on a dark tile) at 256 pixels with
# ImageMagick and scales it to the hicolor sizes; the PNGs are kept in the
# repository, so building needs no image tools. Run it after changing the drawing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
big="$here/pravex-256.png"
convert -size 256x256 xc:none \
  -fill '#12304f' -draw 'roundrectangle 8,8 247,247 40,40' \
  -stroke '#6f8fb0' -strokewidth 3 -draw 'line 40,196 216,196' -stroke none \
  -fill '#e04848' -draw 'rectangle 62,92 70,188' -draw 'rectangle 48,116 84,172' \
  -fill '#30c070' -draw 'rectangle 124,60 132,170' -draw 'rectangle 110,76 146,140' \
  -fill '#e04848' -draw 'rectangle 186,40 194,150' -draw 'rectangle 172,52 208,112' \
  -strip "$big"
for size in 16 22 24 32 48 64 128; do
  convert "$big" -resize "${size}x${size}" -strip "$here/pravex-$size.png"
done
