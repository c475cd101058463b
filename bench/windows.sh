#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows edition's figures under Wine, side by side in one run: the sizes of the program and the
# zip, start-up to the title window mapped against a bare Win32 window built the same way, the fuse's
# lateness and the walk, in a private prefix on a private X server with openbox.
# Usage: bench/windows.sh WINDOWS_BUILD_DIR MAPWATCH
set -euo pipefail
build=$(realpath "$1") watch=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
runs=${BENCH_RUNS:-11}
fuses=${BENCH_FUSES:-10}
out=$build/bench-results.txt
template=$build/bench-prefix
"$here/../tests/windows/prepare-prefix.sh" "$template" >/dev/null
. "$here/../tests/windows/wine-env.sh"
wine_env "$template"
wine_display
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
field() { sed -n "s/^$1=//p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
wineserver -p  # one Wine server for every run, as on a desktop where it is already running
"$watch" -- wine "$build/bare_window.exe" >/dev/null  # warm: the first start of all loads Wine itself
"$watch" -- wine "$build/drommelby.exe" >/dev/null
for i in $(seq "$runs"); do
  "$watch" -- wine "$build/bare_window.exe" | field map_us >>"$WORK/floor"
  "$watch" -- wine "$build/drommelby.exe" | field map_us >>"$WORK/game"
done
wine "$build/win_bench.exe" fuse "$fuses" "$here/../tests/scripts/death.script" >"$WORK/fuse"
wine "$build/win_bench.exe" walk "$here/../tests/scripts/win.script" >"$WORK/walk"
exe=$(stat -c %s "$build/drommelby.exe")
zip=$(stat -c %s "$build"/drommelby-*-windows.zip)
setup=$(stat -c %s "$build"/drommelby-*-setup.exe)
game=$(median <"$WORK/game") floor=$(median <"$WORK/floor")
late=$(field fuse_late_us <"$WORK/fuse" | sort -n)
{
  echo "Windows edition under $(wine --version) (Xvfb, openbox)"
  echo "size: drommelby.exe $((exe / 1024)) KiB (target at most 2048), zip $((zip / 1024)) KiB (target at most 1536), installer $((setup / 1024)) KiB"
  echo "start-up to the title window mapped, median of $runs: game $((${game%.*} / 1000)) ms, bare Win32 window $((${floor%.*} / 1000)) ms, ratio $(ratio "$game" "$floor") (target at most 1.25)"
  echo "  game runs (us): $(tr '\n' ' ' <"$WORK/game")"
  echo "  bare window runs (us): $(tr '\n' ' ' <"$WORK/floor")"
  echo "fuse, lateness of the tick after 9000 ms (us; never early, target at most 5000): $(echo $late | tr '\n' ' ')"
  echo "walk: $(field walk_steps <"$WORK/walk") painted steps in $(field walk_ms <"$WORK/walk") ms (target 3000 to 5000), median gap $(field walk_gap_median_us <"$WORK/walk") us, widest gap $(field walk_gap_max_us <"$WORK/walk") us (target at most 3 times the median)"
} | tee "$out"
