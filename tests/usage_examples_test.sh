#!/usr/bin/env bash
# Runs every usage example of the README and the manual page: the command lines that start with
# "sudoku-solver" in the README's shell blocks (run from the project's top folder) and in the
# manual page's EXAMPLES (run beside a puzzle.txt). Each must exit 0 and end its report with
# the Enter prompt; an example that reads a key gets an empty standard input.
#
#   usage_examples_test.sh PROGRAM_DIR
set -uo pipefail
program_dir=$1
top=$(cd "$(dirname "$0")/.." && pwd)
export PATH="$program_dir:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top/examples/puzzle.txt" "$work/puzzle.txt"

readme_examples=$(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside && /^sudoku-solver / { print }' "$top/README.md")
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
run_examples "$work" "$manual_examples"
[ "$count" -ge 3 ] || { echo "found only $count examples"; failed=$((failed + 1)); }
[ "$failed" -eq 0 ]
