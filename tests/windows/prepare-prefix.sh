#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares the Wine prefix that every Windows test starts from (once; about 9 s): wineboot -i.
set -euo pipefail
command -v wine >/dev/null || { echo "skipped: wine is not installed"; exit 77; }
dir=$1
[ -f "$dir/.prepared" ] && exit 0
rm -rf "$dir" "$dir.new"
mkdir -p "$(dirname "$dir")"
run=$(mktemp -d)
trap 'WINEPREFIX=$dir.new wineserver -k >/dev/null 2>&1 || true; rm -rf "$run"' EXIT
# Without mono and gecko: the game needs neither, and their installers would ask.
WINEPREFIX=$dir.new WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$run XDG_RUNTIME_DIR=$run DISPLAY= \
  wineboot -i >/dev/null 2>&1
WINEPREFIX=$dir.new wineserver -w
touch "$dir.new/.prepared"
mv "$dir.new" "$dir"
echo "prepared $dir"
