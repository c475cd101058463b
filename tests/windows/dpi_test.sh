#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A change of DPI while the game runs, under Wine: WM_DPICHANGED is sent to the title window by a helper
# (Wine changes no DPI by itself, and the binding follows the message whoever sends it).  The scale is
# worked out again as at the start: every window of the game, its client area and its place, USED times
# its place at scale 1 (the layout kept, from the screen's corner), the X server showing them there; where
# the windows do not fit at what the DPI asks for, the largest scale that fits, said once.  The game plays
# on at the new scale (Start pressed where it is now), the same DPI told to another window moves nothing,
# and 96 dpi brings every window back; the game plays on there too, and the DPI once more rescales every
# window it has now, also one minimized meanwhile.
#   dpi_test.sh EXE PROBE POINTER_STEPS TEMPLATE SCREEN DPI USED [SCREENSHOT_DIR]
set -uo pipefail
exe=$1 probe=$2 steps=$3 template=$4 screen=$5 dpi=$6 used=$7 shots=${8:-}
export WINE_SCREEN=$screen
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine_display
printf 'click title.Command1\nclick info.Command7\n' >"$WORK/script"
"$steps" "$WORK/script" "$WORK/expected" >"$WORK/steps" || { echo "FAIL: the steps cannot be made"; exit 1; }
read -r _ start_x start_y start_lines < <(sed -n 1p "$WORK/steps")
read -r _ next_x next_y next_lines < <(sed -n 2p "$WORK/steps")
asked=$((dpi / 96 > 1 ? dpi / 96 : 1))
case_name="$screen at $dpi dpi"
fail() { shot failure; echo "FAIL $case_name: $*"; exit 1; }
shot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png" 2>/dev/null || true; }
trace_lines() { grep -c '^[0-9]* ' "$WORK/err" || true; }
said() { grep -c '^drommelby: ' "$WORK/err" || true; }
wait_lines() {  # until the trace has $1 lines, for at most 20 s
  local i
  for i in $(seq 400); do [ "$(trace_lines)" -ge "$1" ] && return 0; sleep 0.05; done
  fail "waited for $1 trace lines, have $(trace_lines): $(tail -n 3 "$WORK/err")"
}
list() { wine "$probe" list | tr -d '\r' | sort; }
send() { wine "$probe" send "$1" "$2" || fail "the message for $2 dpi was not taken"; }
# Every window of list $2 at $3 times its place and size in list $1 (the windows of both).
check_scaled() {
  local bad
  bad=$(join "$1" "$2" | awk -v s="$3" '$3 * s != $9 || $4 * s != $10 || $5 * s != $11 || $6 * s != $12')
  [ -z "$(join "$1" "$2")" ] && fail "no window in both listings"
  [ -z "$bad" ] || fail "$4: not $3 times the places before (handle visible x y w h xid, before then after):
$bad"
}
# The X server shows every visible window of list $1 at its client area (a menu bar above it, inside).
check_shown() {
  local i bad
  for i in $(seq 40); do
    bad=
    while read -r h v x y w hgt xid; do
      [ "$v" = 1 ] || continue
      read -r X Y W H < <(xwininfo -id "$xid" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
      [ "$X" = "$x" ] && [ "$W" = "$w" ] && [ "$((Y + H))" = "$((y + hgt))" ] || bad="$bad
  $h: client $x $y $w $hgt, X window $X $Y $W $H"
    done <"$1"
    [ -z "$bad" ] && return 0
    sleep 0.05
  done
  fail "$2: the X server has them elsewhere:$bad"
}

wine "$exe" --trace 2>"$WORK/err" >/dev/null &
_pids+=($!)
wait_lines 2
sleep 0.5
list >"$WORK/scale1"
shot before
title=$(awk '$2 == 1 {print $1}' "$WORK/scale1")
[ "$(echo "$title" | wc -w)" -eq 1 ] || fail "not one window shown at the start: $(cat "$WORK/scale1")"

# The DPI changes: every window at the scale worked out again.
send "$title" "$dpi"
list >"$WORK/changed"
check_scaled "$WORK/scale1" "$WORK/changed" "$used" "at $dpi dpi"
check_shown "$WORK/changed" "at $dpi dpi"
sleep 0.5
list >"$WORK/settled"
cmp -s "$WORK/changed" "$WORK/settled" || fail "the windows moved on after the change: $(diff "$WORK/changed" "$WORK/settled")"
shot changed
if [ "$used" -lt "$asked" ]; then
  [ "$(said)" -eq 1 ] && grep -qx "drommelby: at scale $asked the windows do not fit on this screen; using scale $used" "$WORK/err" ||
    fail "the fallback is not said once: $(grep '^drommelby: ' "$WORK/err")"
else
  [ "$(said)" -eq 0 ] || fail "said $(grep '^drommelby: ' "$WORK/err")"
fi
said_before=$(said)

# Start where it is now: the windows of the first scene come at that scale.
xdotool mousemove "$((start_x * used))" "$((start_y * used))" click 1
wait_lines "$start_lines"
sleep 0.5
list >"$WORK/scene"
shot scene
scene=$(awk -v t="$title" '$2 == 1 && $1 != t {print $1}' "$WORK/scene" | head -n 1)
[ -n "$scene" ] || fail "no window of the scene is shown: $(cat "$WORK/scene")"
# Each window of a screen is told of its change: the second one told moves nothing and says nothing.
send "$scene" "$dpi"
list >"$WORK/again"
cmp -s "$WORK/scene" "$WORK/again" || fail "the same DPI again moved windows: $(diff "$WORK/scene" "$WORK/again")"
[ "$(said)" -eq "$said_before" ] || fail "the same DPI again said $(grep '^drommelby: ' "$WORK/err" | tail -n 1)"

# Back to 96 dpi: every window at its place at scale 1, and the game plays on there.
send "$scene" 96
list >"$WORK/back"
check_scaled "$WORK/back" "$WORK/scene" "$used" "back at 96 dpi"
check_shown "$WORK/back" "back at 96 dpi"
shot back
xdotool mousemove "$next_x" "$next_y" click 1
wait_lines "$next_lines"
# And the DPI again, now that several windows are loaded, one of them minimized: each at its new size
# and place, the minimized one once it is back.
sleep 0.5
list >"$WORK/played"
read -r _ _ _ _ _ _ other < <(awk -v t="$scene" '$2 == 1 && $1 != t' "$WORK/played")
[ -n "${other:-}" ] || fail "one window shown after the scene's first step: $(cat "$WORK/played")"
xdotool windowminimize "$other"
minimized() { list | awk -v x="$other" '$7 == x && $3 == -32000 {found = 1} END {exit !found}'; }
for i in $(seq 100); do minimized && break; sleep 0.05; done
minimized || fail "the window $other is not minimized"
send "$scene" "$dpi"
xdotool windowactivate "$other" 2>/dev/null
for i in $(seq 100); do minimized || break; sleep 0.05; done
sleep 0.5
list >"$WORK/up"
check_scaled "$WORK/played" "$WORK/up" "$used" "at $dpi dpi again"
check_shown "$WORK/up" "at $dpi dpi again"
shot up
sed -E 's/^[0-9]+ //' "$WORK/err" | grep -v '^drommelby: ' >"$WORK/got"
diff -u "$WORK/expected" "$WORK/got" >"$WORK/diff" || fail "the trace differs from the headless transcript:
$(head -n 20 "$WORK/diff")"
echo "ok   $case_name: scale $used for $(wc -l <"$WORK/changed") window(s), then $(wc -l <"$WORK/back") back at 96 dpi and again at $dpi dpi; $(wc -l <"$WORK/got") trace lines"
