#!/usr/bin/env bash
# Makes the Wine prefix the Windows programs' tests run in, or brings it up to date, and starts
# the wineserver and Wine session the suite's runs share; with `stop`, ends them again.
#
#   wine_prefix.sh PREFIX [I386_DLLS]
#   wine_prefix.sh stop PREFIX
#
# The prefix is made by the 64-bit Wine alone, without its 32-bit DLLs: made with them, Wine
# copies all of them into it, 1.3 GB in place of 0.7. I386_DLLS, the folder of Wine's 32-bit
# DLLs (WINEDLLPATH of the 32-bit program's runs), gives the 32-bit programs what they load
# from syswow64: the DLLs they import, kernel32 and msvcrt (tests/check_windows_executable.sh
# allows no others), and the two those load, kernelbase and ntdll. So one prefix serves both
# programs.
#
# Debian's wineserver command starts the server with -p0: it ends the moment the last Wine
# process does, and the next run starts a new server and a new Wine session (wineboot and its
# services), which takes it a second or more, and fails now and then with exit status 1 and
# nothing printed. So the suite's server is started here, persistent (the last -p given wins),
# and one warm-up run starts the session; every compared run then finds both ready. A server
# whose suite never stopped it ends a minute after its last run.
set -euo pipefail
if [ "$1" = stop ]; then
  export WINEPREFIX=$2
  /usr/lib/wine/wineserver -k || true
  /usr/lib/wine/wineserver -w
  exit 0
fi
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

# Started with no descriptor of the test's own, so that the test ends when this script does.
/usr/lib/wine/wineserver -p60 </dev/null >/dev/null 2>&1
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
