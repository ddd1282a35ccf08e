#!/usr/bin/env bash
# How the report reaches standard error, POSIX only (they trace system calls, use POSIX pipes
# and name files with control bytes):
#
#   write_path.sh PROGRAM CASE [HELPER]
#
# sections          traced with strace: each section of the report is one write, in order
#                   with the file opens and the key read, and nothing else writes
# control_names_terminal, control_names_pipe
#                   file names holding control bytes, on a terminal (shown as '?') and through
#                   a pipe (verbatim), compared with expected/write_path/CASE.txt
# long_name         a name longer than a section's room, through a pipe and on a terminal
# full_section      sections one byte short of the room, filling it and one byte over, each
#                   followed by a name with a control byte, byte for byte through a pipe
# nonblocking_pipe  a slowly drained non-blocking pipe (HELPER: slow_nonblocking_reader) gets
#                   every byte a file gets, once and in order, sections too long for one write
#                   among them
# file_size_limit   a report outgrowing `ulimit -f` ends the writing, not the run
set -uo pipefail
program=$1 case_name=$2 helper=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/require_tool.sh
. "$here/require_tool.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/data/solvable.txt" "$here/data/unsolvable.txt" .

mask_time() { LC_ALL=C sed -E 's/(\x89\xf0) - [0-9]+\.[0-9]{3}(000)/\1 - #.###\2/'; }

