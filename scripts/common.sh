# Shared by the scripts: install what is missing, configure and build, and the private servers
# every test program runs beside.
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

# configure_and_build [cmake option...]: configures BUILD_DIR (Release; the options given come
# after, so they can change that) and builds everything in it.
configure_and_build() {
  export CCACHE_BASEDIR="$PROJECT_ROOT"
  local generator=()
  if command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD_DIR/Makefile" ]; then generator=(-G Ninja); fi
  cmake -S "$PROJECT_ROOT" -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$BUILD_DIR" --parallel "$JOBS"
}

stop_test_servers() {
  for pid in ${XVFB_PID:-} ${DBUS_PID:-} ${PULSE_PID:-}; do kill "$pid" 2>/dev/null || true; done
  for dir in ${PULSE_DIR:-} ${XVFB_DIR:-} ${SKIP_DIR:-}; do rm -rf "$dir"; done
}

# start_test_servers: what the test programs run beside, each private to this run, stopped
# and removed when the calling script ends (also when it is interrupted).
start_test_servers() {
  trap stop_test_servers EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  # Tests that need a real X server (input simulation, window monitors) get a private Xvfb.
  # It picks a free display number itself and writes it once it accepts connections, so two
  # runs on one machine never share one. -noreset: the server must not reset while one test
  # has just closed the only connection and the next is opening its own (a connection during
  # the reset is refused).
  if [ -z "${DISPLAY:-}" ] || [ -n "${TREVIX_FORCE_XVFB:-}" ]; then
    XVFB_DIR=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$XVFB_DIR/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$XVFB_DIR/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(tr -d '[:space:]' <"$XVFB_DIR/display")" TREVIX_TEST_PRIVATE_DISPLAY=1
  fi

  # A private session bus for tests of the D-Bus services.
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null 2>&1; then
    eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
      read -r addr; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$addr' TREVIX_TEST_PRIVATE_DBUS=1; DBUS_PID=$pid"; })"
  fi

  # A private sound server with a silent loudspeaker and microphone, so the volume and capture
  # tests never touch the user's own sound settings.
  if command -v pulseaudio >/dev/null 2>&1; then
    PULSE_DIR=$(mktemp -d)
    HOME="$PULSE_DIR" XDG_RUNTIME_DIR="$PULSE_DIR" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
      --use-pid-file=no --disable-shm=yes --log-target=stderr \
      -L "module-null-sink sink_name=trevix_speakers" \
      -L "module-null-source source_name=trevix_microphone" \
      -L "module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1" >"$PULSE_DIR/log" 2>&1 &
    PULSE_PID=$!
    for _ in $(seq 50); do [ -S "$PULSE_DIR/native" ] && break; sleep 0.1; done
    export PULSE_SERVER="unix:$PULSE_DIR/native" TREVIX_TEST_PRIVATE_PULSE=1
  fi

  # A program that ran passes or fails on its cases; each program appends the cases it skipped
  # (name and reason) to a file of this folder, and list_skipped_cases lists them.
  SKIP_DIR=$(mktemp -d)
  export TREVIX_TEST_SKIP_LIST="$SKIP_DIR"
}

list_skipped_cases() {
  local skipped
  skipped=$(cat "$SKIP_DIR"/*.txt 2>/dev/null | sort || true)
  if [ -n "$skipped" ]; then
    echo
    echo "Skipped test cases ($(printf '%s\n' "$skipped" | wc -l)), each with its reason:"
    printf '%s\n' "$skipped" | sed 's/^/  /'
  fi
}
