#!/usr/bin/env bash
# Starts Debian's OBS Studio with no screen of its own, for the tests that run inside OBS:
# a private home (so the user's OBS settings are never touched), obs-websocket on a loopback
# port with a password, and the given module folders (each with bin/64bit/<name>.so) as
# plug-ins. The scene collections and profiles are the caller's (it writes them into the
# home first).
#   scripts/obs-headless.sh HOME PORT PASSWORD [MODULE_FOLDER...]
# Prints the process id of the X server wrapper; ending that process group ends OBS too.
# OBS writes its output to HOME/obs.log and its own logs below HOME/.config/obs-studio/logs.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 HOME PORT PASSWORD [MODULE_FOLDER...]" >&2
  exit 2
fi
home=$1
port=$2
password=$3
shift 3

for program in obs xvfb-run xauth; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "$program is missing: install scripts/packages.txt (obs-studio, xvfb, xauth)" >&2
    exit 1
  fi
done
case $port in
  ''|*[!0-9]*) echo "not a port: $port" >&2; exit 2 ;;
esac

config="$home/.config/obs-studio"
mkdir -p "$config/plugins"

# No first-start wizard, no update or crash prompts; obs-websocket on, with a password.
cat > "$config/global.ini" <<SETTINGS
[General]
FirstRun=false
EnableAutoUpdates=false

[OBSWebSocket]
FirstLoad=false
ServerEnabled=true
ServerPort=$port
AuthRequired=true
ServerPassword=$password
AlertsEnabled=false
SETTINGS
chmod 600 "$config/global.ini"

for module in "$@"; do
  if [ ! -d "$module" ]; then
    echo "no module folder: $module" >&2
    exit 1
  fi
  cp -r "$module" "$config/plugins/"
done

# Software rendering on a private X server; a session of its own so the caller can end the
# whole group; OBS starts minimised, nobody looks at its window. The display number is drawn
# at random and kept only once this X server holds it: two of these started at the same
# moment (two test runs on one machine) would otherwise both pick the first free number, and
# one of them fail.
# TREVIX_OBS_PRELOAD: a library OBS loads first (the sanitizers' run-time, when the module is
# built with them; scripts/test-asan.sh). OBS itself is not built with them: the leaks it keeps
# at its end are its own and go unchecked.
preload=()
if [ -n "${TREVIX_OBS_PRELOAD:-}" ]; then
  preload=(env "LD_PRELOAD=$TREVIX_OBS_PRELOAD" "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0")
fi
for _ in 1 2 3 4 5 6 7 8; do
  display=$(( 100 + RANDOM % 800 ))
  [ -e "/tmp/.X$display-lock" ] && continue
  HOME="$home" LIBGL_ALWAYS_SOFTWARE=1 setsid xvfb-run -n "$display" --server-args="-screen 0 1280x800x24" \
    "${preload[@]}" obs --multi --disable-shutdown-check --minimize-to-tray >"$home/obs.log" 2>&1 </dev/null &
  wrapper=$!
  for _ in $(seq 400); do
    kill -0 "$wrapper" 2>/dev/null || break
    server=$(pgrep -g "$wrapper" -x Xvfb || true)
    if [ -n "$server" ] && [ -S "/tmp/.X11-unix/X$display" ] \
      && [ "$(tr -d '[:space:]' <"/tmp/.X$display-lock" 2>/dev/null)" = "$server" ]; then
      echo "$wrapper"
      exit 0
    fi
    sleep 0.05
  done
  kill -- "-$wrapper" 2>/dev/null || true
  wait "$wrapper" 2>/dev/null || true
done
echo "no X server could be started for OBS" >&2
exit 1
