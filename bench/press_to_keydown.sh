#!/usr/bin/env bash
# Press to keyDown in the real program: Trevix with a simulated Tazmer, on its own Xvfb and in
# a private home, its first key the action of a Node.js plug-in. A Node.js client presses the
# key through the key-press socket PRESSES times (200 by default, GAP_MS apart, 50 by
# default) and prints the median and 99th percentile of the time from writing the request to
# the plug-in's receiving keyDown (both on the monotonic clock). With TRAFFIC=N, N more
# plug-ins set their titles 30 times a second meanwhile.
# Goal: median under 1 ms, p99 under 3 ms.
#   [TRAFFIC=0] bench/press_to_keydown.sh [BUILD_DIR] [PRESSES] [GAP_MS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
presses=${2:-200}
gap=${3:-50}
traffic=${TRAFFIC:-0}
source "$(dirname "$0")/support/trafficrun.sh"
prepare_traffic_bench

hz=0
[ "$traffic" -gt 0 ] && hz=30
start_traffic_trevix $((traffic + 1)) "$hz"
# The first plug-in sets no titles when there is no traffic; its key has appeared once the
# socket answers a press of it (the first few may come before the plug-in is ready).
deadline=$((SECONDS + 90))
until [ -s "$report/0.keydown" ]; do
  kill -0 "$app" 2>/dev/null || { echo "Trevix ended early; see its log:" >&2; tail -20 "$home/trevix.log" >&2; exit 1; }
  [ $SECONDS -lt $deadline ] || { echo "the plug-in never got a keyDown" >&2; exit 1; }
  ask_trevix 0 >/dev/null || true
  sleep 0.5
done
sleep 3
rm -f "$report/0.keydown"
[ "$traffic" -gt 0 ] && touch "$report/go"
node "$here/bench/plugintraffic/presser.js" "$home/trevix/simulate-key" "$presses" "$gap" "$report/0.keydown"
