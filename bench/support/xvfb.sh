# Sourced by the whole-program benchmark scripts: starts a private Xvfb on a display it picks
# itself (-displayfd, so two runs never race for one number), exports DISPLAY, and leaves its
# process id in $xvfb for the caller's clean-up.
# shellcheck shell=bash
start_private_xvfb() {
  local displayfile
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
  rm -f "$displayfile"
}
