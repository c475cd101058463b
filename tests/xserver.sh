# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that need an X server: start_xvfb ARGS... starts one of the test's own on a
# display that the server picks itself (-displayfd), so that tests side by side never meet on one,
# waits until it takes connections and exports DISPLAY; stop_xvfb stops it, and so does the shell's
# exit (a trap of the caller's on EXIT should call stop_xvfb too).
start_xvfb() {
  coproc XVFB { exec Xvfb -displayfd 1 "$@" 2>/dev/null; }
  xvfb_pid=$XVFB_PID
  trap stop_xvfb EXIT
  local display
  if ! read -r -t 60 -u "${XVFB[0]}" display; then
    echo "FAIL: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=:$display
  unset XAUTHORITY
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}
