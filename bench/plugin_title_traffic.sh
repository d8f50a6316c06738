#!/usr/bin/env bash
# Title traffic of the real program: Trevix with a simulated Tazmer, on its own Xvfb and in a
# private home, whose first N keys each belong to a Node.js plug-in of their own that sets the
# key's title HZ times a second (30 by default), a new title each time, for SECONDS (20). For
# each N it prints Trevix's CPU time while the titles flow (share of one core; its GUI thread's
# share beside it) and the share
# of the titles sent that reached the device as key images (the simulated device counts
# them; the titles' images still on their way when the plug-ins stop have 2 s to arrive).
# Goal: 30 plug-ins at 30 Hz, at least 99.5 % delivered with Trevix under 30 % of a core.
#   bench/plugin_title_traffic.sh [BUILD_DIR] ["1 10 30"] [SECONDS] [HZ]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
counts=${2:-"1 10 30"}
seconds=${3:-20}
hz=${4:-30}
source "$(dirname "$0")/support/trafficrun.sh"
prepare_traffic_bench
ticks=$(getconf CLK_TCK)

for n in $counts; do
  start_traffic_trevix "$n" "$hz"
  wait_for_appeared "$n" 90
  sleep 5
  before=$(ask_trevix count | awk '{print $2}')
  cpu_before=$(trevix_cpu_ticks)
  gui_before=$(trevix_gui_ticks)
  touch "$report/go"
  sleep "$seconds"
  touch "$report/stop"
  cpu_after=$(trevix_cpu_ticks)
  gui_after=$(trevix_gui_ticks)
  sleep 2
  after=$(ask_trevix count | awk '{print $2}')
  sent=$(cat "$report"/*.sent 2>/dev/null | awk '{ total += $1 } END { print total + 0 }')
  awk -v n="$n" -v hz="$hz" -v s="$seconds" -v b="$cpu_before" -v a="$cpu_after" -v t="$ticks" \
      -v sent="$sent" -v images=$((after - before)) -v gb="$gui_before" -v ga="$gui_after" \
    'BEGIN { printf "%d plug-ins at %d Hz for %d s: Trevix %.1f %% of a core (GUI thread %.1f %%), %d titles sent, %d key images (%.1f %%)\n",
             n, hz, s, 100 * (a - b) / t / s, 100 * (ga - gb) / t / s, sent, images, sent ? 100 * images / sent : 0 }'
  stop_traffic_trevix
done
