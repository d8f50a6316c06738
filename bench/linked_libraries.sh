#!/usr/bin/env bash
# What the libraries Trevix links cost every start before main: an empty program that links
# the libraries the built Trevix names (its DT_NEEDED entries), the same program without
# Qt WebEngine's, and one that links also the libraries Trevix loads on first use (through
# its stubs: as every program was linked before), start and end in turn, round after round;
# prints the median wall time of a start of each and their differences (what loading Qt
# WebEngine, and what loading the first-use libraries with the program, with the libraries
# only they bring, adds to a start).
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
# The libraries Trevix loads on first use: the sonames of the stub tables it holds
# (<build>/lazylibraries/*.S, cmake/TrevixLazyLibraries.cmake).
lazy=()
tables=$(nm "$trevix" 2>/dev/null | sed -n 's/.* trevix_lazy_table_\(.*\)$/\1/p')
for stubs in "$build"/lazylibraries/*.S; do
  [ -e "$stubs" ] || continue
  tag=$(sed -n 's/^trevix_lazy_table_\(.*\):$/\1/p' "$stubs")
  if grep -qx "$tag" <<<"$tables"; then
    lazy+=("$(sed -n '/^\.Lsoname:/{n;s/.*\.asciz "\(.*\)"/\1/p}' "$stubs")")
  fi
done
all=()
without=()
for library in "${needed[@]}"; do
  all+=("-l:$library")
  case $library in libQt6WebEngine*) ;; *) without+=("-l:$library") ;; esac
done
before=("${all[@]}")
for library in "${lazy[@]}"; do before+=("-l:$library"); done
echo 'int main(int argc, char **) { return argc > 99; }' >"$work/empty.cpp"
"${CXX:-c++}" -o "$work/all" "$work/empty.cpp" -Wl,--no-as-needed "${all[@]}"
"${CXX:-c++}" -o "$work/without" "$work/empty.cpp" -Wl,--no-as-needed "${without[@]}"
"${CXX:-c++}" -o "$work/before" "$work/empty.cpp" -Wl,--no-as-needed "${before[@]}"
echo "loaded on first use: ${lazy[*]:-none}"
echo "libraries loaded: $(ldd "$work/all" | wc -l) as Trevix links them, $(ldd "$work/without" | wc -l) without Qt WebEngine's, $(ldd "$work/before" | wc -l) with the first-use ones too"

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
: >"$work/before.times"
for _ in $(seq "$rounds"); do
  batch "$work/all" >>"$work/all.times"
  batch "$work/without" >>"$work/without.times"
  batch "$work/before" >>"$work/before.times"
done
a=$(median <"$work/all.times")
w=$(median <"$work/without.times")
b=$(median <"$work/before.times")
printf 'start of an empty program: %s ms with all of Trevix'"'"'s libraries, %s ms without Qt WebEngine'"'"'s: %s ms\n' \
  "$a" "$w" "$(awk -v a="$a" -v w="$w" 'BEGIN {printf "%.2f", a - w}')"
printf 'start of an empty program: %s ms with the first-use libraries linked too, %s ms as Trevix links them: %s ms\n' \
  "$b" "$a" "$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", b - a}')"
