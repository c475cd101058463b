#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real X server: the title window opens at its place and size, and a
# real pointer click on Start shows in the trace.
set -euo pipefail
bin=$(realpath "$1")
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
. "$(dirname "$0")/../xserver.sh"
start_xvfb -screen 0 1024x768x24 -nolisten tcp
trap 'stop_xvfb; rm -rf "$work"' EXIT
export BIN=$bin WORK=$work
bash -c '
  set -euo pipefail
  "$BIN" --trace 2>"$WORK/trace" &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Drommelby II\$" | head -n1)
  info=$(xwininfo -id "$wid")
  x=$(awk "/Absolute upper-left X/ {print \$4}" <<<"$info")
  y=$(awk "/Absolute upper-left Y/ {print \$4}" <<<"$info")
  w=$(awk "/Width:/ {print \$2}" <<<"$info")
  h=$(awk "/Height:/ {print \$2}" <<<"$info")
  echo "title window at $x,$y size ${w}x$h"
  [ "$x,$y ${w}x$h" = "116,138 429x213" ] || { echo "FAIL: expected 116,138 429x213"; exit 1; }
  # Start is at 232,56 (185 x 33) in the window.
  xdotool mousemove --window "$wid" 324 72 click 1
  for _ in $(seq 100); do grep -q " unload title$" "$WORK/trace" && break; sleep 0.1; done
  cat "$WORK/trace"
  grep -q " unload title$" "$WORK/trace" || { echo "FAIL: no unload title in the trace"; exit 1; }
  grep -Eq "^[0-9]+ show Form1$" "$WORK/trace"
'
