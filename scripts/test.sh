#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest.
source "$(dirname "$0")/common.sh"
install_missing_packages
configure_and_build
start_test_servers

status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" "$@" || status=$?
list_skipped_cases
exit "$status"
