#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --scale N on screens of several sizes: where the windows do not fit at N, the largest scale that
# fits is used and said once on standard error; the title window is where that scale puts it.
set -euo pipefail
bin=$(realpath "$1")
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
. "$(dirname "$0")/../xserver.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
export BIN=$bin WORK=$work XDG_RUNTIME_DIR=$work
fail=0
# screen, option, the scale used, the message expected (empty: none)
while read -r screen option used message; do
  message=${message//_/ }
  start_xvfb -screen 0 "${screen}x24" -nolisten tcp
  trap 'stop_xvfb; rm -rf "$work"' EXIT
  bash -c '
    "$BIN" $1 --trace 2>"$WORK/err" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name "^Drommelby II\$" | head -n1)
    xwininfo -id "$wid" | awk "/Absolute upper-left X/ {x=\$4} /Absolute upper-left Y/ {y=\$4} /Width:/ {w=\$2} /Height:/ {h=\$2} END {print x\",\"y\" \"w\"x\"h}" >"$WORK/geometry"
  ' _ "$option"
  stop_xvfb
  want="$((116 * used)),$((138 * used)) $((429 * used))x$((213 * used))"
  got=$(cat "$work/geometry")
  said=$(grep -c "^drommelby: " "$work/err" || true)
  if [ "$got" != "$want" ]; then echo "FAIL: $screen $option: title window at $got, expected $want"; fail=1; fi
  if [ -n "$message" ]; then
    if [ "$said" -ne 1 ] || ! grep -qF "drommelby: $message" "$work/err"; then
      echo "FAIL: $screen $option: expected once \"$message\", got:"; grep "^drommelby: " "$work/err" || true; fail=1
    fi
  elif [ "$said" -ne 0 ]; then
    echo "FAIL: $screen $option: nothing expected on standard error, got:"; grep "^drommelby: " "$work/err"; fail=1
  fi
  echo "$screen $option: title window at $got${message:+, said \"$message\"}"
done <<'CASES'
1024x768 --scale=2 1 at_scale_2_the_windows_do_not_fit_on_this_screen;_using_scale_1
1280x1024 --scale=2 2
1280x1024 --scale=3 2 at_scale_3_the_windows_do_not_fit_on_this_screen;_using_scale_2
1024x768 --scale=1 1
CASES
exit $fail
