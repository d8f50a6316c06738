#!/usr/bin/env bash
# Idle cost of the real program: Trevix with one simulated device (Tazmer unless MODEL says
# otherwise), nothing happening, on its own Xvfb and in a private home. After a settling time,
# measures for a while (30 s by default) the CPU time of the whole process (share of one core)
# and the wake-ups of each thread (voluntary context switches per second: the thread went to
# sleep and was woken), the whole process's first. Goal: under 0.1 % and at most 2 a second.
#   [MODEL=Tazmer] bench/idle_cpu.sh [TREVIX_BINARY] [SECONDS] [SETTLE_SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/trevix/Trevix}
seconds=${2:-30}
model=${MODEL:-Tazmer}
settle=${3:-15}
home=$(mktemp -d /tmp/trevix-idle.XXXXXX)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
source "$(dirname "$0")/support/xvfb.sh"
start_private_xvfb
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home \
  QTWEBENGINE_DISABLE_SANDBOX=1 \
  "$binary" --simulate-device "$model" >"$home/trevix.log" 2>&1 &
app=$!
sleep "$settle"
kill -0 "$app" 2>/dev/null || { echo "Trevix ended early; see its log" >&2; tail -20 "$home/trevix.log" >&2; exit 1; }
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
switches() {
  for task in /proc/$app/task/*; do
    name=$( (tr ' ' '_' <"$task/comm") 2>/dev/null || echo "?")
    v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null || echo 0)
    echo "$(basename "$task") $name $v"
  done
}
before_cpu=$(cpu)
switches >"$home/before"
sleep "$seconds"
after_cpu=$(cpu)
switches >"$home/after"
awk -v b="$before_cpu" -v a="$after_cpu" -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %.3f %% of one core over %d s\n", 100 * (a - b) / t / s, s }'
# Threads that started during the measurement count from 0.
join -a 2 -e 0 -o 2.1,2.2,1.3,2.3 <(sort "$home/before") <(sort "$home/after") >"$home/rates"
awk -v s="$seconds" '{ total += $4 - $3 } END { printf "wake-ups: %.2f a second in all\n", total / s }' "$home/rates"
echo "by thread (those above 0.05 a second):"
awk -v s="$seconds" '{ rate = ($4 - $3) / s; if (rate > 0.05) printf "  %-8s %-20s %.2f\n", $1, $2, rate }' "$home/rates" |
  sort -k3 -nr
