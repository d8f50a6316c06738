#!/usr/bin/env bash
# Draws the knob keys' action marks (press, turn right, turn left) and the Tazmer key frame
# (our own simple shapes). Run from this folder; the results are committed, so the build
# never needs ImageMagick.
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" -strip "$1"; }
light='#e6e6e6'
canvas=(-size 40x40 xc:none)

mk images/knob_press2.png "${canvas[@]}" -fill none -stroke "$light" -strokewidth 3 -draw "circle 20,20 20,6" \
  -stroke none -fill "$light" -draw "circle 20,20 20,13"
mk images/knob_dextro2.png "${canvas[@]}" -fill none -stroke "$light" -strokewidth 3 -draw "arc 6,6 34,34 150,390" \
  -stroke none -fill "$light" -draw "polygon 29,4 36,16 24,16"
mk images/knob_levo2.png "${canvas[@]}" -fill none -stroke "$light" -strokewidth 3 -draw "arc 6,6 34,34 150,390" \
  -stroke none -fill "$light" -draw "polygon 29,4 36,16 24,16" -flop
# A dark key face with a thin rim, tiled behind the key's picture.
mk images/Tazmer/TazmerBtn.png -size 96x96 xc:none -fill '#2a2a2e' -stroke '#4a4a52' -strokewidth 2 \
  -draw "roundrectangle 2,2 93,93 14,14"
