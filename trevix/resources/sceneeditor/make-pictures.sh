#!/usr/bin/env bash
# Draws the profile configurator's application mark (our own simple shape: a window with a
# title bar). Run from this folder; the result is committed, so the build never needs
# ImageMagick.
set -euo pipefail
mkdir -p images
convert -size 64x64 xc:none -fill '#3a3a40' -draw "roundrectangle 4,8 59,55 6,6" -fill '#00c1ff' \
  -draw "roundrectangle 4,8 59,20 6,6" -draw "rectangle 4,14 59,20" -fill '#c8c8cc' \
  -draw "rectangle 12,28 51,31" -draw "rectangle 12,37 41,40" -strip images/app.png
