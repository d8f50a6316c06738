#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest.
source "$(dirname "$0")/common.sh"
install_missing_packages
configure_and_build

cleanup() {
  for pid in ${XVFB_PID:-} ${DBUS_PID:-}; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Tests that need a real X server (input simulation, window monitors) get a private Xvfb.
if [ -z "${DISPLAY:-}" ] || [ -n "${TREVIX_FORCE_XVFB:-}" ]; then
  display_number=$(( 90 + RANDOM % 400 ))
  Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$display_number"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
fi

# A private session bus for tests of the D-Bus services.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null 2>&1; then
  eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
    read -r addr; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$addr'; DBUS_PID=$pid"; })"
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" "$@"
