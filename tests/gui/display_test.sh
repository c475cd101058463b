#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A display that does not answer (a stale DISPLAY or WAYLAND_DISPLAY, a host that does not exist, none at
# all): one line of the program's own, exit status 1, none of the toolkit's messages and no core dump.
# A stale Wayland display next to a live X one does not stop the game: it plays on the X display.
set -uo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/home" "$work/cwd"
chmod 700 "$work/run"
# An X display number that no server holds now (every X server takes its lock file).
n=$((600 + $$ % 300))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
ulimit -c unlimited 2>/dev/null || true
# Runs the game in an environment of its own: nothing but the variables given.
game() {
  (cd "$work/cwd" && env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$@" "$bin" --trace)
}
fails=0
# name | the environment | expected message
while IFS='|' read -r name vars message; do
  eval "set -- ${vars//@N@/$n}"
  start=$(date +%s%N)
  game "$@" >"$work/out" 2>"$work/err"
  status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  err=$(cat "$work/err")
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$err" != "drommelby: ${message//@N@/$n}" ] ||
     [ -n "$(ls -A "$work/cwd")" ]; then
    echo "FAIL $name: status $status, files left: $(ls -A "$work/cwd" | tr '\n' ' ')stderr:"
    cat "$work/err"
    fails=$((fails + 1))
    rm -rf "${work:?}/cwd/"* "$work"/cwd/.[!.]* 2>/dev/null
  else
    echo "ok   $name (${ms} ms): $err"
  fi
done <<'CASES'
a stale DISPLAY|DISPLAY=:@N@|cannot open the display ':@N@'; set DISPLAY, or play headless with --script
a host that does not exist|DISPLAY=bogus.invalid:0|cannot open the display 'bogus.invalid:0'; set DISPLAY, or play headless with --script
a display name with escapes|DISPLAY=$':@N@\e[2J'|cannot open the display ':@N@\x1b[2J'; set DISPLAY, or play headless with --script
the X platform asked for|QT_QPA_PLATFORM=xcb DISPLAY=:@N@|cannot open the display ':@N@'; set DISPLAY, or play headless with --script
the X platform without DISPLAY|QT_QPA_PLATFORM=xcb|no display to open windows on: DISPLAY is not set (run it under xvfb-run, or use --script)
a stale WAYLAND_DISPLAY alone|WAYLAND_DISPLAY=wayland-stale XDG_SESSION_TYPE=wayland|cannot open the Wayland display 'wayland-stale'; set WAYLAND_DISPLAY, or play headless with --script
the Wayland platform asked for|QT_QPA_PLATFORM=wayland|cannot open the Wayland display 'wayland-0'; set WAYLAND_DISPLAY, or play headless with --script
both stale|DISPLAY=:@N@ WAYLAND_DISPLAY=wayland-stale|cannot open the display ':@N@' nor the Wayland display 'wayland-stale'; set DISPLAY or WAYLAND_DISPLAY, or play headless with --script
no display at all||no display to open windows on (run it under xvfb-run, or use --script)
CASES
[ "$fails" -eq 0 ] || exit 1

# A live X display with a stale Wayland one, in a Wayland session: the game opens its title window.
command -v Xvfb >/dev/null || { echo "skipped the live display: Xvfb is not installed"; exit 0; }
exec {fd}>"$work/displayfd"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# The number is whole once its line ends.
for _ in $(seq 200); do [ -s "$work/displayfd" ] && [ -z "$(tail -c1 "$work/displayfd")" ] && break; sleep 0.05; done
live=:$(head -n1 "$work/displayfd")
game DISPLAY="$live" WAYLAND_DISPLAY=wayland-stale XDG_SESSION_TYPE=wayland >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 400); do grep -q ' show title$' "$work/err" && break; sleep 0.05; done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
grep -q ' show title$' "$work/err" || { echo "FAIL: no title window on $live:"; cat "$work/err"; exit 1; }
echo "ok   a stale WAYLAND_DISPLAY next to a live DISPLAY: the title window shows"
