#!/usr/bin/env bash
# Draws the check box of a plug-in row some of whose actions are hidden (our own simple
# shape: the ticked box's blue square with a white bar in place of the tick). Run from this
# folder; the result is committed, so the build never needs ImageMagick.
set -euo pipefail
convert=${CONVERT:-/usr/bin/convert}
"$convert" -size 32x32 xc:none -fill '#0078ff' -draw "roundrectangle 2,2 29,29 5,5" \
  -fill white -draw "rectangle 8,14 23,17" -strip images/checkpartial.png
