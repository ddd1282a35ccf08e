#!/usr/bin/env bash
# Runs the puzzle fuzzer for a bounded time from the seed inputs, keeping what it learns in a
# scratch folder, never in the project.
#
#   run_fuzzer.sh FUZZER [SECONDS]   (default 60; any input taking over 5 s counts as a failure)
set -euo pipefail
fuzzer=$1 seconds=${2:-60}
seeds=$(cd "$(dirname "$0")/seeds" && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cd "$corpus"
"$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
  "$corpus" "$seeds" 2>&1 | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)' || exit "${PIPESTATUS[0]}"
