#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --scale N under Wine: every size and place N times the game's where the windows fit the screen; where
# they do not, the largest scale that fits, said once on standard error.
#   scale_test.sh EXE PROBE TEMPLATE SCREEN SCALE USED
set -uo pipefail
exe=$1 probe=$2 template=$3 screen=$4 scale=$5 used=$6
export WINE_SCREEN=$screen
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine_display
wine "$exe" --scale "$scale" --trace 2>"$WORK/err" >/dev/null &
_pids+=($!)
for i in $(seq 200); do grep -q 'show title' "$WORK/err" && break; sleep 0.05; done
sleep 0.3
got=$(wine "$probe" | sed -n -E 's/^Drommelby II \| client ([0-9]+ [0-9]+ [0-9]+ [0-9]+)$/\1/p')
want="$((116 * used)) $((138 * used)) $((429 * used)) $((213 * used))"
said=$(grep -c '^drommelby: ' "$WORK/err")
fail=0
[ "$got" = "$want" ] || { echo "FAIL $screen --scale $scale: title client area [$got], expected [$want]"; fail=1; }
if [ "$used" -lt "$scale" ]; then
  grep -qx "drommelby: at scale $scale the windows do not fit on this screen; using scale $used" "$WORK/err" && [ "$said" -eq 1 ] ||
    { echo "FAIL $screen --scale $scale: not said once: $(grep '^drommelby: ' "$WORK/err")"; fail=1; }
elif [ "$said" -ne 0 ]; then
  echo "FAIL $screen --scale $scale: said $(grep '^drommelby: ' "$WORK/err")"; fail=1
fi
[ $fail -eq 0 ] && echo "ok   $screen --scale $scale: scale $used, title client area $got"
exit $fail
