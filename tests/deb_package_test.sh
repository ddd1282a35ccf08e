#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR, installs it with dpkg, runs the installed program
# and finds its manual page, then removes the package and checks that nothing is left behind.
# Changes the system's packages, so it needs root.
#
#   deb_package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/sudoku-solver_*.deb)
echo "package: $package ($(stat -c %s "$package") bytes)"
dpkg-deb --field "$package" Depends

if dpkg -s sudoku-solver >/dev/null 2>&1; then
  echo "sudoku-solver is already installed on this system; not touching it"
  exit 1
fi
dpkg -i "$package"
trap 'dpkg -r sudoku-solver >/dev/null 2>&1 || true' EXIT

failed=0
[ "$(command -v sudoku-solver)" = /usr/bin/sudoku-solver ] || { echo "not on the PATH"; failed=1; }
bash "$here/e2e/run_report_case.sh" /usr/bin/sudoku-solver "$here/e2e/expected/solvable.txt" \
  null pipe -- solvable.txt || failed=1
if command -v man >/dev/null; then
  man -w sudoku-solver || { echo "man does not find the page"; failed=1; }
fi

files=$(dpkg -L sudoku-solver | grep -E '/(bin/sudoku-solver|sudoku-solver\.1)$')
dpkg -r sudoku-solver
trap - EXIT
for file in $files; do
  [ ! -e "$file" ] || { echo "left behind: $file"; failed=1; }
done
if dpkg -s sudoku-solver 2>/dev/null | grep -q '^Status: install'; then
  echo "still installed"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "installed, ran and removed cleanly"
exit "$failed"
