#!/usr/bin/env bash
# Runs one test program for scripts/test-asan.sh: the sanitizer reports of the program and of
# every process it starts go into a folder named after the program.
#   asan-launch.sh <name> <program file> [argument...]
set -eu
name=$1
shift
if [ -n "${TREVIX_SANITIZER_REPORTS:-}" ]; then
  mkdir -p "$TREVIX_SANITIZER_REPORTS/$name"
  # A later option overrides an earlier one of the same name.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$TREVIX_SANITIZER_REPORTS/$name/report"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$TREVIX_SANITIZER_REPORTS/$name/report"
fi
exec "$@"
