#!/usr/bin/env bash
# Runs a puzzle fuzzer for a bounded time from the seed inputs, keeping what it learns in a
# scratch folder, never in the project. The seeds are the end-to-end tests' puzzle files, the
# reader's fixtures in seeds/, a few puzzles of each public corpus, named CORPUS.lineN after the
# corpus file and line they were copied from, and every puzzle of the hunted corpora in bench/,
# whose slow paths random inputs seldom reach.
#
#   run_fuzzer.sh FUZZER [SECONDS]   (default 60; any input taking over 5 s counts as a failure)
#
# FUZZ_CORPUS_DIR, if set, names the folder that keeps what the run learns (for a coverage
# report afterwards); it is created if missing. A crashing input is written to the folder the
# script was started from, as crash-*.
set -euo pipefail
fuzzer=$1 seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${FUZZ_CORPUS_DIR:-}" ]; then
  corpus=$FUZZ_CORPUS_DIR
  mkdir -p "$corpus"
else
  corpus=$(mktemp -d)
fi
hunted=$(mktemp -d)
trap 'rm -rf "$hunted"; [ -n "${FUZZ_CORPUS_DIR:-}" ] || rm -rf "$corpus"' EXIT
for file in "$here"/../../bench/hunted*.txt; do
  grep -n -E '^[0-9]{81}' "$file" | while IFS=: read -r line rest; do
    printf '%s\n' "${rest:0:81}" >"$hunted/$(basename "$file" .txt).line$line"
  done
done
"$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
  "$corpus" "$here/seeds" "$here/../e2e/data" "$hunted" 2>&1 |
  grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)' || exit "${PIPESTATUS[0]}"
