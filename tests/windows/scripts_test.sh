#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under Wine the Windows program plays every script of tests/scripts byte for byte as the Linux program
# does (LF line ends, UTF-8, standard output redirected to a file), prints --help and --version as it
# does, and refuses bad scripts as it does: status 2, one line naming the problem, nothing played.
set -uo pipefail
exe=$1 linux=$2 template=$3 scripts=$4
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
# The scripts side by side (one Wine server), then each checked.
for s in "$scripts"/*.script; do
  name=$(basename "$s" .script)
  { wine "$exe" --script "$s" >"$WORK/$name.out" 2>"$WORK/$name.err"; echo $? >"$WORK/$name.status"; } &
done
wait
for s in "$scripts"/*.script; do
  name=$(basename "$s" .script)
  status=$(cat "$WORK/$name.status")
  if [ "$status" -ne 0 ] || [ -s "$WORK/$name.err" ] || ! cmp -s "$WORK/$name.out" "${s%.script}.expected"; then
    fail "$name: status $status; $(cmp "$WORK/$name.out" "${s%.script}.expected" 2>&1 | head -n1)"
  else
    echo "ok   $name: $(wc -c <"$WORK/$name.out") bytes as on Linux"
  fi
done
for opt in --help --version; do
  wine "$exe" $opt >"$WORK/win" 2>&1
  "$linux" $opt >"$WORK/lin" 2>&1
  cmp -s "$WORK/win" "$WORK/lin" && echo "ok   $opt as on Linux" || fail "$opt differs from Linux"
done
# A script from standard input, with a byte-order mark.
printf '\xef\xbb\xbfclick title.Command1\nprint line\n' | wine "$exe" --script - >"$WORK/bom" 2>&1
grep -qx '= line ""' "$WORK/bom" && echo "ok   standard input with a byte-order mark" || fail "byte-order mark: $(cat "$WORK/bom")"
# A name beyond the code page reaches the file system whole.
mkdir -p "$WORK/ŝkript-日本"
cp "$scripts/shell.script" "$WORK/ŝkript-日本/ŝ.script"
wine "$exe" --script "$WORK/ŝkript-日本/ŝ.script" >"$WORK/uni" 2>&1
cmp -s "$WORK/uni" "$scripts/shell.expected" && echo "ok   a file name in UTF-8" || fail "UTF-8 file name: $(head -c 200 "$WORK/uni")"

printf 'click title.Command1\nclik info.Command1\n' >"$WORK/typo.script"
# name | how standard input is given | script argument | expected message
while IFS='|' read -r name input arg message; do
  arg=${arg//WORK/$WORK}
  case $input in
    none) wine "$exe" --script "$arg" >"$WORK/out" 2>"$WORK/err" </dev/null ;;
    closed) wine "$exe" --script "$arg" >"$WORK/out" 2>"$WORK/err" <&- ;;
    option) wine "$exe" $arg >"$WORK/out" 2>"$WORK/err" </dev/null ;;
  esac
  status=$?
  err=$(head -n1 "$WORK/err")
  want="drommelby: ${message//WORK/$WORK}"
  if [ "$status" -ne 2 ] || [ -s "$WORK/out" ] || [ "$err" != "$want" ]; then
    fail "$name: status $status, stdout $(wc -c <"$WORK/out") bytes, stderr: $(cat "$WORK/err")"
  else
    echo "ok   $name: $err"
  fi
done <<'CASES'
endless|none|Z:\dev\zero|cannot read Z:\dev\zero: it is longer than a script can be (1 MiB)
directory|none|C:\windows|cannot read C:\windows: Is a directory
missing|none|C:\nonexistent\script|cannot read C:\nonexistent\script: No such file or directory
bad line|none|WORK/typo.script|WORK/typo.script:2: unknown command 'clik'
unknown option|option|--bogus|unknown option '--bogus'
script and window options|option|--script x --scale 2|option '--script' plays without windows; it cannot be combined with window options
bad scale|option|--scale 9|option '--scale' needs a whole number from 1 to 8, got '9'
CASES
[ "$fails" -eq 0 ]
