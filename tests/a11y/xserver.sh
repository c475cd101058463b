# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the accessibility tests: start_xvfb ARGS... starts an X server of this test's own on a
# display that the server picks itself (-displayfd), so that tests side by side never meet on one,
# waits until it takes connections, exports DISPLAY and stops the server when the shell exits.
start_xvfb() {
  coproc XVFB { exec Xvfb -displayfd 1 "$@" 2>/dev/null; }
  xvfb_pid=$XVFB_PID
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  local display
  if ! read -r -t 60 -u "${XVFB[0]}" display; then
    echo "FAIL: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=:$display
  unset XAUTHORITY
}
