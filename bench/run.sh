#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark on one Xvfb and prints the figures with their ratio to the floor.
# Usage: bench/run.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
runs=${BENCH_RUNS:-11}
fuses=${BENCH_FUSES:-10}
out=$build/bench-results.txt
export QT_LOGGING_RULES="*.warning=false" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
game=$build/drommelby floor=$build/bench/floor watch=$build/bench/mapwatch
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
field() { sed -n "s/^$1=//p"; }

# An X server and a session bus, as on a desktop (without a bus, Qt's accessibility bridge
# waits for one to be launched at the first text it shows).
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  set -euo pipefail
  game=$1 floor=$2 watch=$3 build=$4 runs=$5 fuses=$6
  field() { sed -n "s/^$1=//p"; }
  # Start-up: exec to the window mapped, alternating the game and the floor.
  for i in $(seq "$runs"); do
    "$watch" -- "$floor" | field map_us >> "$build/bench-startup-floor"
    "$watch" -- "$game" | field map_us >> "$build/bench-startup-game"
  done
  # Memory at the title (one second after it is mapped), and idle cost over ten seconds.
  "$watch" --settle 1000 --idle 10000 -- "$floor" --stay > "$build/bench-floor"
  "$watch" --settle 1000 --idle 10000 -- "$game" > "$build/bench-title"
  # In the first scene, after a real click on Start.
  "$watch" --settle 1000 --click 440 210 --idle 10000 -- "$game" > "$build/bench-scene"
  "$build/bench/gui_bench" memory > "$build/bench-all"
  "$build/bench/gui_bench" walk > "$build/bench-walk"
  "$build/bench/gui_bench" fuse "$fuses" > "$build/bench-fuse"
' _ "$game" "$floor" "$watch" "$build" "$runs" "$fuses"

startup_floor=$(median < "$build/bench-startup-floor")
startup_game=$(median < "$build/bench-startup-game")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
{
  echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(uname -r), Qt $(pkg-config --modversion Qt6Widgets 2>/dev/null || echo 6)"
  echo "start-up to the title window mapped, median of $runs: game $((${startup_game%.*} / 1000)) ms, floor $((${startup_floor%.*} / 1000)) ms, ratio $(ratio "$startup_game" "$startup_floor")"
  echo "  (under Xvfb with a D-Bus session; each run from exec to the first MapNotify)"
  echo "  game runs (us): $(tr '\n' ' ' < "$build/bench-startup-game")"
  echo "  floor runs (us): $(tr '\n' ' ' < "$build/bench-startup-floor")"
  for k in hwm_kb pss_kb; do
    f=$(field $k < "$build/bench-floor"); t=$(field $k < "$build/bench-title")
    echo "memory at the title, $k: game $t, floor $f, ratio $(ratio "$t" "$f")"
  done
  for k in all_hwm_kb all_pss_kb; do
    f=$(field ${k#all_} < "$build/bench-floor"); a=$(field $k < "$build/bench-all")
    echo "memory after every window was shown, ${k#all_}: $a, ratio to the floor $(ratio "$a" "$f")"
  done
  echo "idle over 10 s, floor: $(field idle_cpu_ms < "$build/bench-floor") ms CPU, $(field idle_ctxsw < "$build/bench-floor") context switches"
  echo "idle over 10 s, title: $(field idle_cpu_ms < "$build/bench-title") ms CPU, $(field idle_ctxsw < "$build/bench-title") context switches"
  echo "idle over 10 s, first scene: $(field idle_cpu_ms < "$build/bench-scene") ms CPU, $(field idle_ctxsw < "$build/bench-scene") context switches"
  echo "fuse, lateness of the tick after 9000 ms (us): $(field fuse_late_us < "$build/bench-fuse" | tr '\n' ' ')"
  echo "walk: $(field walk_steps < "$build/bench-walk") painted steps in $(field walk_ms < "$build/bench-walk") ms, median gap $(field walk_gap_median_us < "$build/bench-walk") us, widest gap $(field walk_gap_max_us < "$build/bench-walk") us"
} | tee "$out"
rm -f "$build"/bench-startup-*
"$build/bench/engine_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | tee -a "$out"
# The browser edition against its floor page in headless Chromium, then the fuse and the walk in WebKitGTK
# and Firefox ESR, and the title in Firefox (make web-build first).
web_site=$(dirname "$build")/web/site
if [ -f "$web_site/drommelby.wasm" ]; then
  /usr/bin/python3 "$(dirname "$0")/web_bench.py" "$web_site" "$build/drommelby" "$(dirname "$0")/../tests/scripts" \
    "${BENCH_WEB_RUNS:-21}" | tee -a "$out"
fi
# The Windows edition under Wine (make windows first).
windows=$(dirname "$build")/windows
if [ -f "$windows/drommelby.exe" ] && command -v wine >/dev/null; then
  "$(dirname "$0")/windows.sh" "$windows" "$build/bench/mapwatch" | tee -a "$out"
fi
