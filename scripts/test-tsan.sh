#!/usr/bin/env bash
# Builds the key tests with ThreadSanitizer into build-tsan and runs them: the locks of a
# key (temporary display data, action snapshots) are checked under real threads.
# Usage: bash scripts/test-tsan.sh [test program ...]   (default: test_trevix_keys)
# TREVIX_TSAN_FILTER=<gtest filter> runs only those tests.
source "$(dirname "$0")/common.sh"
install_missing_packages

TSAN_BUILD_DIR="${TREVIX_TSAN_BUILD_DIR:-$PROJECT_ROOT/build-tsan}"
programs=("$@")
[ "${#programs[@]}" -gt 0 ] || programs=(test_trevix_keys)

export CCACHE_BASEDIR="$PROJECT_ROOT"
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$TSAN_BUILD_DIR/Makefile" ]; then generator=(-G Ninja); fi
cmake -S "$PROJECT_ROOT" -B "$TSAN_BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$TSAN_BUILD_DIR" --parallel "$JOBS" --target "${programs[@]}"

# Qt itself is not instrumented: what happens inside its libraries is left out.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PROJECT_ROOT/scripts/tsan.supp"
export QT_QPA_PLATFORM=offscreen
for program in "${programs[@]}"; do
  "$TSAN_BUILD_DIR/tests/$program" ${TREVIX_TSAN_FILTER:+--gtest_filter="$TREVIX_TSAN_FILTER"}
done
