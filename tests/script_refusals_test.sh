#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Scripts and command lines the program must refuse, as a user might give them:
# each gets exit status 2, one line on standard error naming the problem (a bad
# command line adds the line that points to --help), and nothing played.
# Whatever the message echoes is shown with control bytes escaped and cut short.
set -uo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
try="Try 'drommelby --help' for more information."
printf 'click title.Command1\nclik info.Command1\n' >"$work/typo.script"
printf '\xff\xfep\0r\0i\0n\0t\0 \0l\0i\0n\0e\0\n\0' >"$work/utf16.script"
printf '\0p\0r\0i\0n\0t\0 \0l\0i\0n\0e\0\n' >"$work/utf16be.script"
printf 'click title.Command1\rprint line\r' >"$work/cr.script"
for _ in $(seq 9300); do echo 'wait 1000000000000'; done >"$work/waits.script"
long=$(printf 'x%.0s' $(seq 5000))
fails=0
# name | standard input (none, dir, closed or a file in WORK) | arguments (shell words) | what is refused
# (script, or the command line) | expected message
while IFS='|' read -r name input args what message; do
  eval "set -- ${args//WORK/$work}"
  case $input in
    none) "$bin" "$@" >"$work/out" 2>"$work/err" </dev/null ;;
    dir) "$bin" "$@" >"$work/out" 2>"$work/err" </tmp ;;
    closed) "$bin" "$@" >"$work/out" 2>"$work/err" <&- ;;
    *) "$bin" "$@" >"$work/out" 2>"$work/err" <"$work/$input" ;;
  esac
  status=$?
  expected="drommelby: ${message//WORK/$work}"
  [ "$what" = script ] || expected+=$'\n'$try
  err=$(cat "$work/err")
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$err" != "$expected" ]; then
    echo "FAIL $name: status $status, stdout $(wc -c <"$work/out") bytes, stderr: $err"
    fails=$((fails + 1))
  else
    echo "ok   $name: ${err%%$'\n'*}"
  fi
done <<'CASES'
endless|none|--script /dev/zero|script|cannot read /dev/zero: it is longer than a script can be (1 MiB)
random|none|--script /dev/urandom|script|cannot read /dev/urandom: it is longer than a script can be (1 MiB)
read error|none|--script /proc/self/mem|script|cannot read /proc/self/mem: Input/output error
directory|none|--script /tmp|script|cannot read /tmp: Is a directory
missing|none|--script /nonexistent/script|script|cannot read /nonexistent/script: No such file or directory
stdin a directory|dir|--script -|script|cannot read standard input: Is a directory
stdin closed|closed|--script -|script|cannot read standard input: Bad file descriptor
bad line|none|--script WORK/typo.script|script|WORK/typo.script:2: unknown command 'clik'
bad line from stdin|typo.script|--script -|script|standard input:2: unknown command 'clik'
UTF-16 with a byte-order mark|none|--script WORK/utf16.script|script|WORK/utf16.script: it is UTF-16 text; a script is UTF-8 (or plain ASCII)
UTF-16 without one|utf16be.script|--script -|script|standard input: it is UTF-16 text; a script is UTF-8 (or plain ASCII)
lines ending in CR|none|--script WORK/cr.script|script|WORK/cr.script: its lines end in CR alone; a script's lines end in LF (or CR LF)
the longest waits|waits.script|--script -|script|standard input:2: the script waits longer than 1000000000000 ms in all
escapes in a file name|none|--script $'/nonexistent/\e[2J'|script|cannot read /nonexistent/\x1b[2J: No such file or directory
a very long file name|none|--script /$long|script|cannot read /xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: File name too long
escapes in an argument|none|$'a\e[31mb'|line|unexpected argument 'a\x1b[31mb'
a very long option|none|--$long|line|unknown option '--xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'
an option given twice|none|--scale 2 --scale 3|line|option '--scale' given twice
the script given twice|none|--script a --script b|line|option '--script' given twice
help with a bad option|none|--help --bogus|line|unknown option '--bogus'
the version with a bad option|none|--version --scale 0|line|option '--scale' needs a whole number from 1 to 8, got '0'
-- ends the options|none|-- --help|line|unexpected argument '--help'
CASES
[ "$fails" -eq 0 ] || exit 1
# A byte-order mark at the start is skipped, and a script may follow "--": the script plays.
printf '\xef\xbb\xbfclick title.Command1\nprint line\n' | "$bin" --script - -- >"$work/out" 2>"$work/err" ||
  { echo "FAIL: a script with a byte-order mark was refused: $(cat "$work/err")"; exit 1; }
grep -qx '= line ""' "$work/out" || { echo "FAIL: the script with a byte-order mark did not play"; exit 1; }
echo "ok   byte-order mark, then --: plays"
# Help stands alone with good options.
"$bin" --trace --help >"$work/out" 2>"$work/err" && head -n1 "$work/out" | grep -q '^Usage: drommelby' &&
  [ ! -s "$work/err" ] || { echo "FAIL: --trace --help did not show the help"; exit 1; }
echo "ok   --trace --help: the help"
