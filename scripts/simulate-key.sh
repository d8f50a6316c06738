#!/usr/bin/env bash
# Presses a key (0-based, as the device view numbers them) of the simulated device that the
# running Trevix shows, through Trevix's owner-only key-press socket. The client is the small
# trevix-simulate-key program built beside Trevix; the answer is "ok" or "error: ...".
#   scripts/simulate-key.sh 0
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 <key index>" >&2
  exit 2
fi
BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}"
exec "$BUILD_DIR/trevix/trevix-simulate-key" "$1"
