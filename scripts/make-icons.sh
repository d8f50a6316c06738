#!/usr/bin/env bash
# Draws the built-in actions' icons and the top bar's icons from the Material Design icon
# font (Debian's fonts-material-design-icons-iconfont, in scripts/packages.txt) as SVG paths
# and copies the font's licence beside them. The results are committed; run this again after
# changing scripts/make-icons/icons.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
font=/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
css=/usr/share/fonts-material-design-icons-iconfont/css/material-design-icons.css
licence=/usr/share/doc/fonts-material-design-icons-iconfont/copyright
for file in "$font" "$css" "$licence"; do
  [ -f "$file" ] || { echo "$file is missing: apt-get install fonts-material-design-icons-iconfont" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++17 -O1 -fPIC "$root/scripts/make-icons/iconmaker.cpp" -o "$work/iconmaker" $(pkg-config --cflags --libs Qt6Gui)
"$work/iconmaker" "$font" "$css" "$root/scripts/make-icons/icons.txt" "$root/trevix/resources"
cp "$licence" "$root/trevix/resources/licenses/material-design-icons.txt"
# The copyright file names the licence; its full text goes beside it.
cp /usr/share/common-licenses/Apache-2.0 "$root/trevix/resources/licenses/Apache-2.0.txt"
