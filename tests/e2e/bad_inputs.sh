#!/usr/bin/env bash
# Inputs a user should never be able to break the program with, each run in a scratch folder
# and compared byte for byte with expected/bad_inputs/CASE.txt:
#
#   bad_inputs.sh PROGRAM CASE
set -euo pipefail
program=$1 case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data
expected=$here/expected/bad_inputs/$case_name.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run() { REPORT_CASE_DIR=$work bash "$here/run_report_case.sh" "$program" "$expected" null pipe -- "$@"; }

case $case_name in
  directory) mkdir folder && run folder ;;
  dangling_symlink) ln -s nowhere dangling && run dangling ;;
  device) run /dev/null ;;
  huge_file_without_digits)
    # 100 MB of zero bytes (a sparse file, so it costs no disk): read to its end with a
    # one-byte buffer's worth of memory, not the file's.
    truncate -s 100M zeros.bin
    REPORT_MAX_RSS_KB=65536 run zeros.bin
    ;;
  binary_file) cp "$data/binary.bin" . && run binary.bin ;;
  utf16_with_byte_order_mark) cp "$data/utf16.txt" . && run utf16.txt ;;
  ctrl_z_before_81st_digit) cp "$data/ctrl_z.txt" . && run ctrl_z.txt ;;
  odd_names)
    # Missing files whose names printf, a terminal or a UTF-8 decoder could trip over: each
    # must come back verbatim in its load-failure line.
    run '%s%n%x%d' 'name with spaces' $'line\nbreak' $'bad\xff\xfe\x80utf8' ''
    ;;
  name_too_long) run "$(printf 'a%.0s' $(seq 1 5000))" ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
