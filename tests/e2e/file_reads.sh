#!/usr/bin/env bash
# How the program reads puzzle files, POSIX only (they trace system calls and set POSIX
# limits):
#
#   file_reads.sh PROGRAM CASE
#
# one_read_per_file  traced with strace: a puzzle file is opened, read once and closed; a file
#                    with fewer than 81 digits takes one more read, which finds its end
# open_file_limit    under `ulimit -n 12`, far fewer descriptors than files, all 20 files load:
#                    each is closed before the next is opened
# directory_limit    under `ulimit -n 16`, 20 directories named first, then a puzzle file: a
#                    directory fails to load and its descriptor is closed, so the file loads
set -uo pipefail
program=$1 case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/require_tool.sh
. "$here/require_tool.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/data/solvable.txt" "$here/data/unsolvable.txt" .

# Runs the program under `ulimit -n LIMIT` on the rest of the arguments, then sets `status`,
# `solved` and `failed`: the exit status, and, counted in the Shift_JIS report, the solution
# headings and the load-failure lines.
run_under_descriptor_limit() {
  local limit=$1
  shift
  (ulimit -n "$limit" && exec "$program" "$@" 2>report.txt </dev/null)
  status=$?
  solved=$(LC_ALL=C grep -c $'^\x89\xf0 - ' report.txt)
  failed=$(LC_ALL=C grep -c $'\x82\xcc\x93\xc7\x82\xdd\x8d\x9e\x82\xdd' report.txt)
}

case $case_name in
  one_read_per_file)
    require_tool strace
    # LeakSanitizer cannot run under a tracer; the sanitizer build checks leaks elsewhere.
    ASAN_OPTIONS=detect_leaks=0 strace -qq -o trace.txt -e trace=openat,open,read,close,mmap,pread64 \
      -e signal=none "$program" solvable.txt unsolvable.txt solvable.txt 2>/dev/null </dev/null ||
      { echo "the traced run failed"; exit 1; }
    # One word per call on a puzzle file's descriptor: O for the open, R for a read that got
    # bytes, E for one that found the end, C for the close, and the call's name for any other.
    events=$(LC_ALL=C awk '
      /^open(at)?\(.*"(solvable|unsolvable)\.txt"/ { fd = $NF; printf "O "; next }
      fd == "" { next }
      $0 ~ "^read\\(" fd "," { printf($NF > 0 ? "R " : "E "); next }
      $0 ~ "^close\\(" fd "\\)" { printf "C "; fd = ""; next }
      $0 ~ "^[a-z0-9]+\\(" fd "," { split($0, call, "("); printf "%s ", call[1] }' trace.txt)
    expected="O R C O R E C O R C "
    echo "events:   $events"
    [ "$events" = "$expected" ] || { echo "expected: $expected"; exit 1; }
    ;;
  open_file_limit)
    args=()
    for _ in $(seq 20); do args+=(solvable.txt); done
    run_under_descriptor_limit 12 "${args[@]}"
    echo "exit status $status; $solved of 20 files solved, $failed failed to load"
    [ "$status" -eq 0 ] && [ "$solved" -eq 20 ] && [ "$failed" -eq 0 ] ||
      { echo "expected all 20 files solved under the limit"; exit 1; }
    ;;
  directory_limit)
    # A directory opens for reading and fails only at its first read: that descriptor must be
    # closed too, or the 20 directories use up the 13 left under the limit.
    mkdir folder
    args=()
    for _ in $(seq 20); do args+=(folder); done
    run_under_descriptor_limit 16 "${args[@]}" solvable.txt
    echo "exit status $status; $failed of 20 directories failed to load, $solved file solved"
    [ "$status" -eq 0 ] && [ "$failed" -eq 20 ] && [ "$solved" -eq 1 ] ||
      { echo "expected 20 load failures and the file after them solved"; exit 1; }
    ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
