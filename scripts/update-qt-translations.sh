#!/usr/bin/env bash
# Brings the Qt translation files of Trevix (trevix/resources/translations/trevix_<code>.ts)
# up to date with the tr() texts of the sources: new texts are added unfinished, texts no
# longer used are dropped, the translations already made stay. Translate the unfinished ones
# (Qt Linguist, or by hand in the XML); the build compiles the files into the program and the
# test trevix_language_qt_translations fails while one is unfinished.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Qt 6's own: a plain "lupdate" on the path may be Qt 5's (through qtchooser).
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate="$(command -v lupdate-qt6 || command -v lupdate)"
folders=()
for dir in "$root"/trevix/*/; do
  [ "$(basename "$dir")" = resources ] || folders+=("$dir")
done
for ts in "$root"/trevix/resources/translations/trevix_*.ts; do
  code="$(basename "$ts" .ts)"
  code="${code#trevix_}"
  # lupdate also names the classes it meets before their headers: nothing to act on.
  "$lupdate" -silent -recursive -extensions cpp,h -locations none -no-obsolete -source-language en \
    -target-language "$code" "${folders[@]}" -ts "$ts" 2> >(grep -v -e 'Qualifying with unknown' -e 'Ignoring definition' >&2)
done
