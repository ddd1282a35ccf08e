#!/usr/bin/env bash
# Configures, builds and runs every test of the project.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=2
cmake -S . -B build -G Ninja -DSUDOKU_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
