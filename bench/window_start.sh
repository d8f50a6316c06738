#!/usr/bin/env bash
# Start of the real program to its window shown, against a bare Qt window started the same
# way in the same run: Trevix with a simulated Tazmer, on its own Xvfb, in a private home
# that holds 1, 200 or 1000 scenes (32 keys with pictures and titles each, four serial
# numbers of the model) or 200 scenes and 50 Node.js plug-ins. Trevix and the bare window
# take turns, round after round, so a change in the machine's speed reaches both; each
# configuration prints the medians and their ratio, and the 200 + 50 and 1000 starts their
# ratio to the 1-scene start. The last line is the memory of a 1-scene start with the device
# 10 s after its window was shown (resident KiB, threads, processes it started).
#   bench/window_start.sh [BUILD_DIR] [ROUNDS] [CONFIGURATIONS]
# CONFIGURATIONS: "scenes:plugins" pairs, "1:0 200:0 1000:0 200:50" when not given.
# PIN=0 runs every program on processor 0 (taskset), as a one-core machine would.
# The programs run with a session bus, as on a desktop: the caller's, else a private one for
# the run (without any, Qt's accessibility bridge has every start launch a bus daemon of its
# own through dbus-launch, which a desktop start never does). NO_SESSION_BUS=1 leaves it out.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-5}
configurations=${3:-"1:0 200:0 1000:0 200:50"}
trevix=$build/trevix/Trevix
timer=$build/bench/windowstart/bench_window_timer
bare=$build/bench/windowstart/bench_bare_window
writer=$build/bench/windowstart/bench_scene_writer
for program in "$trevix" "$timer" "$bare" "$writer"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 2; }
done
pin=()
if [ -n "${PIN:-}" ]; then pin=(taskset -c "$PIN"); fi

work=$(mktemp -d /tmp/trevix-windowstart.XXXXXX)
mkdir -p "$work/bare-home" && chmod 700 "$work/bare-home"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/support/xvfb.sh"
start_private_xvfb
export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -z "${NO_SESSION_BUS:-}" ]; then
  eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
    read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; bus=$pid"; })"
fi

# Runs one program under the timer with a home of its own; prints what the timer prints.
timed() {
  local home=$1; shift
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home \
    "$timer" "$@" 2>>"$work/timer.log"
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "nan"}'; }

declare -A trevix_median
printf '%-16s %12s %12s %8s\n' "scenes+plug-ins" "Trevix ms" "bare Qt ms" "ratio"
for configuration in $configurations; do
  scenes=${configuration%%:*}
  plugins=${configuration##*:}
  home=$work/home-$scenes-$plugins
  mkdir -p "$home" && chmod 700 "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home \
    "$writer" "$scenes" "$plugins"
  # The first start installs the default scenes and gives unbound scenes their device: not timed.
  timed "$home" -- "${pin[@]}" "$trevix" --simulate-device Tazmer >/dev/null || true
  : >"$work/trevix.times"
  : >"$work/bare.times"
  for _ in $(seq "$rounds"); do
    timed "$home" -- "${pin[@]}" "$trevix" --simulate-device Tazmer | awk '/^window_ms/ {print $2}' >>"$work/trevix.times"
    timed "$work/bare-home" -- "${pin[@]}" "$bare" | awk '/^window_ms/ {print $2}' >>"$work/bare.times"
  done
  t=$(median <"$work/trevix.times")
  b=$(median <"$work/bare.times")
  trevix_median[$configuration]=$t
  printf '%-16s %12s %12s %8s\n' "$scenes+$plugins" "$t" "$b" "$(ratio "$t" "$b")"
done
if [ -n "${trevix_median[1:0]:-}" ]; then
  for configuration in $configurations; do
    [ "$configuration" = "1:0" ] && continue
    echo "start with $configuration against 1 scene: $(ratio "${trevix_median[$configuration]}" "${trevix_median[1:0]}")"
  done
  memory=$(timed "$work/home-1-0" --settle-ms 10000 -- "${pin[@]}" "$trevix" --simulate-device Tazmer | tr '\n' ' ')
  echo "1 scene, one device, 10 s after the window: $memory"
fi
