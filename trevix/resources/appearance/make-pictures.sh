#!/usr/bin/env bash
# Draws the title style editors' and the libraries' pictures (our own simple shapes). Run from
# this folder; the results are committed, so the build never needs ImageMagick.
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" "$1"; }
fg='#e6e6e6'
# Title positions: a frame with a bar at the bottom, middle or top.
for pos in bottom:13 center:8 top:3; do
  name=${pos%%:*}; y=${pos##*:}
  mk images/$name.png -size 20x20 xc:none -fill none -stroke "$fg" -strokewidth 1 -draw "rectangle 1,1 18,18" \
    -stroke none -fill "$fg" -draw "rectangle 5,$y 14,$((y+3))"
done
mk images/bold.png -size 20x20 xc:none -fill "$fg" -font DejaVu-Sans-Bold -pointsize 16 -gravity center -annotate 0 "B"
mk images/italic.png -size 20x20 xc:none -fill "$fg" -font DejaVu-Serif-Italic -pointsize 16 -gravity center -annotate 0 "I"
mk images/underline.png -size 20x20 xc:none -fill "$fg" -font DejaVu-Sans -pointsize 14 -gravity north -annotate +0+0 "U" \
  -draw "rectangle 5,17 14,18"
mk images/arrow_up_icon.png -size 12x12 xc:none -fill "$fg" -draw "polygon 2,8 6,3 10,8"
mk images/DovrinReset1.png -size 20x20 xc:none -fill none -stroke "$fg" -strokewidth 2 -draw "arc 3,3 17,17 -60,240" \
  -stroke none -fill "$fg" -draw "polygon 13,1 18,6 12,7"
mk images/broken_image.png -size 60x60 xc:'#3a3a3e' -fill none -stroke '#9a9aa0' -strokewidth 2 \
  -draw "rectangle 8,8 51,51" -draw "line 8,51 26,30" -draw "line 26,30 36,40" -draw "line 36,40 51,24" \
  -stroke '#d04040' -draw "line 40,8 52,20" -draw "line 52,8 40,20"
