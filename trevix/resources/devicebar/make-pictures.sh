#!/usr/bin/env bash
# Draws the device picker's picture of the Pirrel PRO E (our own simple shape: ten keys in
# two rows of five, four knobs under them), in the look of the other device pictures. Run
# from this folder; the result is committed, so the build never needs ImageMagick.
set -euo pipefail
convert=${CONVERT:-/usr/bin/convert}
draw=(-fill '#3c3c3c' -stroke '#8a8a8a' -strokewidth 3 -draw "roundrectangle 6,40 193,160 14,14" -strokewidth 1.5)
for column in 0 1 2 3 4; do
  x=$((18 + column * 34))
  for y in 52 92; do
    draw+=(-fill '#1e1e1e' -stroke '#7a7a7a' -draw "roundrectangle $x,$y $((x + 28)),$((y + 32)) 3,3")
  done
done
for knob in 0 1 2 3; do
  cx=$((40 + knob * 40))
  draw+=(-fill '#2a2a2a' -stroke '#9a9a9a' -strokewidth 2 -draw "circle $cx,141 $((cx + 10)),141")
done
"$convert" -size 200x198 xc:none "${draw[@]}" -colorspace Gray -strip images/EquipmentModel/Pirrel_PRO_E.png
