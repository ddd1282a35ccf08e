#!/usr/bin/env bash
# Installs the build into a scratch prefix, runs the installed program on an example puzzle and
# renders the installed (compressed) manual page, which must produce no warnings. The license and
# the changelog go to share/doc/sudoku-solver, named after the package, not the CMake project.
# Without man (outside CI) the rest still runs, and the test then ends as skipped (exit status
# 77), never as passed.
#
#   install_test.sh BUILD_DIR
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
failed=0
page=share/man/man1/sudoku-solver.1.gz
for file in bin/sudoku-solver "$page" share/doc/sudoku-solver/copyright \
            share/doc/sudoku-solver/changelog.gz; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; failed=1; }
done

bash "$here/e2e/run_report_case.sh" "$prefix/bin/sudoku-solver" "$here/e2e/expected/solvable.txt" \
  null pipe -- solvable.txt || failed=1

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$page" 2>&1 >"$prefix/rendered")
  if [ -n "$warnings" ]; then
    echo "the manual page renders with warnings:"
    echo "$warnings"
    failed=1
  fi
  for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" "$prefix/rendered" || { echo "manual page lacks $section"; failed=1; }
  done
elif [ "${CI:-}" = true ]; then
  echo "man is missing, and the manual page check is required under CI"
  failed=1
elif [ "$failed" -eq 0 ]; then
  echo "SKIPPED manual page check: man is not installed (tests/install_test_tools.sh installs man-db); the rest passed"
  exit 77
fi
exit "$failed"
