#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A work area that does not start at the screen's corner, under Wine: a panel of the test's own
# (_NET_WM_STRUT_PARTIAL, which openbox turns into _NET_WORKAREA and Wine into the monitor's work area)
# along the top or the left.  The game is played to its first scene without the panel and then with it:
# with it, every window is where it was moved by one shared offset, each window's frame (its title bar)
# inside the work area, and the game plays on there (Start pressed where it is now).
#   workarea_test.sh EXE PROBE POINTER_STEPS TEMPLATE SIDE SIZE [SCREENSHOT_DIR]
set -uo pipefail
exe=$1 probe=$2 steps=$3 template=$4 side=$5 size=$6 shots=${7:-}
panel=$(dirname "$0")/../wm/panel.py
export WINE_SCREEN=1024x768
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine_display
printf 'click title.Command1\n' >"$WORK/script"
"$steps" "$WORK/script" "$WORK/expected" >"$WORK/steps" || { echo "FAIL: the steps cannot be made"; exit 1; }
read -r _ start_x start_y start_lines < <(sed -n 1p "$WORK/steps")
case_name="a panel of $size px at the $side"
fail() { echo "FAIL $case_name: $*"; exit 1; }
trace_lines() { grep -c '^[0-9]* ' "$WORK/err" || true; }
wait_lines() {  # until the trace has $1 lines, for at most 20 s
  local i
  for i in $(seq 400); do [ "$(trace_lines)" -ge "$1" ] && return 0; sleep 0.05; done
  fail "waited for $1 trace lines, have $(trace_lines): $(tail -n 3 "$WORK/err")"
}
# The visible windows: HANDLE X Y W H XID (their client areas on the screen).
list() { wine "$probe" list | tr -d '\r' | awk '$2 == 1 {print $1, $3, $4, $5, $6, $7}' | sort; }
# The game from the start to its first scene, Start pressed as far from its place as the title window is
# from $1,$2 (its place without the panel; none: where it is); the windows then into $3.
play() {
  wine "$exe" --trace 2>"$WORK/err" >/dev/null &
  game=$!
  _pids+=($game)
  wait_lines 2
  sleep 0.5
  read -r _ tx ty _ < <(list)
  echo "$tx $ty" >"$3.title"
  xdotool mousemove "$((start_x + tx - ${1:-$tx}))" "$((start_y + ty - ${2:-$ty}))" click 1
  wait_lines "$start_lines"
  sleep 0.5
  list >"$3"
  sed -E 's/^[0-9]+ //' "$WORK/err" >"$3.trace"
}

play "" "" "$WORK/places"
read -r x0 y0 <"$WORK/places.title"
[ "$(wc -l <"$WORK/places")" -ge 2 ] || fail "one window shown in the first scene: $(cat "$WORK/places")"
wineserver -k >/dev/null 2>&1
wait "$game" 2>/dev/null

python3 "$panel" "$side" "$size" >"$WORK/panel" &
_pids+=($!)
for i in $(seq 100); do grep -q ready "$WORK/panel" && break; sleep 0.05; done
# openbox places a dock without a position of its own like any window: to its edge, where its room is.
xdotool search --name '^panel$' windowmove 0 0 >/dev/null 2>&1
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | grep -oE '[0-9]+' | head -n 4 | tr '\n' ' ')
for i in $(seq 100); do
  [ "$side" = top ] && [ "$ay" -ge "$size" ] && break
  [ "$side" = left ] && [ "$ax" -ge "$size" ] && break
  sleep 0.05
  read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | grep -oE '[0-9]+' | head -n 4 | tr '\n' ' ')
done
[ "$((ax + ay))" -gt 0 ] || fail "the window manager keeps no room for the panel: work area $ax $ay $aw $ah"
play "$x0" "$y0" "$WORK/moved"
[ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/workarea_$side.png" 2>/dev/null

diff -u "$WORK/places.trace" "$WORK/moved.trace" >"$WORK/diff" || fail "the game played otherwise with the panel:
$(head -n 20 "$WORK/diff")"
[ "$(cut -d' ' -f1 "$WORK/places")" = "$(cut -d' ' -f1 "$WORK/moved")" ] ||
  fail "other windows with the panel: $(cat "$WORK/places") / $(cat "$WORK/moved")"
# One offset for every window, its size kept.
offsets=$(join "$WORK/places" "$WORK/moved" | awk '$4 != $9 || $5 != $10 {print "resized"; next} {print $7 - $2, $8 - $3}' | sort -u)
[ "$(echo "$offsets" | wc -l)" -eq 1 ] && [ "$offsets" != resized ] ||
  fail "the windows did not move together: $(join "$WORK/places" "$WORK/moved")"
read -r dx dy <<<"$offsets"
[ "$side" = top ] && { [ "$dx" -eq 0 ] && [ "$dy" -gt 0 ] || fail "moved by $dx,$dy, not down"; }
[ "$side" = left ] && { [ "$dy" -eq 0 ] && [ "$dx" -gt 0 ] || fail "moved by $dx,$dy, not right"; }
# Each window's frame, as the X server has it (the window manager's, title bar included), in the work area.
bad=
while read -r h _ _ _ _ xid; do
  frame=$(xwininfo -children -id "$xid" | awk '/Parent window id/ {print $4}')
  read -r fx fy fw fh < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  [ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] && [ "$((fx + fw))" -le "$((ax + aw))" ] && [ "$((fy + fh))" -le "$((ay + ah))" ] ||
    bad="$bad
  $h: frame $fx $fy $fw $fh"
done <"$WORK/moved"
[ -z "$bad" ] || fail "frames outside the work area $ax $ay $aw $ah:$bad"
echo "ok   $case_name: $(wc -l <"$WORK/moved") windows moved together by $dx,$dy into the work area $ax $ay $aw $ah"
