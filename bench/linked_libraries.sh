#!/usr/bin/env bash
# What the libraries Trevix links cost every start before main: empty programs that link
#  - "as linked": the libraries the built Trevix names (its DT_NEEDED entries), what loads
#    with the program today;
#  - "with the modules": those and the modules' (../lib/trevix/*.so beside the program: the
#    browser's and Qt Multimedia's), as when Qt WebEngine and Qt Multimedia were linked with
#    the program;
#  - "with all": those and the libraries Trevix loads on first use through its stubs
#    (<build>/lazylibraries/*.S, cmake/TrevixLazyLibraries.cmake), as every program was
#    linked before;
# start and end in turn, round after round; prints the median wall time of a start of each
# and what the modules' and the first-use libraries, with those only they bring, would add.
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

# The libraries an ELF file names, in its order (the dynamic loader looks symbols up in that
# order), except the loader itself.
named() {
  readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -vE '^ld-linux'
}
mapfile -t linked < <(named "$trevix")
browser=()
for module in "$build"/lib/trevix/*.so; do
  if [ -f "$module" ]; then mapfile -t -O "${#browser[@]}" browser < <(named "$module"); fi
done
# The sonames of the stub tables the program holds.
lazy=()
tables=$(nm "$trevix" 2>/dev/null | sed -n 's/.* trevix_lazy_table_\(.*\)$/\1/p')
for stubs in "$build"/lazylibraries/*.S; do
  [ -e "$stubs" ] || continue
  tag=$(sed -n 's/^trevix_lazy_table_\(.*\):$/\1/p' "$stubs")
  if grep -qx "$tag" <<<"$tables"; then
    lazy+=("$(sed -n '/^\.Lsoname:/{n;s/.*\.asciz "\(.*\)"/\1/p}' "$stubs")")
  fi
done
# Links an empty program against the libraries given, each once.
program() {
  local name=$1; shift
  local flags=()
  for library in $(printf '%s\n' "$@" | awk 'NF && !seen[$0]++'); do flags+=("-l:$library"); done
  "${CXX:-c++}" -o "$work/$name" "$work/empty.cpp" -Wl,--no-as-needed "${flags[@]}"
}
echo 'int main(int argc, char **) { return argc > 99; }' >"$work/empty.cpp"
program linked "${linked[@]}"
program browser "${linked[@]}" "${browser[@]}"
program all "${linked[@]}" "${browser[@]}" "${lazy[@]}"
echo "loaded on first use: ${lazy[*]:-none}"
echo "libraries loaded: $(ldd "$work/linked" | wc -l) as linked, $(ldd "$work/browser" | wc -l) with the modules', $(ldd "$work/all" | wc -l) with the first-use ones too"

# Mean wall milliseconds of one start over a batch.
batch() {
  local program=$1 begin end
  begin=$(date +%s%N)
  for _ in $(seq "$starts"); do "$program"; done
  end=$(date +%s%N)
  awk -v ns=$((end - begin)) -v n="$starts" 'BEGIN {printf "%.2f\n", ns / n / 1e6}'
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a - b}'; }

for name in linked browser all; do : >"$work/$name.times"; done
for _ in $(seq "$rounds"); do
  for name in linked browser all; do batch "$work/$name" >>"$work/$name.times"; done
done
l=$(median <"$work/linked.times")
b=$(median <"$work/browser.times")
a=$(median <"$work/all.times")
printf 'start of an empty program: %s ms as Trevix links, %s ms with the modules'"'"' libraries (+%s ms), %s ms with the first-use libraries too (+%s ms)\n' \
  "$l" "$b" "$(difference "$b" "$l")" "$a" "$(difference "$a" "$b")"
