#!/usr/bin/env bash
# Draws the Jorsk scene layout choices: each picture shows its cards on the screen (our own
# simple shapes). Run from this folder; the results are committed, so the build never needs
# ImageMagick.
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" -strip "$1"; }
# layout file, then the cards as "x1,y1 x2,y2" on a 160 x 96 screen.
layout() {
  local out=$1 cards=() card
  shift
  for card in "$@"; do cards+=(-draw "roundrectangle $card 5,5"); done
  mk "$out" -size 160x96 xc:'#1e1e22' -fill '#00c1ff' "${cards[@]}"
}
layout images/Jorsk/layout-01-six-equal.png "6,6 52,45" "57,6 103,45" "108,6 154,45" "6,51 52,90" "57,51 103,90" "108,51 154,90"
layout images/Jorsk/layout-02-ratio-2-2-1-1.png "6,6 78,45" "83,6 154,45" "6,51 78,90" "83,51 154,90"
layout images/Jorsk/layout-03-ratio-3-1-2.png "6,6 103,90" "108,6 154,28" "108,34 154,62" "108,68 154,90"
layout images/Jorsk/layout-04-three-equal.png "6,6 52,90" "57,6 103,90" "108,6 154,90"
layout images/Jorsk/layout-05-full-width.png "6,6 154,90"
