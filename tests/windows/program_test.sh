#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program file as built: one program of the GUI subsystem that needs no DLL but the
# system's, with no time stamp in its header, the game's icons, the build's version and a manifest
# that asks for per-monitor DPI awareness, the UTF-8 code page and the classic look (no common
# controls 6); at most 2 MB, its zip at most 1.5 MB.
#   program_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
exe=$build/drommelby.exe
objdump=x86_64-w64-mingw32-objdump windres=x86_64-w64-mingw32-windres
command -v $objdump >/dev/null || { echo "skipped: mingw-w64 is not installed"; exit 77; }
fails=0
check() {  # what, then the command that must succeed
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; fails=$((fails + 1)); fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
headers=$($objdump -p "$exe")
# The resources but the pictures (the compressed data, as hex, would be most of it).
$windres -i "$exe" -O rc | grep -v '^ *0x\|^ *"\\x' | grep -v 'RCDATA' >"$work/rc"
resources=$(grep -E 'ICON|FileVersion|dpiAware|activeCodePage|Common-Controls|assemblyIdentity' "$work/rc")
check "the GUI subsystem" grep -q 'Subsystem.*(Windows GUI)' <<<"$headers"
check "no time stamp in the header" grep -q 'Time/Date.*Thu Jan  1 00:00:00 1970' <<<"$headers"
others=$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' |
  grep -vxE 'kernel32.dll|user32.dll|gdi32.dll|shell32.dll|ole32.dll|oleaut32.dll|oleacc.dll|winmm.dll|msvcrt.dll')
check "only the system's DLLs${others:+ (also: $others)}" test -z "$others"
check "the program's icon and the Information window's" grep -qE '^"INFO" 14' <<<"$resources"
check "the version $version" grep -q "\"FileVersion\", \"$version\"" <<<"$resources"
check "per-monitor DPI aware" grep -q 'PerMonitorV2' <<<"$resources"
check "the UTF-8 code page" grep -q 'activeCodePage.*UTF-8' <<<"$resources"
check "the classic look: no common controls 6" test -z "$(grep 'Microsoft.Windows.Common-Controls' <<<"$resources")"
exe_size=$(stat -c %s "$exe") zip_size=$(stat -c %s "$build/drommelby-$version-windows.zip")
check "the program $((exe_size / 1024)) KiB, at most 2 MB" test "$exe_size" -le 2097152
check "the zip $((zip_size / 1024)) KiB, at most 1.5 MB" test "$zip_size" -le 1572864
check "the zip holds the program, the README and the licences" bash -c \
  'unzip -Z1 "$0" | sort | tr "\n" " " | grep -qx "drommelby-[0-9.]*/ drommelby-[0-9.]*/COPYING drommelby-[0-9.]*/LICENSE drommelby-[0-9.]*/README.md drommelby-[0-9.]*/drommelby.exe "' \
  "$build/drommelby-$version-windows.zip"
[ "$fails" -eq 0 ]
