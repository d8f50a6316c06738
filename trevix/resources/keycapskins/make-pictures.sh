#!/usr/bin/env bash
# Draws the key-cap skin panel's Apply mark (our own simple shape). Run from this folder; the
# result is committed, so the build never needs ImageMagick.
set -euo pipefail
mkdir -p images
convert -size 64x64 xc:none -fill '#2e9e5b' -draw "circle 32,32 32,4" \
  -fill none -stroke white -strokewidth 7 -draw "polyline 18,33 28,43 46,22" -strip images/apply.png
