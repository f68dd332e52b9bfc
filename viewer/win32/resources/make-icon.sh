#!/bin/sh
# Draws the viewer's icon with ImageMagick, reproducibly, into this folder:
#   leafbook.ico   an open book on a blue tile, 48, 32 and 16 pixels in 16 colours
# Every Leafbook carries this icon, so it is kept small (16 colours, about 3 KB). The result
# is committed; run this again only to change it.
set -eu
cd "$(dirname "$0")"
IM=${IM:-/usr/bin/convert}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$IM" -size 256x256 xc:none \
  -fill "#1c5a86" -draw "roundrectangle 8,8 248,248 40,40" \
  -fill "#f4efe2" -stroke "#1d2230" -strokewidth 10 \
    -draw "path 'M 128,70 C 96,50 50,50 22,66 L 22,214 C 50,198 96,198 128,218 Z'" \
    -draw "path 'M 128,70 C 160,50 206,50 234,66 L 234,214 C 206,198 160,198 128,218 Z'" \
  -fill none -stroke "#7a8a9a" -strokewidth 8 \
    -draw "path 'M 48,100 C 70,92 92,92 110,100'" -draw "path 'M 48,130 C 70,122 92,122 110,130'" \
    -draw "path 'M 48,160 C 70,152 92,152 110,160'" -draw "path 'M 146,100 C 164,92 186,92 208,100'" \
    -draw "path 'M 146,130 C 164,122 186,122 208,130'" -draw "path 'M 146,160 C 164,152 186,152 208,160'" \
  "$work/icon.png"
for size in 48 32 16; do
  "$IM" "$work/icon.png" -resize "${size}x${size}" -background none "png32:$work/icon$size.png"
done
"$IM" "$work/icon48.png" "$work/icon32.png" "$work/icon16.png" -colors 16 leafbook.ico
