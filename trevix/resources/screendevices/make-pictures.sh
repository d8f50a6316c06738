#!/usr/bin/env bash
# Draws the Jorsk screen's default background (our own: a quiet dark gradient; the screen
# scales it to cover its size). Run from this folder; the result is committed, so the build
# never needs ImageMagick.
set -euo pipefail
mkdir -p images/Jorsk
convert -size 1280x480 gradient:'#1c2a44'-'#0b0d12' -strip images/Jorsk/JorskDefaultBackground.png
