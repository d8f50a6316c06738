# Shared by run.sh and test.sh: install what is missing, configure and build.
# shellcheck shell=bash
set -euo pipefail

PROJECT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TREVIX_BUILD_DIR:-$PROJECT_ROOT/build}"
JOBS="${TREVIX_JOBS:-$(nproc)}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "Installing packages needs root rights: run as root or install sudo." >&2; return 1
  fi
}

install_missing_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$PROJECT_ROOT/scripts/packages.txt" | sed '/^\s*$/d')
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  # Script plug-ins and their tests need Node.js; keep one that is already installed.
  if ! command -v node >/dev/null 2>&1; then missing+=(nodejs); fi
  # The MCP tests install the reference MCP client from the npm registry with npm.
  if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  export CCACHE_BASEDIR="$PROJECT_ROOT"
  local generator=()
  if command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD_DIR/Makefile" ]; then generator=(-G Ninja); fi
  cmake -S "$PROJECT_ROOT" -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$BUILD_DIR" --parallel "$JOBS"
}
