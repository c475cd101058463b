#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What screen readers learn of the Windows program under Wine, read back through oleacc by a small
# program beside it: buttons and labels as the system's, pictures that answer clicks as buttons by
# what they show, the others as graphics, the information line's text; and every window's client
# area at its place with its caption exact; a window the game brings forward is restored if minimized.
#   a11y_test.sh EXE PROBE LAYOUTDUMP TEMPLATE
set -uo pipefail
exe=$1 probe=$2 layoutdump=$3 template=$4
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine_display
"$layoutdump" >"$WORK/layout.json"
wine "$exe" --trace 2>"$WORK/trace" >/dev/null &
_pids+=($!)
until_trace() {
  local i
  for i in $(seq 200); do grep -q "$1" "$WORK/trace" && return 0; sleep 0.05; done
  echo "FAIL: no '$1' in the trace"; cat "$WORK/trace"; exit 1
}
until_trace 'show title'
sleep 0.5
wine "$probe" >"$WORK/title.txt"
xdotool mousemove 440 210 click 1  # Start
until_trace 'unload title'
sleep 0.5
xdotool mousemove 509 421 click 1  # Look
until_trace 'line "Look"'
xdotool mousemove 195 185 click 1  # the mailbox
until_trace 'line "It is a mailbox."'
sleep 0.3
wine "$probe" >"$WORK/scene.txt"
fails=0
has_line() {  # file, line; ANY in it matches whatever role Wine's oleacc gives the system's own controls
  local want=${2//ANY/*} l
  while IFS= read -r l; do
    # shellcheck disable=SC2053
    [[ $l == $want ]] && return 0
  done <"$WORK/$1"
  return 1
}
expect() {
  if has_line "$1" "$2"; then echo "ok   $2"; else echo "FAIL no '$2' in $1"; fails=$((fails + 1)); fi
}
# The system's buttons and labels: their names (Wine's oleacc calls their role "client"; Windows' "push
# button" and "text").
expect title.txt "Drommelby II | ANY | Start"
expect title.txt "Drommelby II | ANY | Story"
expect title.txt "foreground | Drommelby II"
expect scene.txt "Information | ANY | Look"
expect scene.txt "Information | ANY | It is a mailbox."
expect scene.txt "Drommelby II | ANY | North"
# The binding's pictures: named by what they show, buttons where they answer clicks.
expect scene.txt "Drommelby II | push button | mailbox"
expect scene.txt "Drommelby II | push button | small house"
# Every window on the screen: its client area at its place and its size, its caption exact.
/usr/bin/python3 - "$WORK/layout.json" "$WORK/title.txt" "$WORK/scene.txt" <<'PY' || fails=$((fails + 1))
import json, sys
forms = json.load(open(sys.argv[1]))["forms"]
bad = 0
for path, names in ((sys.argv[2], ["title"]), (sys.argv[3], ["info", "Form1"])):
    got = [l.split(" | client ") for l in open(path, encoding="utf-8").read().splitlines() if " | client " in l]
    for name in names:
        f = next(f for f in forms if f["name"] == name)
        want = "%d %d %d %d" % (f["left"], f["top"], f["width"], f["height"])
        if [f["caption"], want] in got:
            print("ok   %s: \"%s\", client area %s" % (name, f["caption"], want))
        else:
            print("FAIL %s: want \"%s\" %s, got %s" % (name, f["caption"], want, got)); bad = 1
sys.exit(bad)
PY
# The X windows carry the captions exactly.
for caption in "Drommelby II" "Information"; do
  if [ -n "$(xdotool search --onlyvisible --name "^${caption}\$")" ]; then echo "ok   an X window named \"$caption\""
  else echo "FAIL no X window named \"$caption\""; fails=$((fails + 1)); fi
done
# A window the game brings forward comes back if the player minimized it: F6 brings the Information
# window, minimized, to the front again.
info=$(xdotool search --onlyvisible --name '^Information$' | head -n1)
xdotool windowminimize --sync "$info"
sleep 0.5
xdotool key F6
for i in $(seq 100); do xwininfo -id "$info" | grep -q 'IsViewable' && break; sleep 0.05; done
if xwininfo -id "$info" | grep -q 'IsViewable'; then echo "ok   the minimized Information window is back"
else echo "FAIL the minimized Information window stayed minimized"; fails=$((fails + 1)); fi
[ "$fails" -eq 0 ] || { cat "$WORK/scene.txt"; exit 1; }
