#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures of docs/robustness.md that can be measured again here: how soon a signal ends the game in
# windows (at the title, in a scene, with a message box open), how soon a display that does not answer is
# refused, and the time and memory of the largest scripts the size limit allows.
# Usage: bench/faults.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
game=$build/drommelby
scripts=$(cd "$(dirname "$0")/../tests/scripts" && pwd)
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

echo "== A display that does not answer"
n=$((600 + $$ % 300))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
for vars in "DISPLAY=:$n" "DISPLAY=bogus.invalid:0" "WAYLAND_DISPLAY=wayland-stale" \
  "DISPLAY=:$n WAYLAND_DISPLAY=wayland-stale" ""; do
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" $vars "$game" 2>"$work/err"
  status=$?
  echo "${vars:-(nothing)}: status $status in $(ms "$start") ms, $(wc -l <"$work/err") line(s)"
done

echo "== Signals in windows"
exec {fd}>"$work/displayfd"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/displayfd" ] && [ -z "$(tail -c1 "$work/displayfd")" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/displayfd") XDG_RUNTIME_DIR=$work/run HOME=$work/home
waitFor() { for _ in $(seq 200); do grep -q "$1" "$work/trace" && return; sleep 0.05; done; }
for sig in TERM INT HUP; do
  for state in title scene box; do
    # A game started in the background would ignore SIGINT: the default handling of every signal.
    env --default-signal "$game" --trace 2>"$work/trace" &
    pid=$!
    waitFor ' show title$'
    sleep 0.3
    wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name '^Drommelby II$' | head -n1)
    case $state in
      scene) xdotool mousemove --window "$wid" 324 72 click 1 && waitFor ' show Form1$' ;;  # Start
      box) xdotool mousemove --window "$wid" 324 120 click 1 && waitFor '^[0-9]* msgbox' ;;  # Story
    esac
    sleep 0.3
    start=$(date +%s%N)
    kill -"$sig" "$pid"
    wait "$pid" 2>/dev/null
    status=$?
    echo "SIG$sig $state: status $status, gone after $(ms "$start") ms, left in the home: $(ls -A "$work/home" | wc -l)"
  done
done

echo "== The largest scripts (1 MiB)"
fill() {  # HEAD UNIT: HEAD, then UNIT as often as fits in 1 MiB
  /usr/bin/python3 -c '
import sys
head, unit = sys.argv[1].encode(), sys.argv[2].encode().decode("unicode_escape").encode()
sys.stdout.buffer.write(head + unit * ((1048576 - len(head)) // len(unit)))' "$1" "$2"
}
start="click title.Command1"$'\n'
fuse=$(sed '/^wait 9000$/,$d' "$scripts/death.script")$'\n'
fill "" 'print state\n' >"$work/print-state.script"
fill "" 'click title.Command2\n' >"$work/story.script"
fill "" "$(cat "$scripts/win.script")"$'\n' >"$work/win-again.script"
fill "$start" 'click info.Command1\n' >"$work/look.script"
fill "$fuse" 'wait 10000000\n' >"$work/waits.script"
fill "$start" 'click info.Command6\nclick Form1.Picture1\nclick Form1 10 10\nprint line\n' >"$work/mixed.script"
for _ in $(seq 9300); do echo 'wait 1000000000000'; done >"$work/longest-waits.script"
for s in "$work"/*.script; do
  /usr/bin/time -f "%e %M" -o "$work/time" "$game" --script "$s" >"$work/out" 2>/dev/null
  status=$?
  read -r seconds kb < <(tail -n1 "$work/time")
  echo "$(basename "$s" .script): $(wc -l <"$s") lines, status $status, $(wc -l <"$work/out") transcript lines," \
    "$seconds s, $((kb / 1024)) MB max RSS"
done
