#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Scripts the program must refuse, as a user might give them: each gets exit
# status 2, one line on standard error naming the problem, and nothing played.
set -uo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'click title.Command1\nclik info.Command1\n' >"$work/typo.script"
fails=0
# name | how standard input is given | script argument | expected message
while IFS='|' read -r name input arg message; do
  arg=${arg//WORK/$work}
  case $input in
    none) "$bin" --script "$arg" >"$work/out" 2>"$work/err" </dev/null ;;
    dir) "$bin" --script "$arg" >"$work/out" 2>"$work/err" </tmp ;;
    closed) "$bin" --script "$arg" >"$work/out" 2>"$work/err" <&- ;;
  esac
  status=$?
  err=$(cat "$work/err")
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
     [ "$err" != "drommelby: ${message//WORK/$work}" ]; then
    echo "FAIL $name: status $status, stdout $(wc -c <"$work/out") bytes, stderr: $err"
    fails=$((fails + 1))
  else
    echo "ok   $name: $err"
  fi
done <<'CASES'
endless|none|/dev/zero|cannot read /dev/zero: it is longer than a script can be (1 MiB)
random|none|/dev/urandom|cannot read /dev/urandom: it is longer than a script can be (1 MiB)
read error|none|/proc/self/mem|cannot read /proc/self/mem: Input/output error
directory|none|/tmp|cannot read /tmp: Is a directory
missing|none|/nonexistent/script|cannot read /nonexistent/script: No such file or directory
stdin a directory|dir|-|cannot read standard input: Is a directory
stdin closed|closed|-|cannot read standard input: Bad file descriptor
bad line|none|WORK/typo.script|WORK/typo.script:2: unknown command 'clik'
CASES
[ "$fails" -eq 0 ] || exit 1
# A byte-order mark at the start is skipped: the script plays.
printf '\xef\xbb\xbfclick title.Command1\nprint line\n' | "$bin" --script - >"$work/out" 2>"$work/err" ||
  { echo "FAIL: a script with a byte-order mark was refused: $(cat "$work/err")"; exit 1; }
grep -qx '= line ""' "$work/out" || { echo "FAIL: the script with a byte-order mark did not play"; exit 1; }
echo "ok   byte-order mark: plays"
