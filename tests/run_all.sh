#!/usr/bin/env bash
# Configures, builds and runs every test of the project:
#   1. the native build: unit, differential and report tests;
#   2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang), then the
#      puzzle fuzzer for FUZZ_SECONDS (default 60);
#   3. the Debian package, installed with dpkg, run and removed again. This changes the
#      system's packages, so it runs only as root and only under CI=true or SUDOKU_TEST_DEB=1;
#   4. the Windows builds: a zip of each, the 64-bit program's report tests under Wine, the
#      32-bit program checked without running it (this machine's kernel cannot run 32-bit code).
# Stages whose tools are missing are skipped with a message, except under CI=true, where every
# stage is required (.ci/run installs the tools).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=2
stage() { printf '\n=== %s\n' "$*"; }
missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED: $1 is missing, and every stage is required under CI"
    exit 1
  fi
  echo "SKIPPED: $1 is not installed (.ci/run installs it)"
}

stage "Native build and tests"
cmake -S . -B build -G Ninja -DSUDOKU_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

stage "Sanitizer build and tests, then fuzzing"
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/probe.cc"
if command -v clang++ >/dev/null &&
   clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cc" -o "$probe/probe" 2>/dev/null; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUDOKU_WERROR=ON -DSUDOKU_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake --build build-sanitize -j "$jobs"
  # The plain reference solver is many times slower here; compare fewer of the hardest puzzles.
  SUDOKU_REFERENCE_NODE_LIMIT=20000 ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
  bash tests/fuzz/run_fuzzer.sh "$PWD/build-sanitize/tests/fuzz/puzzle_fuzzer" "${FUZZ_SECONDS:-60}"
else
  missing "clang with libFuzzer and the sanitizer runtimes (clang, libclang-rt-14-dev)"
fi
rm -rf "$probe"

stage "Debian package"
if [ "${CI:-}" != true ] && [ "${SUDOKU_TEST_DEB:-}" != 1 ]; then
  echo "SKIPPED: installs a package on this system; set SUDOKU_TEST_DEB=1 (as root) to run it"
elif [ "$(id -u)" = 0 ] && command -v dpkg-shlibdeps >/dev/null; then
  bash tests/deb_package_test.sh build
else
  missing "root and dpkg-dev"
fi

stage "Windows builds"
if command -v i686-w64-mingw32-g++ >/dev/null && command -v x86_64-w64-mingw32-g++ >/dev/null &&
   [ -x /usr/lib/wine/wine64 ]; then
  for arch in i686 x86_64; do
    cmake -S . -B "build-win-$arch" -G Ninja -DSUDOKU_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake"
    cmake --build "build-win-$arch" -j "$jobs"
    (cd "build-win-$arch" && cpack)
    contents=$(cd "build-win-$arch" && cmake -E tar tf sudoku-solver-*.zip | sort | tr '\n' ' ')
    echo "zip: $contents"
    [ "$contents" = "README.txt sudoku-solver.exe " ] || { echo "FAILED: unexpected zip contents"; exit 1; }
    ctest --test-dir "build-win-$arch" --output-on-failure -j "$jobs"
  done
else
  missing "the mingw-w64 cross compilers and Wine (g++-mingw-w64-i686, g++-mingw-w64-x86-64, wine64)"
fi
