#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program compiled for node plays every script byte for byte as the native
# program does (and as its .expected says), and refuses bad input the same way:
# the same output, message and exit status.
# Usage: node_transcripts.sh NATIVE_DROMMELBY WEB_BUILD_DIR SCRIPTS_DIR
set -uo pipefail
native=$1 web=$2/drommelby.js scripts=$3
node=/usr/bin/node
[ -x "$node" ] || node=$(command -v node) || { echo "SKIP: no node"; exit 77; }
[ -f "$web" ] || { echo "FAIL: $web is missing (make web-build)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0 count=0
# Runs both programs with the same arguments and standard input; compares all they say.
same() {
  local what=$1 input=$2
  shift 2
  "$native" "$@" <"$input" >"$tmp/native.out" 2>"$tmp/native.err"
  echo $? >"$tmp/native.status"
  "$node" "$web" "$@" <"$input" >"$tmp/web.out" 2>"$tmp/web.err"
  echo $? >"$tmp/web.status"
  count=$((count + 1))
  for part in out err status; do
    if ! cmp -s "$tmp/native.$part" "$tmp/web.$part"; then
      echo "FAIL: $what: the standard $part differs under node"
      diff "$tmp/native.$part" "$tmp/web.$part" | head -n 8
      fail=1
    fi
  done
}
for script in "$scripts"/*.script; do
  name=$(basename "$script" .script)
  same "$name" /dev/null --script "$script"
  if ! cmp -s "$tmp/web.out" "$scripts/$name.expected"; then
    echo "FAIL: $name: node's transcript is not $name.expected"
    fail=1
  fi
done
same "win from standard input" "$scripts/win.script" --script -
printf 'click title.Command1\nclick Form1.Nothing\n' >"$tmp/bad.script"
same "a script with an unknown control" /dev/null --script "$tmp/bad.script"
printf 'wait soon\n' >"$tmp/bad2.script"
same "a script with a bad wait" /dev/null --script "$tmp/bad2.script"
same "an unreadable script" /dev/null --script "$tmp/none.script"
same "an unknown option" /dev/null --frobnicate
same "--help" /dev/null --help
same "--version" /dev/null --version
[ "$(cat "$tmp/web.status")" = 0 ] || fail=1
if [ $fail -ne 0 ]; then exit 1; fi
echo "node plays all $count runs byte for byte as the native program"
