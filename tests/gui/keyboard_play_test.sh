#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The winning game with key presses alone, on an X server; the trace must end in the win, and
# the game played again headless from the trace's keys gives the same transcript.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
player=$1 walkthrough=$2 trace=$3 game=$4 convert=$5
. "$(dirname "$0")/../xserver.sh"
start_xvfb -screen 0 1024x768x24 -nolisten tcp
QT_LOGGING_RULES="*.warning=false" "$player" "$walkthrough" "$trace"
stop_xvfb
grep -q ' msgbox 48 "You won!"' "$trace" || { echo "FAIL: no winning message in $trace"; exit 1; }
tail -n 1 "$trace" | grep -q ' terminate$' || { echo "FAIL: the game did not end"; exit 1; }
echo "won with the keyboard alone: $trace"
"$(dirname "$0")/../trace_replay_test.sh" "$game" "$convert" "$trace"
