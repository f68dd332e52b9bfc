#!/bin/sh
# Draws the wizard's pictures with ImageMagick, reproducibly, into this folder:
#   side-standard.bmp, side-gold.bmp  the 126 x 274 side pictures (256 colours, uncompressed)
#   add.ico, remove.ico               the Add and Remove glyphs (16 x 16, with 32 x 32 for large fonts)
#   vellora.ico                       the program's icon (48, 32 and 16 pixels)
# The results are committed; run this again only to change them.
set -eu
cd "$(dirname "$0")"
IM=${IM:-/usr/bin/convert}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The side picture is drawn at four times its size and scaled down, for smooth edges.
# $1 output, $2/$3 gradient top/bottom, $4 glow, $5 leaf light, $6 leaf dark, $7 title colour,
# $8 subtitle text, $9 subtitle colour
side() {
  out=$1 top=$2 bottom=$3 glow=$4 leafLight=$5 leafDark=$6 titleColour=$7 subtitle=$8 subColour=$9
  "$IM" -size 504x1096 "gradient:$top-$bottom" \
    \( -size 504x1096 radial-gradient:"$glow"-none -geometry +0+220 \) -compose screen -composite \
    -compose over \
    -fill "rgba(255,255,255,0.06)" -draw "polygon 0,0 180,0 504,520 504,700" \
    -fill "rgba(255,255,255,0.04)" -draw "polygon 0,120 60,120 504,900 504,1010" \
    -fill "rgba(255,255,255,0.55)" \
      -draw "circle 70,420 74,420" -draw "circle 430,360 433,360" -draw "circle 395,520 398,520" \
      -draw "circle 110,560 112,560" -draw "circle 455,640 458,640" -draw "circle 58,700 61,700" \
    -fill "rgba(0,0,0,0.28)" -draw "ellipse 252,905 205,34 0,360" \
    -stroke "rgba(40,40,60,0.9)" -strokewidth 4 \
    -fill "#f4efe2" -draw "path 'M 252,760 C 200,730 110,728 48,752 L 48,884 C 110,860 200,862 252,892 Z'" \
    -fill "#fbf8f0" -draw "path 'M 252,760 C 304,730 394,728 456,752 L 456,884 C 394,860 304,862 252,892 Z'" \
    -fill none -stroke "rgba(120,110,90,0.55)" -strokewidth 3 \
      -draw "path 'M 78,776 C 130,760 190,762 228,780'" -draw "path 'M 78,800 C 130,784 190,786 228,804'" \
      -draw "path 'M 78,824 C 130,808 190,810 228,828'" -draw "path 'M 78,848 C 130,832 190,834 228,852'" \
      -draw "path 'M 276,780 C 314,762 374,760 426,776'" -draw "path 'M 276,804 C 314,786 374,784 426,800'" \
      -draw "path 'M 276,828 C 314,810 374,808 426,824'" -draw "path 'M 276,852 C 314,834 374,832 426,848'" \
    -stroke "rgba(40,40,60,0.9)" -strokewidth 5 -draw "line 252,760 252,894" \
    -stroke "$leafDark" -strokewidth 5 -fill "$leafLight" \
      -draw "path 'M 252,758 C 214,640 236,520 330,440 C 360,540 330,680 252,758 Z'" \
    -fill none -stroke "$leafDark" -strokewidth 4 \
      -draw "path 'M 252,758 C 268,650 290,560 330,440'" \
      -draw "path 'M 262,690 L 232,650'" -draw "path 'M 272,640 L 312,600'" \
      -draw "path 'M 282,590 L 254,548'" -draw "path 'M 296,540 L 326,512'" \
    -stroke none -fill "$titleColour" -font DejaVu-Serif-Bold -pointsize 86 \
      -gravity north -annotate +0+96 "Vellora" \
    -fill "$subColour" -draw "rectangle 132,222 372,226" \
    -font DejaVu-Sans-Bold -pointsize 40 -annotate +0+246 "$subtitle" \
    -gravity none \
    -resize 126x274 "$work/side.png"
  "$IM" "$work/side.png" -dither FloydSteinberg -colors 256 -type Palette -compress none "BMP3:$out"
}

side side-standard.bmp "#0e2452" "#1c7287" "rgba(120,200,255,0.55)" "#7cc96a" "#1f5d2a" \
  "#ffffff" "LEAFBOOK WIZARD" "#bfe3ef"
side side-gold.bmp "#23170a" "#8f6a1c" "rgba(255,215,120,0.55)" "#f2cf5b" "#6b4a0c" \
  "#f7dc8a" "GOLD EDITION" "#f2d27a"

# Glyphs: a green plus and a red minus bar, 13 pixels across, each with a dark shadow, on a
# transparent 16 x 16 square; drawn at 64 x 64 and scaled for 16 and 32 pixels.
glyph() {
  out=$1 colour=$2 dark=$3 shape=$4
  "$IM" -size 64x64 xc:none \
    -fill "rgba(0,0,0,0.55)" -draw "$shape" -roll +4+4 \
    -fill "$dark" -draw "$shape" \
    \( -size 64x64 xc:none -fill "$colour" -draw "$shape" -roll +0+0 \) -compose over -composite \
    "$work/glyph.png"
  "$IM" "$work/glyph.png" -define icon:auto-resize=32,16 "$out"
}
plus="polygon 24,4 36,4 36,24 56,24 56,36 36,36 36,56 24,56 24,36 4,36 4,24 24,24"
minus="rectangle 4,24 56,36"
glyph add.ico "#2fa84f" "#176b2c" "$plus"
glyph remove.ico "#d9363e" "#8c1b21" "$minus"

# The program's icon: the leaf on the open book, on a rounded blue tile.
"$IM" -size 256x256 xc:none \
  -fill "#1c5a86" -draw "roundrectangle 8,8 248,248 40,40" \
  -fill "#f4efe2" -stroke "#1d2230" -strokewidth 6 \
    -draw "path 'M 128,150 C 96,130 50,130 22,146 L 22,214 C 50,198 96,198 128,218 Z'" \
    -draw "path 'M 128,150 C 160,130 206,130 234,146 L 234,214 C 206,198 160,198 128,218 Z'" \
  -fill "#7cc96a" -stroke "#1f5d2a" -strokewidth 6 \
    -draw "path 'M 128,148 C 100,100 112,56 176,26 C 190,84 172,124 128,148 Z'" \
  -fill none -draw "path 'M 128,148 C 142,100 156,64 176,26'" \
  "$work/icon.png"
"$IM" "$work/icon.png" -define icon:auto-resize=48,32,16 vellora.ico
