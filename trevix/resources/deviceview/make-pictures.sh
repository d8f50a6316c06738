#!/usr/bin/env bash
# Draws the device view's pictures (our own simple shapes). Run from this folder; the
# results are committed, so the build never needs ImageMagick.
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" "$1"; }
arrow() { # file size colour direction(l|r)
  local s=$2; local pts
  if [ "$4" = l ]; then pts="$((s*3/4)),2 2,$((s/2)) $((s*3/4)),$((s-2))"; else pts="$((s/4)),2 $((s-2)),$((s/2)) $((s/4)),$((s-2))"; fi
  mk "$1" -size "${s}x${s}" xc:none -fill "$3" -draw "polygon $pts"
}
mk images/Telvo_btn1.png -size 20x92 xc:'#3a3a3e' -fill '#8a8a90' -draw "polygon 6,36 14,46 6,56"
mk images/Tazmer/TazmerBackground.png -size 740x400 gradient:'#202a38-#101418' -fill none -stroke '#3c4a5e' -strokewidth 2 -draw "roundrectangle 4,4 735,395 18,18"
convert -size 16x32 xc:none -fill '#9aa4b2' -draw "polygon 12,4 3,16 12,28" images/Tazmer/TazmerLeft1.png
convert -size 16x32 xc:none -fill '#00c1ff' -draw "polygon 12,4 3,16 12,28" images/Tazmer/TazmerLeft2.png
convert -size 16x32 xc:none -fill '#9aa4b2' -draw "polygon 4,4 13,16 4,28" images/Tazmer/TazmerRight1.png
convert -size 16x32 xc:none -fill '#00c1ff' -draw "polygon 4,4 13,16 4,28" images/Tazmer/TazmerRight2.png
for scene in previousScene defaultScene nextScene; do
  mk images/$scene.jpg -size 76x76 xc:'#2d2d2d' -fill '#505055' -draw "circle 38,38 38,4" -fill '#d0d0d4' -pointsize 11 -gravity center -annotate 0 "${scene%Scene}"
done
mk images/knob1.png -size 40x40 xc:none -fill '#47474b' -draw "circle 20,20 20,2" -fill '#9a9aa0' -draw "rectangle 19,4 21,14"
mk images/knob2.png -size 60x60 xc:none -fill '#47474b' -draw "circle 30,30 30,2" -fill '#9a9aa0' -draw "rectangle 29,5 31,20"
arrow images/left_an.png 24 '#c8c8cc' l
arrow images/right_an.png 24 '#c8c8cc' r
mk images/Varnokpro/Varnokpro_background.png -size 64x64 xc:'#1c1c20'
keyboard() { # file label
  mk "$1" -size 450x384 xc:none -fill '#2a2a2e' -draw "roundrectangle 2,2 447,381 16,16" \
    -fill '#3a3a40' -draw "roundrectangle 20,40 230,360 8,8" -fill '#9a9aa0' -pointsize 14 -gravity southwest -annotate +24+12 "$2"
}
keyboard images/Varnokpro/Varnokxxx.png ""
keyboard images/Varnokpro/Varnok22win.png "Win"
keyboard images/Varnokpro/Varnok22mac.png "Mac"
keyboard images/varnok_jap_win.png "JIS Win"
keyboard images/varnok_jap_mac.png "JIS Mac"
keyboard images/varnok_eur_win.png "ISO Win"
keyboard images/varnok_eur_mac.png "ISO Mac"
mk images/CoreConfiguration/KeyboardKey.png -size 48x48 xc:none -fill '#55545a' -draw "roundrectangle 3,3 44,44 6,6" -fill '#66656b' -draw "roundrectangle 7,6 40,36 5,5"
mk images/CoreConfiguration/TULKARO.png -size 200x50 xc:none -fill '#e0e0e4' -pointsize 30 -gravity west -annotate +4+0 "TULKARO"
mk images/CoreConfiguration/KnobScreen.png -size 430x90 xc:'#101014' -fill none -stroke '#47474b' -strokewidth 2 -draw "roundrectangle 1,1 428,88 10,10"
mk "images/HadrixDevices/Hadrix-Action Ring.png" -size 50x50 xc:none -fill none -stroke '#9a9aa0' -strokewidth 4 -draw "circle 25,25 25,6"
mk images/HadrixDevices/Hadrix-Dialpod.png -size 50x50 xc:none -fill '#9a9aa0' -draw "circle 25,25 25,8"
mk images/HadrixDevices/Hadrix-Keyboard_Select.png -size 50x50 xc:none -fill '#00c1ff' -draw "roundrectangle 6,12 44,38 5,5"
mk images/HadrixDevices/Hadrix-Keyboard_device.png -size 350x350 xc:none -fill '#2a2a2e' -draw "roundrectangle 4,4 345,345 30,30"
# The Tolvane keyboard (its touch strip sits at 64 + 10, 14 + 6 in a 740 x 320 view) and the
# strip's two page arrows.
mk images/Tolvane/tolvane_3.png -size 740x320 xc:none -fill '#26262a' -draw "roundrectangle 8,4 731,315 18,18" \
  -fill '#111114' -draw "roundrectangle 70,16 669,82 6,6" \
  -fill '#3a3a40' -draw "roundrectangle 40,100 699,300 10,10"
convert -size 32x32 xc:none -fill '#c8c8cc' -draw "polygon 22,6 8,16 22,26" images/Tolvane/01.png
convert -size 32x32 xc:none -fill '#c8c8cc' -draw "polygon 10,6 24,16 10,26" images/Tolvane/02.png
# The keyboard picture's toggle when the picture is expanded (the arrow points back).
mk images/Telvo_btn2.png -size 20x92 xc:'#3a3a3e' -fill '#8a8a90' -draw "polygon 14,36 6,46 14,56"
# The Grelp calibration's mark on the key to press next: a bright ring.
mk images/elbrin_calibration_press_indicator.png -size 48x48 xc:none -fill none -stroke '#00c1ff' -strokewidth 4 \
  -draw "circle 24,24 24,5" -stroke none -fill '#00c1ff80' -draw "circle 24,24 24,14"
# The Lorva key pad's built-in styles, one picture per slot: the number pad (a calculator's
# keys) and the digit row, each with the slot's number and colour.
lorva() { # file slot colour layout(ca|dig)
  local keys=() r c
  if [ "$4" = ca ]; then
    for r in 0 1 2 3 4; do for c in 0 1 2 3; do
      keys+=(-draw "roundrectangle $((24 + c * 62)),$((72 + r * 54)) $((74 + c * 62)),$((116 + r * 54)) 6,6")
    done; done
  else
    for r in 0 1; do for c in 0 1 2 3 4; do
      keys+=(-draw "roundrectangle $((19 + c * 51)),$((150 + r * 64)) $((61 + c * 51)),$((200 + r * 64)) 6,6")
    done; done
  fi
  mk "$1" -size 288x352 xc:'#1e1e22' -fill "$3" "${keys[@]}" -fill white -font DejaVu-Sans-Bold -pointsize 26 \
    -gravity north -annotate +0+18 "Style $2"
}
slot=1
for colour in '#00c1ff' '#2e9e5b' '#e0a030' '#d6336c' '#7a3fd6'; do
  lorva "images/Lorva_caclu-ca/caclu$slot.png" "$slot" "$colour" ca
  lorva "images/Lorva_caclu-dig/caclu$slot.png" "$slot" "$colour" dig
  slot=$((slot + 1))
done
