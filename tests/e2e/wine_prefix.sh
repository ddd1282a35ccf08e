#!/usr/bin/env bash
# Makes the Wine prefix the Windows programs' tests run in, or brings it up to date, and waits
# until Wine has finished with it, so that no compared run meets Wine's first-run notice or a
# prefix still being written.
#
#   wine_prefix.sh PREFIX [I386_DLLS]
#
# The prefix is made by the 64-bit Wine alone, without its 32-bit DLLs: made with them, Wine
# copies all of them into it, 1.3 GB in place of 0.7. I386_DLLS, the folder of Wine's 32-bit
# DLLs (WINEDLLPATH of the 32-bit program's runs), gives the 32-bit programs what they load
# from syswow64: the DLLs they import, kernel32 and msvcrt (tests/check_windows_executable.sh
# allows no others), and the two those load, kernelbase and ntdll. So one prefix serves both
# programs.
set -euo pipefail
prefix=$1 i386_dlls=${2:-}
export WINEPREFIX=$prefix WINEDEBUG=-all
unset WINEDLLPATH

log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$SECONDS
# Wine's own processes outlive wineboot; wineserver -w waits for the last of them.
status=0
/usr/lib/wine/wine64 wineboot --init </dev/null >"$log" 2>&1 || status=$?
/usr/lib/wine/wineserver -w
cat "$log"
[ "$status" -eq 0 ] || { echo "wineboot --init failed with exit status $status"; exit 1; }
echo "Wine prefix $prefix ready after $((SECONDS - started)) s"

if [ -n "$i386_dlls" ]; then
  syswow64=$prefix/drive_c/windows/syswow64
  for dll in ntdll kernelbase kernel32 msvcrt; do
    cmp -s "$i386_dlls/i386-windows/$dll.dll" "$syswow64/$dll.dll" ||
      cp "$i386_dlls/i386-windows/$dll.dll" "$syswow64/$dll.dll"
  done
fi
