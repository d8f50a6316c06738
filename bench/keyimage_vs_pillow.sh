#!/usr/bin/env bash
# Key images against a peer: composing and encoding one key image with a title that changes on
# every call, on a flat picture and on noise, for the Tazmer (80 x 80, PNG) and the JPEG model
# (Trevix[VelkorSV3], 96 x 96), in Trevix (bench_keyimage_composition, its _NewTitle cases:
# the key's own road from the state picture to the device payload, JPEG fitted within the
# still limit) and in Python with Pillow doing the same work (bench/peer/pillow_keyimage.py:
# the title drawn on the picture, the picture scaled to the key, encoded in the model's
# format, JPEG at the quality Trevix's payload was fitted at, 90 for a build whose benchmark
# names no quality). Prints the CPU time per image of
# both and how many times faster Trevix is. Needs Pillow (Debian's python3-pil).
# Goal: 10x on flat pictures, 5x on noise, on both models.
#   bench/keyimage_vs_pillow.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
repetitions=${2:-5}
program=$build/bench/bench_keyimage_composition
[ -x "$program" ] || { echo "missing $program: build first" >&2; exit 2; }
python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import PIL' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "Pillow is not installed (Debian: python3-pil)" >&2; exit 2; }
work=$(mktemp -d /tmp/trevix-keyimage-peer.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$program" --benchmark_filter='BM_ComposeAndEncodeKey_NewTitle/(0|2)/' --benchmark_format=json \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true >"$work/trevix.json" 2>/dev/null
# The JPEG qualities Trevix fitted its payloads at, for the peer's one encode.
qualities=$("$python" - "$work/trevix.json" <<'PY'
import json, sys
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median" and run.get("quality", -1) >= 0:
        picture, model = run["label"].split(" ", 1)
        print("--quality=%s/%s=%d" % (picture, model, run["quality"]))
PY
)
# shellcheck disable=SC2086
"$python" "$here/bench/peer/pillow_keyimage.py" --seconds 1 $qualities >"$work/peer.jsonl"

"$python" - "$work/trevix.json" "$work/peer.jsonl" <<'PY'
import json, sys
trevix = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        trevix[run["label"]] = run
goals = {"flat": 10, "noise": 5}
print("%-26s %12s %12s %9s %6s %16s" % ("picture, model", "Trevix us", "Pillow us", "ratio", "goal", "bytes T / P"))
for line in open(sys.argv[2]):
    peer = json.loads(line)
    label = peer["picture"] + " " + peer["model"]
    ours = trevix[label]
    ratio = peer["cpu_us"] / ours["cpu_time"]
    goal = goals[peer["picture"]]
    print("%-26s %12.0f %12.0f %8.1fx %5dx %16s%s" % (label, ours["cpu_time"], peer["cpu_us"], ratio, goal,
          "%d / %d" % (ours["payload_bytes"], peer["payload_bytes"]), "" if ratio >= goal else "  (short of the goal)"))
PY
