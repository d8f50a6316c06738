#!/usr/bin/env bash
# What the libraries Trevix links cost every start before main: an empty program that links
# the libraries the built Trevix names (its DT_NEEDED entries), and the same program with Qt
# WebEngine's and without them, start and end in turn, round after round; prints the median
# wall time of a start of each and the difference (what loading Qt WebEngine, with the
# libraries only it brings, adds to a start that links it). Where Trevix leaves Qt WebEngine
# to its browser module (../lib/trevix/trevix_webengine.so beside it), the module's libraries
# make the "with" program.
#   bench/linked_libraries.sh [BUILD_DIR] [ROUNDS] [STARTS_PER_ROUND]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-5}
starts=${3:-20}
trevix=$build/trevix/Trevix
[ -x "$trevix" ] || { echo "missing $trevix: build first" >&2; exit 2; }
command -v "${CXX:-c++}" >/dev/null || { echo "no C++ compiler" >&2; exit 2; }

work=$(mktemp -d /tmp/trevix-linkedlibraries.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The libraries Trevix names, except the C and C++ run-times every program has.
mapfile -t needed < <(readelf -d "$trevix" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' \
  | grep -vE '^(ld-linux|libc\.so|libm\.so|libgcc_s|libstdc\+\+)')
module=$build/lib/trevix/trevix_webengine.so
if [ -f "$module" ]; then
  mapfile -t -O "${#needed[@]}" needed < <(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(libQt6Web.*\)\]/\1/p')
fi
own=()
all=()
without=()
for library in $(printf '%s\n' "${needed[@]}" | awk '!seen[$0]++'); do
  all+=("-l:$library")
  case $library in libQt6WebEngine*|libQt6WebChannel*) ;; *) without+=("-l:$library") ;; esac
done
for library in $(readelf -d "$trevix" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' \
  | grep -vE '^(ld-linux|libc\.so|libm\.so|libgcc_s|libstdc\+\+)'); do
  own+=("-l:$library")
done
echo 'int main(int argc, char **) { return argc > 99; }' >"$work/empty.cpp"
"${CXX:-c++}" -o "$work/all" "$work/empty.cpp" -Wl,--no-as-needed "${all[@]}"
"${CXX:-c++}" -o "$work/without" "$work/empty.cpp" -Wl,--no-as-needed "${without[@]}"
"${CXX:-c++}" -o "$work/own" "$work/empty.cpp" -Wl,--no-as-needed "${own[@]}"
echo "libraries loaded: $(ldd "$work/all" | wc -l) with Qt WebEngine, $(ldd "$work/without" | wc -l) without," \
  "$(ldd "$work/own" | wc -l) with those Trevix links"

# Mean wall milliseconds of one start over a batch.
batch() {
  local program=$1 begin end
  begin=$(date +%s%N)
  for _ in $(seq "$starts"); do "$program"; done
  end=$(date +%s%N)
  awk -v ns=$((end - begin)) -v n="$starts" 'BEGIN {printf "%.2f\n", ns / n / 1e6}'
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }

: >"$work/all.times"
: >"$work/without.times"
: >"$work/own.times"
for _ in $(seq "$rounds"); do
  batch "$work/all" >>"$work/all.times"
  batch "$work/without" >>"$work/without.times"
  batch "$work/own" >>"$work/own.times"
done
a=$(median <"$work/all.times")
w=$(median <"$work/without.times")
o=$(median <"$work/own.times")
printf 'start of an empty program: %s ms with all of Trevix'"'"'s libraries (its browser module'"'"'s too), %s ms without Qt WebEngine'"'"'s: %s ms\n' \
  "$a" "$w" "$(awk -v a="$a" -v w="$w" 'BEGIN {printf "%.2f", a - w}')"
printf 'start of an empty program with the libraries Trevix itself links: %s ms\n' "$o"
