#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR, checks it against the SHA-256 file written beside
# it and has lintian find no error and no warning in it. Then installs it with dpkg, runs the
# installed program, finds its manual page and checks that the changelog's latest entry is this
# version; removes the package and checks that nothing is left behind. Changes the system's
# packages, so it needs root.
#
#   deb_package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/sudoku-solver_*.deb)
echo "package: $package ($(stat -c %s "$package") bytes)"
dpkg-deb --field "$package" Depends
(cd "$build" && sha256sum --check --strict "$(basename "$package").sha256")

failed=0
# lintian's notice that it runs as root is about this machine, not the package.
if report=$(lintian --fail-on error,warning "$package" 2>&1); then
  echo "lintian: no error, no warning"
else
  echo "lintian reports errors or warnings:"
  failed=1
fi
printf '%s\n' "$report" | grep -v '^running with root privileges' || true

if dpkg -s sudoku-solver >/dev/null 2>&1; then
  echo "sudoku-solver is already installed on this system; not touching it"
  exit 1
fi
dpkg -i "$package"
trap 'dpkg -r sudoku-solver >/dev/null 2>&1 || true' EXIT

[ "$(command -v sudoku-solver)" = /usr/bin/sudoku-solver ] || { echo "not on the PATH"; failed=1; }
bash "$here/e2e/run_report_case.sh" /usr/bin/sudoku-solver "$here/e2e/expected/solvable.txt" \
  null pipe -- solvable.txt || failed=1
if command -v man >/dev/null; then
  man -w sudoku-solver || { echo "man does not find the page"; failed=1; }
fi

doc=/usr/share/doc/sudoku-solver
files="/usr/bin/sudoku-solver /usr/share/man/man1/sudoku-solver.1.gz $doc/copyright $doc/changelog.gz"
listed=$(dpkg -L sudoku-solver)
for file in $files; do
  grep -qx "$file" <<<"$listed" || { echo "not in the package: $file"; failed=1; }
done
logged=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
version=$(dpkg-deb --field "$package" Version)
[ "$logged" = "$version" ] ||
  { echo "the changelog's latest entry is $logged, the package is $version"; failed=1; }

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
