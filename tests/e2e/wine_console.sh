#!/usr/bin/env bash
# The Windows program on a console under Wine, with a terminal behind it (recorded by script):
# the Japanese must come out as Japanese whatever the console's code page (Wine's is 437), and
# a file name's control bytes must not reach the terminal.
#
#   wine_console.sh PROGRAM EMULATOR...
#
# Wine's console draws the screen with escape sequences of its own: a run of n spaces can come
# as a cursor move (ESC [ n C). Those become spaces, every other sequence and every CR goes, and
# the texts are then looked for line by line rather than compared byte for byte.
set -uo pipefail
program=$1
shift
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/data" || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

evil_name=$'evil\e]0;pwned\a.txt'
# Names outside the console's and the ANSI code pages, one of a file that opens: each must show
# exactly as named. (Wine's console shows each half of a surrogate pair as U+FFFD, so these keep
# to the Basic Multilingual Plane; windows_names.sh opens an emoji's file.)
unicode_name='数独 한글 é.txt'
cp solvable.txt "$scratch/$unicode_name"
# Without </dev/null inside script, the program would wait for its key.
quoted=$(printf '%q ' "${emulator[@]}" "$program" solvable.txt missing.txt "$evil_name" \
  "$scratch/$unicode_name" "パズル.txt")
# script runs the command through $SHELL, and the %q quoting above needs bash.
LC_ALL=C.UTF-8 SHELL=/bin/bash script -qec "$quoted </dev/null" /dev/null </dev/null >"$scratch/raw"

LC_ALL=C.UTF-8 perl -pe '
  s/\e\[(\d*)C/" " x ($1 eq "" ? 1 : $1)/ge;
  s/\e\][^\a\e]*(\a|\e\\)//g;
  s/\e\[[0-?]*[ -\/]*[@-~]//g;
  s/\e[@-_]//g;
  s/\r//g;
  s/ +$//;
' "$scratch/raw" >"$scratch/screen"

failed=0
expect_line() {
  if ! grep -qxF -- "$1" "$scratch/screen"; then
    echo "no line: $1"
    failed=1
  fi
}
expect_line "対象ファイル: solvable.txt"
expect_line "8 5 0 0 0 0 0 3 1"
expect_line "7 3 6 2 8 5 1 4 9"
expect_line "=================================="
expect_line "missing.txtの読み込みに失敗しました"
expect_line "evil?]0;pwned?.txtの読み込みに失敗しました"
expect_line "対象ファイル: $scratch/$unicode_name"
expect_line "パズル.txtの読み込みに失敗しました"
expect_line "Enterキーを押すと終了します"
grep -qE '^解 - [0-9]+\.[0-9]{6}秒:$' "$scratch/screen" || { echo "no solution heading"; failed=1; }
if LC_ALL=C grep -q $'\e\\]0;pwned' "$scratch/raw"; then
  echo "the file name's escape sequence reached the terminal"
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "the screen, as read:"
  cat -v "$scratch/screen"
fi
exit "$failed"
