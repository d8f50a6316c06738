#!/usr/bin/env bash
# Installs what is missing, builds everything in Release and starts Trevix.
# Without an attached device Trevix runs on a simulated one.
source "$(dirname "$0")/common.sh"
install_missing_packages
configure_and_build
exec "$BUILD_DIR/trevix/Trevix" --simulate-device-if-absent Tazmer "$@"