case $case_name in
  sections)
    require_tool strace
    # LeakSanitizer cannot run under a tracer; the sanitizer build checks leaks elsewhere.
    ASAN_OPTIONS=detect_leaks=0 strace -qq -o trace.txt -e trace=openat,open,read,write,writev,pwrite64 -e signal=none \
      "$program" solvable.txt missing.txt unsolvable.txt solvable.txt \
      2>stderr.txt </dev/null >/dev/null || { echo "the traced run failed"; exit 1; }
    # One word per event: O for opening a puzzle file, W and the number of line feeds for a
    # write to standard error (cut from the captured stream by the sizes the trace gives), K for
    # the key read; anything else that writes is listed as it is.
    events=$(LC_ALL=C awk '
      /^open(at)?\(.*"(solvable|unsolvable|missing)\.txt"/ { printf "O "; next }
      /^read\(0,/ { printf "K "; next }
      /^write\(2,/ { n = $NF; printf "W%d:%d ", offset, n; offset += n; next }
      /^(write|writev|pwrite64)\(/ { printf "[%s] ", $0 }' trace.txt)
    described=""
    for event in $events; do
      case $event in
        W*)
          IFS=: read -r offset size <<<"${event#W}"
          lines=$(tail -c +"$((offset + 1))" stderr.txt | head -c "$size" | tr -cd '\n' | wc -c)
          described+="W$lines "
          ;;
        *) described+="$event " ;;
      esac
    done
    # Per loaded file: the frame line, heading and nine rows; then the solution heading, nine
    # rows and the frame line, or the no-solution line and the frame line.
    expected="O W11 W11 O W1 O W11 W2 O W11 W11 W0 K "
    echo "events:   $described"
    [ "$described" = "$expected" ] || { echo "expected: $expected"; exit 1; }
    [ "$(wc -c <stderr.txt)" -eq "$(LC_ALL=C awk '/^write\(2,/ { t += $NF } END { print t }' trace.txt)" ] ||
      { echo "the writes do not add up to the captured report"; exit 1; }
    ;;
  control_names_terminal | control_names_pipe)
    cp solvable.txt $'tab\tand del\x7f.txt'
    mode=${case_name#control_names_}
    REPORT_CASE_DIR=$work bash "$here/run_report_case.sh" "$program" \
      "$here/expected/write_path/$case_name.txt" null "$mode" -- \
      $'tab\tand del\x7f.txt' $'evil\e]0;pwned\a.txt' $'line\nbreak\r' $'caf\xc3\xa9 \x82\xa0\xff' $'\x01\x1f~'
    ;;
  long_name)
    # A missing file whose name alone outgrows the room the report gathers a section in, with
    # an escape byte halfway: through a pipe it comes back verbatim, on a terminal as '?'.
    half=$(printf 'a%.0s' $(seq 1 12000))
    name="$half"$'\e'"$half"
    # The short-name fixture has 5000 a's before the load-failure text and the prompt.
    { printf '%s' "$name"; tail -c +5001 "$here/expected/bad_inputs/name_too_long.txt"; } >expected.txt
    "$program" "$name" 2>piped.txt </dev/null
    cmp -s piped.txt expected.txt || { echo "through a pipe the long name did not come back verbatim"; exit 1; }
    quoted=$(printf '%q ' "$program" "$name")
    # script runs the command through $SHELL, and the %q quoting above needs bash.
    SHELL=/bin/bash script -q -e -c "$quoted </dev/null" /dev/null </dev/null >terminal.txt
    LC_ALL=C grep -qF "$half?$half" terminal.txt || { echo "on a terminal the long name is not shown escaped"; exit 1; }
    if LC_ALL=C grep -q $'\e' terminal.txt; then echo "an escape byte reached the terminal"; exit 1; fi
    ;;
  full_section)
    # The room is 16384 bytes, and a load failure's section is the name and 26 bytes of text
    # and line end. A byte put past the room would land in the program's other state, such as
    # whether standard error is a terminal, so a name after it must still come back verbatim.
    tail -c +5001 "$here/expected/bad_inputs/name_too_long.txt" >failure_and_prompt.txt
    head -c 26 failure_and_prompt.txt >failure.txt
    tail -c +27 failure_and_prompt.txt >prompt.txt
    control_name=$'\x01.txt'
    for section_size in 16383 16384 16385; do
      name=$(printf 'a%.0s' $(seq 1 $((section_size - 26))))
      "$program" "$name" "$control_name" 2>piped.txt </dev/null
      { printf '%s' "$name"; cat failure.txt; printf '%s' "$control_name"; cat failure.txt \
          prompt.txt; } >expected.txt
      cmp piped.txt expected.txt ||
        { echo "a $section_size-byte section: the report is not the bytes given"; exit 1; }
    done
    ;;
  nonblocking_pipe)
    # Two sections longer than the pipe's atomic size (PIPE_BUF, 4096 bytes on Linux, where the
    # helper also shrinks the pipe to that), which no write can take whole: the load failure of
    # a 5000-byte name counting 0001- to 1000-, so that a repeated or lost stretch shows where
    # it is, and the heading of a puzzle reached through a 4012-byte path. Each must go on from
    # where its short write stopped, every byte once and in order.
    counted_name=$(printf '%04d-' $(seq 1000))
    long_path=$(printf './%.0s' $(seq 2000))solvable.txt
    args=("$counted_name")
    for _ in $(seq 100); do args+=(solvable.txt unsolvable.txt missing.txt); done
    args+=("$long_path")
    "$program" "${args[@]}" 2>to_file.txt </dev/null
    # Cut one byte past the whole report: a program that resends would otherwise keep the pipe
    # busy for as long as it loops.
    "$helper" "$program" "${args[@]}" | head -c "$(($(wc -c <to_file.txt) + 1))" >received.txt
    status=${PIPESTATUS[0]}
    echo "received $(wc -c <received.txt) bytes through the pipe, $(wc -c <to_file.txt) to a file"
    # The whole stream, byte for byte, but for the solve times.
    if ! cmp <(mask_time <received.txt) <(mask_time <to_file.txt); then
      echo "the pipe did not get the report a file gets, every byte once and in order"
      exit 1
    fi
    [ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; exit 1; }
    ;;
  file_size_limit)
    # One block of the limit, far less than the report of twenty files.
    args=()
    for _ in $(seq 20); do args+=(solvable.txt); done
    (ulimit -f 1 && exec "$program" "${args[@]}" 2>limited.txt </dev/null)
    status=$?
    "$program" "${args[@]}" 2>whole.txt </dev/null
    size=$(wc -c <limited.txt)
    echo "exit status $status; $size of $(wc -c <whole.txt) bytes written under the limit"
    [ "$status" -eq 0 ] || { echo "expected exit status 0"; exit 1; }
    [ "$size" -gt 0 ] && cmp -s <(head -c "$size" whole.txt | mask_time) <(mask_time <limited.txt) ||
      { echo "expected the report's start up to the limit"; exit 1; }
    ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
