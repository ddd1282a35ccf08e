#!/usr/bin/env bash
# The Windows program under Wine, opening files by names its ANSI code page cannot hold: each
# file is solved, and its heading through a pipe keeps the bytes the program has always written,
# the name in the ANSI code page with '?' for what the page lacks.
#
#   windows_names.sh PROGRAM CASE EMULATOR...
#
# CASE is unicode (names in several scripts, under a UTF-8 locale, whose ANSI page is 1252) or
# long_path (a path of some 330 characters, relative and absolute). Each run's whole standard
# error is compared with expected/solvable.txt, the heading's name put in.
set -euo pipefail
program=$1 case_name=$2
shift 2
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wine names the files through the Unix locale and takes its ANSI code page from it.
unset LC_ALL LC_CTYPE LC_MESSAGES
export LANG=C.UTF-8

failed=0
# check NAME ANSI_BYTES: the file NAME, a copy of the solvable puzzle, is loaded and solved, and
# the heading shows ANSI_BYTES (printf escapes) in its place.
check() {
  local name=$1 ansi
  ansi=$(printf '%b' "$2")
  mkdir -p "$(dirname "$work/files/$name")"
  cp "$here/data/solvable.txt" "$work/files/$name"
  LC_ALL=C sed "s/: solvable\\.txt\\r\$/: ${ansi//\//\\/}\\r/" "$here/expected/solvable.txt" \
    >"$work/expected"
  echo "--- $name"
  REPORT_CASE_DIR=$work/files bash "$here/run_report_case.sh" "$program" "$work/expected" \
    null pipe --emulator "${emulator[@]}" -- "$name" || failed=1
}

case $case_name in
  unicode)
    check plain.txt 'plain.txt'
    check café.txt 'caf\xe9.txt'
    check パズル.txt '???.txt'
    check 한글.txt '??.txt'
    # Outside the Basic Multilingual Plane: a surrogate pair, each half a '?'.
    check 🧩.txt '??.txt'
    check '数独 パズル/問題 é.txt' '?? ???/?? \xe9.txt'
    ;;
  long_path)
    # Past Windows' MAX_PATH of 260 characters, relative to the current folder and absolute.
    part=$(printf 'd%.0s' $(seq 1 100))
    long=$part/$part/$part/puzzle.txt
    check "$long" "$long"
    check "$work/files/$long" "$work/files/$long"
    ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
exit "$failed"
