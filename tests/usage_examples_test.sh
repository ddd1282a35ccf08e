#!/usr/bin/env bash
# Runs every usage example of the README and the manual page. The README's are the lines of its
# shell blocks, run from the project's top folder as a user pastes them after README's first
# command, with build/ standing for PROGRAM_DIR and nothing added to the PATH; the manual page's
# are the lines of its EXAMPLES that start with the installed "sudoku-solver", run beside a
# puzzle.txt with PROGRAM_DIR on the PATH. Each must exit 0 and end its report with the Enter
# prompt; an example that reads a key gets an empty standard input.
#
#   usage_examples_test.sh PROGRAM_DIR
set -uo pipefail
program_dir=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top/examples/puzzle.txt" "$work/puzzle.txt"

readme_examples=$(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside && NF { print }' "$top/README.md" |
  while IFS= read -r line; do
    if [[ $line == build/sudoku-solver* ]]; then
      line=$(printf '%q' "$program_dir/sudoku-solver")${line#build/sudoku-solver}
    fi
    printf '%s\n' "$line"
  done)
# In the manual page a minus sign is written \-.
manual_examples=$(awk '/^\.SH EXAMPLES/ { inside = 1; next } /^\.SH / { inside = 0 } inside && /^sudoku-solver / { print }' "$top/doc/sudoku-solver.1" | sed 's/\\-/-/g')

count=0 failed=0
run_examples() {
  local folder=$1 examples=$2 example output
  while IFS= read -r example; do
    [ -n "$example" ] || continue
    count=$((count + 1))
    output=$(cd "$folder" && bash -c "$example" 2>&1 </dev/null)
    status=$?
    if [ "$status" -ne 0 ] || [[ "$output" != *Enter* ]]; then
      echo "example failed (status $status): $example"
      printf '%s\n' "$output" | head -5
      failed=$((failed + 1))
    else
      echo "ok: $example"
    fi
  done <<<"$examples"
}
run_examples "$top" "$readme_examples"
PATH="$program_dir:$PATH" run_examples "$work" "$manual_examples"
[ "$count" -ge 3 ] || { echo "found only $count examples"; failed=$((failed + 1)); }
[ "$failed" -eq 0 ]
