#!/usr/bin/env bash
# Draws the multi-action editor's and the search field's small pictures (PNG, as the widgets
# name them) from the Material Design icon font with ImageMagick. The results are committed;
# run this again after changing the table below.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
font=/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
[ -f "$font" ] || { echo "$font is missing: apt-get install fonts-material-design-icons-iconfont" >&2; exit 1; }
# <file below trevix/resources> <code point> <size> <colour>
while read -r file code size colour; do
  [ -z "$file" ] && continue
  mkdir -p "$root/trevix/resources/$(dirname "$file")"
  printf -v glyph "\\u$code"
  convert -background none -fill "$colour" -font "$font" -pointsize "$size" -gravity center \
    -size "${size}x${size}" "label:$glyph" "PNG32:$root/trevix/resources/$file"
done <<'TABLE'

multiaction/images/MultiMove.png e316 32 #e6e6e6
multiaction/images/MultiUp2.png e316 24 #e6e6e6
multiaction/images/MultiDown2.png e313 24 #e6e6e6
multiaction/images/menu_icon_24.png e5d4 24 #969696
multiaction/images/trigger_left.png e419 40 #e6e6e6
multiaction/images/trigger_right.png e41a 40 #e6e6e6
multiaction/images/trigger_meider.png e913 40 #e6e6e6
multiaction/images/keydownup.png e8d5 24 #e6e6e6
multiaction/images/keykey.png e915 24 #e6e6e6
multiaction/images/question_icon.png e8fd 24 #e6e6e6
actionlist/images/search_icon_646464.png e8b6 16 #646464
actionlist/images/cancel_icon_e6e6e6.png e5cd 16 #e6e6e6
actionlist/images/cancel_icon_ffffff.png e5cd 16 #ffffff
TABLE
