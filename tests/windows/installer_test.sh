#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, silently, per user: the program, the README and the licences in the
# user's programs folder, a Start-menu entry, the uninstaller among the installed programs; the
# installed program runs; the uninstaller, silently, takes every trace of it away again.
#   installer_test.sh SETUP TEMPLATE
set -uo pipefail
setup=$1 template=$2
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine_display
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drommelby II'
fail() { echo "FAIL $*"; exit 1; }
wine "$setup" /S || fail "the installer failed: status $?"
users=$WINEPREFIX/drive_c/users
dir=$(dirname "$(find "$users" -path '*/AppData/Local/Programs/Drommelby II/drommelby.exe' | head -n1)")
[ -f "$dir/drommelby.exe" ] || fail "no program installed under $users"
for f in README.md LICENSE COPYING uninstall.exe; do [ -f "$dir/$f" ] || fail "no $f in $dir"; done
echo "ok   installed in ${dir#"$WINEPREFIX"/}"
link=$(find "$users" -name 'Drommelby II.lnk' | head -n1)
[ -n "$link" ] || fail "no Start-menu entry"
echo "ok   Start-menu entry ${link#"$WINEPREFIX"/}"
wine reg query "$key" /v UninstallString >"$WORK/reg" 2>&1 || fail "no uninstaller among the installed programs"
grep -q 'uninstall.exe' "$WORK/reg" && echo "ok   listed among the installed programs" || fail "$(cat "$WORK/reg")"
wine reg query "$key" /v DisplayVersion 2>&1 | grep -q 'REG_SZ' || fail "no DisplayVersion"
wine "$dir/drommelby.exe" --version | grep -q '^drommelby (Drommelby II) ' && echo "ok   the installed program runs" ||
  fail "the installed program does not run"
wine "$dir/uninstall.exe" /S
# The uninstaller runs on from a copy of itself: wait until it is done.
wineserver -w
for i in $(seq 100); do [ -e "$dir" ] || break; sleep 0.05; done
[ -e "$dir" ] && fail "left behind: $(find "$dir")"
[ -e "$link" ] && fail "the Start-menu entry is left"
wine reg query "$key" >/dev/null 2>&1 && fail "still listed among the installed programs"
echo "ok   uninstalled: no files, no Start-menu entry, not listed"
