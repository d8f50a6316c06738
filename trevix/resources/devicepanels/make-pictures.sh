#!/usr/bin/env bash
# Draws the pictures of the dial pad, its action ring and the F-key popup with a small Qt
# program (makepictures.cpp). The results are committed, so the build never runs this.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++17 -O1 -fPIC "$here/makepictures.cpp" -o "$work/makepictures" $(pkg-config --cflags --libs Qt6Gui)
"$work/makepictures" "$here"
