# Shared by the real-program plug-in traffic benchmarks: a private home with the traffic
# scene and plug-ins, Trevix started in it with the simulated Tazmer, and the answers of its
# key-press socket. Source it after setting `here` and `build`.

# start_traffic_trevix PLUGINS HZ: sets home, report, app.
start_traffic_trevix() {
  home=$(mktemp -d /tmp/trevix-traffic.XXXXXX)
  chmod 700 "$home"
  report=$home/report
  mkdir -p "$report"
  local env=(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home
             QTWEBENGINE_DISABLE_SANDBOX=1 NODE_PATH=/usr/share/nodejs)
  env "${env[@]}" "$build/bench/plugintraffic/bench_traffic_writer" "$1" "$2" "$report" \
    "$here/bench/plugintraffic/plugin.js"
  env "${env[@]}" "$build/trevix/Trevix" --simulate-device Tazmer >"$home/trevix.log" 2>&1 &
  app=$!
}

stop_traffic_trevix() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${app:-}" ] && wait "$app" 2>/dev/null || true
  app=
  [ -n "${home:-}" ] && rm -rf "$home"
  home=
}

# The key-press socket's answer to one request.
ask_trevix() {
  XDG_RUNTIME_DIR=$home "$build/trevix/trevix-simulate-key" "$@" 2>&1
}

# wait_for_appeared COUNT TIMEOUT_S: every plug-in's key has appeared.
wait_for_appeared() {
  local deadline=$((SECONDS + $2))
  while [ "$(find "$report" -name '*.appeared' | wc -l)" -lt "$1" ]; do
    kill -0 "$app" 2>/dev/null || { echo "Trevix ended early; see its log:" >&2; tail -20 "$home/trevix.log" >&2; return 1; }
    [ $SECONDS -lt $deadline ] || { echo "only $(find "$report" -name '*.appeared' | wc -l) of $1 keys appeared" >&2; return 1; }
    sleep 0.2
  done
}

# The process's CPU time in clock ticks.
trevix_cpu_ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
# The GUI thread's CPU time in clock ticks (its thread id is the process id).
trevix_gui_ticks() { awk '{print $14 + $15}' "/proc/$app/task/$app/stat"; }

# Checks what the benchmarks need, starts their private Xvfb and stops everything on exit.
prepare_traffic_bench() {
  local program
  for program in trevix/Trevix trevix/trevix-simulate-key bench/plugintraffic/bench_traffic_writer; do
    [ -x "$build/$program" ] || { echo "missing $build/$program: build first" >&2; exit 2; }
  done
  command -v node >/dev/null || { echo "Node.js is not installed" >&2; exit 2; }
  source "$here/bench/support/xvfb.sh"
  trap 'stop_traffic_trevix; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
  start_private_xvfb
}
