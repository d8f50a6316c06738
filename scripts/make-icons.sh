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

# The icon library's built-in pack: the glyphs of pack.txt, white, with the pack's manifest
# and icon list ("icons.json": name, tags, path below the pack's "icons" folder).
pack="$root/trevix/resources/icons/MaterialDesign.diRuduPack"
rm -rf "$pack"
grep -v '^\s*#' "$root/scripts/make-icons/pack.txt" | sed '/^\s*$/d' \
  | awk -v dir="icons/MaterialDesign.diRuduPack/icons" '{ print dir "/" $1 ".svg " $1 " plain #ffffff" }' > "$work/pack-table.txt"
"$work/iconmaker" "$font" "$css" "$work/pack-table.txt" "$root/trevix/resources"
python3 - "$root/scripts/make-icons/pack.txt" "$pack" <<'PY'
import json, sys
entries = []
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    name, *tags = line.split()
    entries.append({"name": name, "tags": [name.replace("_", " ")] + tags, "path": name + ".svg"})
with open(sys.argv[2] + "/icons.json", "w", encoding="utf-8") as out:
    json.dump(entries, out, indent=2)
    out.write("\n")
manifest = {
    "Name": "Material Design",
    "Version": "1.0.0",
    "Author": "Material Design Authors",
    "Description": "Icons of the Material Design icon font, shipped with Trevix.",
    "License": "Apache-2.0 (see Resources/licenses/material-design-icons.txt)",
    "URL": "https://github.com/google/material-design-icons",
    "Icon": "icons/palette.svg",
}
with open(sys.argv[2] + "/manifest.json", "w", encoding="utf-8") as out:
    json.dump(manifest, out, indent=2)
    out.write("\n")
PY
