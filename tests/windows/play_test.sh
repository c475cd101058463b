#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine, in its own X server with openbox, played with real input (xdotool):
# the steps come from a script played headless beside it (pointer_steps), each waited for in the
# --trace; at the end the trace, without its times, must be the headless transcript of the same
# steps, and the program must have been idle (near zero CPU) between steps.
#   play_test.sh EXE POINTER_STEPS SCRIPT TEMPLATE [SCREENSHOT_DIR]
set -uo pipefail
exe=$1 steps=$2 script=$3 template=$4 shots=${5:-}
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine_display
"$steps" "$script" "$WORK/expected" >"$WORK/steps" || { echo "FAIL: the steps cannot be made"; exit 1; }
wine "$exe" --trace 2>"$WORK/trace" >/dev/null &
game=$!
_pids+=("$game")
trace_lines() { grep -c '^[0-9]* ' "$WORK/trace" || true; }
wait_lines() {  # until the trace has $1 lines, for at most 20 s
  local i
  for i in $(seq 400); do
    [ "$(trace_lines)" -ge "$1" ] && return 0
    sleep 0.05
  done
  shot failure
  echo "FAIL: waited for $1 trace lines, have $(trace_lines):"; tail -n 5 "$WORK/trace"
  exit 1
}
game_pid() {  # this test's game: other tests may be playing theirs beside it, each in its own prefix
  local p
  for p in $(pgrep -f 'drommelby.exe --trace'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return 0; }
  done
  return 1
}
idle_check() {  # CPU of the game over two seconds once it has settled, in hundredths of a second: at most 3 %
  local a b
  sleep 0.5
  a=$(awk '{print $14 + $15}' "/proc/$game_proc/stat"); sleep 2; b=$(awk '{print $14 + $15}' "/proc/$game_proc/stat")
  echo "idle: $((b - a)) hundredths of a second of CPU in 2 s ($1)"
  [ $((b - a)) -le 6 ] || { echo "FAIL: not idle after $1"; exit 1; }
}
geometry() {  # x y width height of an X window, as the X server has it
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null || true; }
wait_lines 2
game_proc=$(game_pid) || { echo "FAIL: the game's process is not found"; exit 1; }
sleep 0.5
shot title
n=0
count_before=2
last=
while read -r op a b c; do
  n=$((n + 1))
  case $op in
    click)
      # A click that writes nothing brings a window forward by its title bar: as a player would, not
      # at the very moment another window went away.
      [ "$c" -eq "$count_before" ] && sleep 0.6
      xdotool mousemove "$a" "$b" click 1
      wait_lines "$c"
      # A step that writes nothing (a window brought forward) leaves nothing to wait for: the window
      # manager and the program are given a moment to raise it before the next step.
      [ "$c" -eq "$count_before" ] && sleep 0.5
      count_before=$c ;;
    ok)  # the message box of the last msgbox line: Enter after keys, else its OK button (the middle of its bottom)
      title=$(grep ' msgbox ' "$WORK/trace" | tail -n 1 | sed -E 's/^[0-9]+ msgbox [0-9]+ "(([^"\\]|\\.)*)".*/\1/')
      box=$(timeout 10 xdotool search --sync --onlyvisible --name "^${title}\$" | tail -n 1)
      sleep 0.3
      shot msgbox
      if [ "$last" = keys ]; then
        xdotool key Return
      else
        read -r X Y WIDTH HEIGHT < <(geometry "$box")
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 22)) click 1
      fi
      wait_lines "$a"
      count_before=$a ;;
    keys)
      keys=$(sed -n "${n}p" "$WORK/steps" | sed -E 's/^keys (.*) [0-9]+$/\1/')
      count=$(sed -n "${n}p" "$WORK/steps" | awk '{print $NF}')
      for k in $keys; do xdotool key --clearmodifiers "$k"; sleep 0.15; done
      wait_lines "$count"
      [ "$count" -eq "$count_before" ] && sleep 0.5
      count_before=$count ;;
    wait)
      sleep "$((a / 1000)).$((a % 1000))"
      wait_lines "$b"
      count_before=$b ;;
  esac
  last=$op
  [ "$n" -eq 3 ] && { sleep 0.3; shot scene; }
  case $n in 3 | 20) idle_check "step $n" ;; esac
done <"$WORK/steps"
for i in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
kill -0 "$game" 2>/dev/null && { echo "FAIL: the program did not end"; exit 1; }
sed -E 's/^[0-9]+ //' "$WORK/trace" >"$WORK/got"
if ! diff -u "$WORK/expected" "$WORK/got" >"$WORK/diff"; then
  echo "FAIL: the trace differs from the headless transcript:"; head -n 40 "$WORK/diff"; exit 1
fi
echo "ok: $(wc -l <"$WORK/got") trace lines as the headless transcript, $n steps"
