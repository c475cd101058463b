#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The winning game with pointer clicks in real windows: it ends with the winning box and status 0.
set -uo pipefail
out=$("$1" "$2")
status=$?
grep -q ' msgbox 48 "You won!"' <<<"$out" || { echo "FAIL: no winning message"; echo "$out" | tail -5; exit 1; }
tail -n 1 <<<"$out" | grep -q ' terminate$' || { echo "FAIL: the game did not end"; exit 1; }
[ "$status" -eq 0 ] || { echo "FAIL: the process exited with $status"; exit 1; }
echo "won with the pointer; the process exited 0"
