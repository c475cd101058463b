#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game played by keys in windows, played again headless from its trace: the same transcript,
# event for event (times, the keys themselves and the script's echoes left out).
# Usage: trace_replay_test.sh DROMMELBY TRACE-TO-SCRIPT TRACE
set -euo pipefail
bin=$1 convert=$2 trace=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -q '^[0-9]* key ' "$trace" || { echo "FAIL: $trace has no keys"; exit 1; }
"$convert" "$trace" >"$work/script"
"$bin" --script "$work/script" | grep -v '^> ' >"$work/headless"
cut -d' ' -f2- "$trace" | grep -v '^key ' >"$work/windows"
if ! diff -u "$work/windows" "$work/headless"; then
  echo "FAIL: the trace and its headless replay differ (- windows, + headless)"
  exit 1
fi
echo "replayed headless: $(grep -c '^key ' "$work/script") keys, $(wc -l <"$work/windows") events alike"
