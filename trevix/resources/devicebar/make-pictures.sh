#!/usr/bin/env bash
# Draws device picker pictures (our own simple shapes, in the look of the other device
# pictures): the Pirrel PRO E (ten keys in two rows of five, four knobs under them) and the
# Tazmer (32 keys, eight in each of four rows). Run from this folder; the results are
# committed, so the build never needs ImageMagick.
set -euo pipefail
convert=${CONVERT:-/usr/bin/convert}
picture() { "$convert" -size 200x198 xc:none "${@:2}" -colorspace Gray -strip "images/EquipmentModel/$1"; }

# Pirrel PRO E.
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
picture Pirrel_PRO_E.png "${draw[@]}"

# Tazmer: keys of 18 pixels, 3 apart.
draw=(-fill '#3b3b3b' -stroke '#5a5a5a' -strokewidth 3 -draw "roundrectangle 8,50 191,148 12,12" -strokewidth 1)
for column in $(seq 0 7); do
  x=$((18 + column * 21))
  for row in 0 1 2 3; do
    y=$((59 + row * 21))
    draw+=(-fill '#1f1f1f' -stroke '#7a7a7a' -draw "roundrectangle $x,$y $((x + 18)),$((y + 18)) 2,2")
  done
done
picture Tazmer.png "${draw[@]}"
