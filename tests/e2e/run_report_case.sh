#!/usr/bin/env bash
# Runs sudoku-solver once in the fixture folder and checks its standard error byte for byte.
#
#   run_report_case.sh PROGRAM EXPECTED STDIN STDERR [--emulator CMD...] -- ARGS...
#
# An argument <empty> stands for the empty string. The program runs in the fixture folder, or
# in REPORT_CASE_DIR if set. With REPORT_MAX_RSS_KB set, its peak resident memory must stay
# below that many kilobytes (measured by GNU time); without GNU time (outside CI) the rest is
# checked, and the case then ends as skipped, with exit status 77.
#
# PROGRAM   the program to run; EXPECTED the file its standard error must equal, with the
#           whole milliseconds of the solve time masked as #.### ("-" when STDERR is not a pipe)
# STDIN     null (at end at once), closed, open (a pipe nobody writes to; the program must end
#           by itself within a second) or open-waits (the same, but the program must still be
#           waiting for its key when the second is up)
# STDERR    pipe (captured), terminal (a pseudo-terminal, recorded by script), broken (a pipe
#           whose reader is gone), or closed
# The exit status must be 0, except where the program is expected to be waiting for its key.
set -uo pipefail

program=$1 expected=$2 stdin_mode=$3 stderr_mode=$4
shift 4
emulator=()
if [ "${1:-}" = --emulator ]; then
  shift
  while [ "$1" != -- ]; do emulator+=("$1"); shift; done
fi
[ "${1:-}" = -- ] && shift
# CMake cannot pass an empty argument, so it passes <empty> instead.
args=()
for arg in "$@"; do
  if [ "$arg" = "<empty>" ]; then args+=(""); else args+=("$arg"); fi
done
set -- "${args[@]}"

here=$(cd "$(dirname "$0")" && pwd)
cd "${REPORT_CASE_DIR:-$here/data}" || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
memory_unchecked=
if [ -n "${REPORT_MAX_RSS_KB:-}" ]; then
  if [ -x /usr/bin/time ]; then
    emulator=(/usr/bin/time -f %M -o "$scratch/peak_rss_kb" "${emulator[@]}")
  elif [ "${CI:-}" = true ]; then
    echo "GNU time is missing, and the memory check is required under CI"
    exit 1
  else
    echo "SKIPPED memory check: GNU time is not installed (tests/install_test_tools.sh installs it)"
    memory_unchecked=1
  fi
fi

# Masks the whole milliseconds of the solution heading's time ("解 - 0.016000秒:"), in Shift_JIS
# or in UTF-8; the last three decimals, always 000, stay checked.
mask_time() {
  LC_ALL=C sed -E 's/(\x89\xf0|\xe8\xa7\xa3) - [0-9]+\.[0-9]{3}(000)/\1 - #.###\2/'
}

# Under an emulator, a run's exit status may be the emulator's, and where standard error is closed
# or broken nothing else shows whether the program ran at all. Now and then Wine ends with exit
# status 1 before the program starts, none of the report written: seen with standard error
# closed and with it a pipe, where a run had to start a new wineserver and Wine session (which
# wine_prefix.sh now starts once for the suite). So a run's standard input holds one line feed
# in place of nothing, and a line feed still unread after the run means the program never
# reached its key: such a run that ended with status 1 before any report is made again, up to
# three in all, each such failure said (Wine may print "Application could not be started" on
# standard output). Only a run whose program read its key counts.
key_check=
if [ ${#emulator[@]} -gt 0 ] && [ "$stdin_mode" = null ] && [ "$stderr_mode" != terminal ]; then
  key_check=1
fi

run() {
  case $stdin_mode in
    null)
      if [ -n "$key_check" ]; then
        rm -f "$scratch/key"
        mkfifo "$scratch/key"
        exec 8<>"$scratch/key"
        echo >&8
        "${emulator[@]}" "$program" "$@" <&8
      else
        "${emulator[@]}" "$program" "$@" </dev/null
      fi
      ;;
    closed) "${emulator[@]}" "$program" "$@" <&- ;;
    open | open-waits)
      mkfifo "$scratch/stdin"
      exec 7<>"$scratch/stdin"
      timeout 1 "${emulator[@]}" "$program" "$@" <&7
      ;;
  esac
}

attempt=1
while :; do
  case $stderr_mode in
    pipe)
      run "$@" 2>"$scratch/stderr" >"$scratch/stdout"
      status=$?
      ;;
    terminal)
      quoted=$(printf '%q ' "${emulator[@]}" "$program" "$@")
      # script runs the command through $SHELL, and the %q quoting above needs bash.
      SHELL=/bin/bash script -q -e -c "$quoted </dev/null >$scratch/stdout" /dev/null </dev/null >"$scratch/stderr"
      status=$?
      ;;
    broken)
      # Open a FIFO for reading and writing, open it again for writing only, then close the
      # reading side: writes to the second descriptor now fail with a broken pipe.
      rm -f "$scratch/pipe"
      mkfifo "$scratch/pipe"
      exec 5<>"$scratch/pipe" 6>"$scratch/pipe" 5<&-
      run "$@" 2>&6 >"$scratch/stdout"
      status=$?
      exec 6>&-
      ;;
    closed)
      run "$@" 2>&- >"$scratch/stdout"
      status=$?
      ;;
  esac
  [ -n "$key_check" ] || break
  key_unread=
  read -r -t 0 -u 8 && key_unread=1
  exec 8>&-
  # Only Wine's own failure is run again: status 1, no report begun. Wine may say why on
  # standard output, which the program never writes; a program that fails in any other way, or
  # after writing some of its report, fails the case at once.
  wrote=
  [ "$stderr_mode" = pipe ] && [ -s "$scratch/stderr" ] && wrote=1
  [ -n "$key_unread" ] && [ "$status" -eq 1 ] && [ -z "$wrote" ] && [ "$attempt" -lt 3 ] || break
  echo "run $attempt: ended with exit status $status before the program read its key: Wine did not start it; running again"
  attempt=$((attempt + 1))
done

failed=0
if [ -n "$key_check" ] && [ -n "$key_unread" ]; then
  echo "the program never read its key in $attempt runs (exit status $status): Wine did not start it, or the program ended early"
  failed=1
fi
if [ "$stdin_mode" = open-waits ]; then
  if [ "$status" -ne 124 ]; then
    echo "expected the program to wait for a key, but it ended with status $status"
    failed=1
  fi
elif [ "$status" -ne 0 ]; then
  echo "exit status $status, expected 0"
  failed=1
fi
if [ -s "$scratch/peak_rss_kb" ]; then
  peak=$(tail -n 1 "$scratch/peak_rss_kb")
  echo "peak resident memory: $peak KB"
  if [ "$peak" -ge "$REPORT_MAX_RSS_KB" ]; then
    echo "expected below $REPORT_MAX_RSS_KB KB"
    failed=1
  fi
fi
if [ -s "$scratch/stdout" ]; then
  echo "standard output is not empty:"
  head -c 500 "$scratch/stdout"
  failed=1
fi
if [ "$expected" != - ]; then
  mask_time <"$scratch/stderr" >"$scratch/masked"
  if ! cmp -s "$scratch/masked" "$expected"; then
    echo "standard error differs from $expected:"
    diff <(cat -v "$expected") <(cat -v "$scratch/masked")
    failed=1
  fi
fi
[ "$failed" -eq 0 ] && [ -n "$memory_unchecked" ] && exit 77
exit "$failed"
