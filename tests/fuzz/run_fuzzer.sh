#!/usr/bin/env bash
# Runs a puzzle fuzzer for a bounded time from the seed inputs, keeping what it learns in a
# scratch folder, never in the project. The seeds are the end-to-end tests' puzzle files, the
# reader's fixtures in seeds/, and a few puzzles of each public corpus, named CORPUS.lineN after
# the corpus file and line they were copied from.
#
#   run_fuzzer.sh FUZZER [SECONDS]   (default 60; any input taking over 5 s counts as a failure)
#
# A crashing input is written to the folder the script was started from, as crash-*.
set -euo pipefail
fuzzer=$1 seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
  "$corpus" "$here/seeds" "$here/../e2e/data" 2>&1 |
  grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)' || exit "${PIPESTATUS[0]}"
