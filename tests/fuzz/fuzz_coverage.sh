#!/usr/bin/env bash
# Reports the line coverage of the solver's files that a fuzz run reached: builds the puzzle
# fuzzer with clang's source-based coverage (in build-fuzz-coverage), replays the folders given
# (a run's FUZZ_CORPUS_DIR, or any inputs) without fuzzing, and prints llvm-cov's report for
# solver/.
#
#   fuzz_coverage.sh FOLDER...
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ $# -eq 0 ]; then
  echo "usage: fuzz_coverage.sh FOLDER..." >&2
  exit 2
fi
build=build-fuzz-coverage
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DSUDOKU_FUZZ=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping" \
  >/dev/null
cmake --build "$build" --target puzzle_fuzzer >/dev/null
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
LLVM_PROFILE_FILE="$profile/run.profraw" "$build/tests/fuzz/puzzle_fuzzer" -runs=0 "$@" \
  >/dev/null 2>&1
llvm-profdata merge -sparse "$profile/run.profraw" -o "$profile/run.profdata"
llvm-cov report "$build/tests/fuzz/puzzle_fuzzer" -instr-profile="$profile/run.profdata" \
  solver/*.cc
