#!/usr/bin/env bash
# Checks a Windows build of the program without running it: a console executable of the
# expected kind, with the 1 MB stack reserve, importing nothing beyond the DLLs Windows ships.
#
#   check_windows_executable.sh PROGRAM.exe OBJDUMP pe32|pe32+
set -uo pipefail
program=$1 objdump=$2 kind=$3

headers=$("$objdump" -p "$program") || { echo "cannot read $program"; exit 1; }
failed=0
expect() {
  if ! grep -qE "$1" <<<"$headers"; then
    echo "missing from the headers: $1"
    failed=1
  fi
}
case $kind in
  pe32) expect 'file format pei-i386' ;;
  pe32+) expect 'file format pei-x86-64' ;;
esac
expect '^Subsystem[[:space:]]+0+3[[:space:]]+\(Windows CUI\)'
expect '^SizeOfStackReserve[[:space:]]+0*100000$'
imports=$(grep -E 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort -u)
for dll in $imports; do
  case $dll in
    kernel32.dll | msvcrt.dll) ;;
    *) echo "unexpected DLL import: $dll"; failed=1 ;;
  esac
done
[ -n "$imports" ] || { echo "no DLL imports found"; failed=1; }
echo "$program:" $imports
exit "$failed"
