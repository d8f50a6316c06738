#!/usr/bin/env bash
# Draws the property inspector's small icons (our own simple shapes; the "_969696" ones are
# the grey resting look, the others the hover look) and the Lorva key-board guides. Run from
# this folder; the results are committed, so the build never needs ImageMagick.
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" -strip "$1"; }
font=DejaVu-Sans-Bold
grey='#969696'
blue='#00c1ff'
canvas=(-size 64x64 xc:none)

# Select: three dots; select a file: a page with a folded corner; select a folder: a folder.
dots() { mk "$1" "${canvas[@]}" -fill "$2" -draw "circle 14,32 14,26" -draw "circle 32,32 32,26" -draw "circle 50,32 50,26"; }
page() { mk "$1" "${canvas[@]}" -fill none -stroke "$2" -strokewidth 5 -draw "polyline 14,6 40,6 52,18 52,58 14,58 14,6" \
  -draw "polyline 40,6 40,18 52,18"; }
folder() { mk "$1" "${canvas[@]}" -fill "$2" -draw "polygon 6,14 26,14 32,20 58,20 58,54 6,54"; }
dots images/select_icon.png "$blue"
dots images/select_icon_969696.png "$grey"
page images/selectFile_icon.png "$blue"
page images/selectFile_icon_969696.png "$grey"
folder images/selectFolder_icon.png "$blue"
folder images/selectFolder_icon_969696.png "$grey"

# Settings: a cog (a ring with eight teeth, open in the middle).
teeth=()
for angle in 0 45 90 135 180 225 270 315; do
  teeth+=(-draw "$(awk -v a="$angle" 'BEGIN { r = a * 3.14159265 / 180;
    printf "line %.1f,%.1f %.1f,%.1f", 32 + 18 * cos(r), 32 + 18 * sin(r), 32 + 29 * cos(r), 32 + 29 * sin(r) }')")
done
mk images/setting.png "${canvas[@]}" -fill none -stroke '#c8c8cc' -strokewidth 9 -draw "circle 32,32 32,15" \
  -strokewidth 10 "${teeth[@]}"
# Delete: a bin.
mk images/delete.png "${canvas[@]}" -fill '#c8c8cc' -draw "rectangle 12,12 52,17" -draw "rectangle 26,6 38,12" \
  -draw "polygon 16,20 48,20 45,58 19,58" -fill '#26262a' -draw "rectangle 24,26 27,52" -draw "rectangle 37,26 40,52"
# Help: a question mark in a ring.
mk images/question_icon3.png "${canvas[@]}" -fill none -stroke '#c8c8cc' -strokewidth 5 -draw "circle 32,32 32,5" \
  -stroke none -fill '#c8c8cc' -font "$font" -pointsize 38 -gravity center -annotate +0+1 '?'
# Show the password: an eye.
mk images/password_show.png "${canvas[@]}" -fill none -stroke '#c8c8cc' -strokewidth 5 \
  -draw "bezier 4,32 32,4 60,32" -draw "bezier 4,32 32,60 60,32" -stroke none -fill '#c8c8cc' -draw "circle 32,32 32,22"
# The title row's mark: a "T".
mk images/title_icon.png "${canvas[@]}" -fill '#c8c8cc' -draw "rectangle 10,10 54,20" -draw "rectangle 27,10 37,56"
# A row that opens a page: an arrow to the right.
mk images/button_arrow_right.png -size 32x32 xc:none -fill none -stroke '#c8c8cc' -strokewidth 4 \
  -draw "polyline 11,6 22,16 11,26"

# The Lorva key-board guide: a short loop of a key pad whose keys light one after another,
# with the language's caption.
board() {
  local out=$1 caption=$2 face=${3:-$font} frames=() k
  for k in 0 1 2 3; do
    local keys=() i
    for i in 0 1 2 3; do
      local x=$(( 20 + i * 70 )) colour='#3a3a40'
      (( i == k )) && colour="$blue"
      keys+=(-fill "$colour" -draw "roundrectangle $x,40 $((x + 60)),100 8,8")
    done
    frames+=(\( -size 300x160 xc:'#1e1e22' "${keys[@]}" -fill white -font "$face" -pointsize 16 -gravity south \
      -annotate +0+18 "$caption" \))
  done
  mkdir -p "$(dirname "$out")"
  convert -delay 60 -loop 0 "${frames[@]}" -strip "$out"
}
board images/LorvaBoard_en.gif 'Press a key to set it'
board images/LorvaBoard_cn.gif '按下一个键进行设置' /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
board images/LorvaBoard_ko.gif '설정할 키를 누르세요' /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
