#!/usr/bin/env bash
# Draws the support pages' link, contact and store pictures (our own simple shapes: a
# coloured disc or tile with a letter, QR-like squares for the codes). Run from this folder;
# the results are committed, so the build never needs ImageMagick.
set -euo pipefail
mk() { mkdir -p "$(dirname "$1")"; convert "${@:2}" -strip "$1"; }
font=DejaVu-Sans-Bold

# A disc in a colour with a white letter (the link buttons stretch it over their size).
disc() { mk "$1" -size 64x64 xc:none -fill "$2" -draw "circle 32,32 32,3" -fill white -font "$font" \
  -pointsize 34 -gravity center -annotate +0+1 "$3"; }
# A rounded button with a caption.
tile() { mk "$1" -size "$2" xc:none -fill "$3" -draw "roundrectangle 0,0 $4 10,10" -fill white -font "$font" \
  -pointsize 16 -gravity center -annotate +0+0 "$5"; }
# A QR-like code: a fixed pattern of squares with the three finder marks.
qr() {
  local out=$1 colour=$2 cells=() i
  for i in $(seq 0 120); do
    if (( (i % 11 * i % 7 + i / 11 * 5 + i * i % 13) % 3 == 0 )); then
      local x=$(( i % 11 * 14 + 23 )) y=$(( i / 11 * 14 + 23 ))
      cells+=(-draw "rectangle $x,$y $((x + 13)),$((y + 13))")
    fi
  done
  mk "$out" -size 200x200 xc:white -fill "$colour" "${cells[@]}" -fill white \
    -draw "rectangle 8,8 62,62" -draw "rectangle 138,8 192,62" -draw "rectangle 8,138 62,192" \
    -fill none -stroke "$colour" -strokewidth 6 \
    -draw "rectangle 11,11 59,59" -draw "rectangle 141,11 189,59" -draw "rectangle 11,141 59,189" \
    -stroke none -fill "$colour" \
    -draw "rectangle 24,24 46,46" -draw "rectangle 154,24 176,46" -draw "rectangle 24,154 46,176"
}

disc images/IBRECDeck/X.png '#1a1a1a' X
disc images/IBRECDeck/dis.png '#5865f2' D
disc images/IBRECDeck/ins.png '#d6336c' I
disc images/IBRECDeck/website.png '#2f7fd8' W
disc images/Sovane/facebook.png '#1877f2' f
disc images/Sovane/instagram-line.png '#d6336c' I
disc images/Sovane/sovane_Web.png '#2f7fd8' W
disc images/Sovane/tiktok.png '#111111' T
disc images/Sovane/tuite.png '#1a1a1a' X
disc images/Sovane/youtube.png '#e0443c' Y
disc images/Vellaro/FaceBook_24.png '#1877f2' f
disc images/Vellaro/facebook_Message_24.png '#0084ff' M
disc images/Vellaro/whatsApp_24.png '#25d366' W
disc images/Vosterra/instagram.png '#9a9aa0' I
disc images/Vosterra/instagram_hover.png '#d6336c' I
disc images/WeChatE.png '#9a9aa0' W
disc images/WeChatE_hover.png '#07c160' W
disc images/forum.png '#6a6a72' F
disc images/Store/store.png '#2e9e5b' S
disc images/Store/qarn_2.png '#471494' S
disc images/Vennet_background/E-mail.png '#2f7fd8' @
disc images/Vennet_background/copy1.png '#9a9aa0' C
disc images/Vennet_background/copy2.png '#2f7fd8' C
disc images/QARNGuidance_wqhnc.png '#471494' ?
disc images/Zu842xTouMing.png '#00000000' ' '

tile images/KROV_support.png 160x40 '#2f7fd8' 159,39 Support
tile images/TandrellUrmask.png 160x40 '#3a3a40' 159,39 Support
tile images/TandrellUrmaskE.png 160x40 '#2f7fd8' 159,39 Support
mk images/Vennet_background/background_email.png -size 300x120 xc:none -fill '#26262a' \
  -draw "roundrectangle 0,0 299,119 12,12"

qr images/WeChat_QR_code.png '#07c160'
qr images/WeChat_QR_code_parnox.png '#07c160'
qr images/qq_QR1_20260606.png '#12b7f5'
qr images/Vellaro/whatsApp_QR.png '#25d366'
qr images/qq_QR_code_parnox.png '#12b7f5'
convert images/qq_QR_code_parnox.png -quality 90 images/qq_QR_code_parnox.jpg
rm images/qq_QR_code_parnox.png
