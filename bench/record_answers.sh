#!/usr/bin/env bash
# Gives each puzzle of the corpora named the answer of the base engine (default 7b42ec3), in
# place: `answer=` and 81 digits, or `answer=none`, after the puzzle's digits. Lines that have
# an answer keep it; one that the engine answers otherwise is reported, and the file is left as
# it was. The tests check every recorded answer against the solver.
#
#   bash bench/record_answers.sh [--base REV] CORPUS...
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=7b42ec3
if [ "${1:-}" = --base ]; then
  base=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: record_answers.sh [--base REV] CORPUS..." >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$repo/bench/build_engines.sh" "$base" "$base" "$work" >/dev/null
g++ -std=c++17 -O2 -Wall -Wextra -fno-exceptions -I"$repo" "$repo/bench/record_answers.cc" -ldl \
    -o "$work/record_answers"
status=0
for corpus in "$@"; do
  if "$work/record_answers" "$work/old.so" "$corpus" >"$work/recorded"; then
    cp "$work/recorded" "$corpus"
  else
    echo "record_answers.sh: $corpus left as it was" >&2
    status=1
  fi
done
exit "$status"
