#!/usr/bin/env bash
# Draws the capture toolbars' button pictures (our own simple shapes). Run from this folder;
# the results are committed, so the build never needs ImageMagick. The buttons stretch each
# picture over their own size, so the pictures are drawn large and square (the lock 2:3).
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" -strip "$1"; }
canvas=(-size 64x64 xc:none)
grey='#9a9aa0'
light='#c8c8cc'
green='#2e9e5b'
bright='#3cc872'
red='#e0443c'
purple='#471494'   # the capture tool's own colour
violet='#7a3fd6'

# Record: a red dot in a ring; the recording (disabled) look is a grey dot.
mk images/record_None.png "${canvas[@]}" -fill none -stroke "$red" -strokewidth 5 -draw "circle 32,32 32,5" \
  -stroke none -fill "$red" -draw "circle 32,32 32,16"
mk images/record_Click.png "${canvas[@]}" -fill none -stroke "$grey" -strokewidth 5 -draw "circle 32,32 32,5" \
  -stroke none -fill "$grey" -draw "circle 32,32 32,16"

# Finish: a check mark; grey while nothing can be finished, green when it can, brighter on hover.
mk images/Finish_None.png "${canvas[@]}" -fill "$light" -draw "circle 32,32 32,4" \
  -fill none -stroke white -strokewidth 7 -draw "polyline 18,33 28,43 46,22"
mk images/Finish_Open.png "${canvas[@]}" -fill "$green" -draw "circle 32,32 32,4" \
  -fill none -stroke white -strokewidth 7 -draw "polyline 18,33 28,43 46,22"
mk images/Finish_Enter.png "${canvas[@]}" -fill "$bright" -draw "circle 32,32 32,4" \
  -fill none -stroke white -strokewidth 7 -draw "polyline 18,33 28,43 46,22"

# Reset: a circular arrow, grey, blue-green on hover.
arrow() {
  mk "$1" "${canvas[@]}" -fill none -stroke "$2" -strokewidth 7 -draw "arc 12,12 52,52 -60,230" \
    -stroke none -fill "$2" -draw "polygon 40,2 58,18 36,24"
}
arrow images/reset_None.png "$grey"
arrow images/reset_Enter.png "$green"
arrow images/DovrinReset2.png "$violet"

# Auto-size lock: an open padlock, closed and blue on hover; the capture tool's is narrow (2:3)
# and purple when locked.
padlock() {
  local out=$1 colour=$2 size=$3 width=$4 shackle=$5 body=$6
  mk "$out" -size "$size" xc:none -fill none -stroke "$colour" -strokewidth "$width" -draw "path '$shackle'" \
    -stroke none -fill "$colour" -draw "$body"
}
padlock images/AutoSize_None.png "$grey" 64x64 6 "M 44,32 V 18 A 12,12 0 0 0 20,18 V 22" "roundrectangle 8,30 56,60 6,6"
padlock images/AutoSize_Lock.png "#2f7fd8" 64x64 6 "M 44,32 V 20 A 12,12 0 0 0 20,20 V 32" "roundrectangle 8,30 56,60 6,6"
padlock images/DovrinLock1.png "$grey" 32x48 4 "M 23,24 V 11 A 7,7 0 0 0 9,11 V 14" "roundrectangle 3,22 29,45 4,4"
mk images/DovrinLock2.png -size 32x48 xc:none -fill none -stroke "$purple" -strokewidth 4 -draw "arc 9,7 23,21 180,360" \
  -draw "line 9,14 9,24" -draw "line 23,14 23,24" -stroke none -fill "$purple" -draw "roundrectangle 3,22 29,45 4,4"

# Close: a cross, in a grey disc, red on hover.
mk images/Close_None.png "${canvas[@]}" -fill "$light" -draw "circle 32,32 32,4" \
  -fill none -stroke white -strokewidth 7 -draw "line 21,21 43,43" -draw "line 43,21 21,43"
mk images/Close_Enter.png "${canvas[@]}" -fill "$red" -draw "circle 32,32 32,4" \
  -fill none -stroke white -strokewidth 7 -draw "line 21,21 43,43" -draw "line 43,21 21,43"

# The capture tool's own toolbar: record, save and delete in its purple.
mk images/DovrinRecoved1.png "${canvas[@]}" -fill none -stroke "$purple" -strokewidth 5 -draw "circle 32,32 32,5" \
  -stroke none -fill "$red" -draw "circle 32,32 32,17"
mk images/DovrinRecoved2.png "${canvas[@]}" -fill "$purple" -draw "circle 32,32 32,3" \
  -fill "$red" -draw "circle 32,32 32,17"
mk images/DovrinSave1.png "${canvas[@]}" -fill none -stroke "$grey" -strokewidth 5 -draw "roundrectangle 8,8 56,56 8,8" \
  -strokewidth 7 -draw "polyline 19,33 29,43 46,23"
mk images/DovrinSave2.png "${canvas[@]}" -fill "$purple" -draw "roundrectangle 6,6 58,58 10,10" \
  -fill none -stroke white -strokewidth 7 -draw "polyline 19,33 29,43 46,23"
mk images/DovrinDel1.png "${canvas[@]}" -fill none -stroke "$grey" -strokewidth 7 \
  -draw "line 16,16 48,48" -draw "line 48,16 16,48"
mk images/DovrinDel2.png "${canvas[@]}" -fill none -stroke "$red" -strokewidth 8 \
  -draw "line 16,16 48,48" -draw "line 48,16 16,48"
