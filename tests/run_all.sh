#!/usr/bin/env bash
# Configures, builds and runs every test of the project:
#   1. the native build: unit, differential and report tests;
#   2. the solver's tests under Valgrind's memcheck, built again with the solver's asserts on;
#   3. in a clone of the current commit, made in an empty temporary folder: README's first
#      command where GoogleTest cannot be found and README's "Using it" lines after it, then
#      the same native build and tests as in 1 (the suite must need nothing outside the
#      repository);
#   4. the same suite built as 32-bit x86 (-m32) and run under QEMU's user-mode emulator, which
#      binfmt_misc starts for every 32-bit program (as root, where the kernel runs no 32-bit
#      code itself);
#   5. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang), with the
#      solver's asserts on, then the fast puzzle fuzzer for FUZZ_SECONDS (default 60) and the
#      differential fuzzer, which also runs the plain reference, for DIFFERENTIAL_FUZZ_SECONDS
#      (default 30);
#   6. the Debian package, checked by lintian, installed with dpkg, run and removed again. This
#      changes the system's packages, so it runs only as root and only under CI=true or
#      SUDOKU_TEST_DEB=1;
#   7. the Windows builds: a zip of each, and each program's report tests under Wine, in one
#      Wine prefix, the 32-bit one in Wine's WoW64 mode, with Wine's 32-bit DLLs.
# Stages whose tools are missing are skipped with a message, except under CI=true, where every
# stage is required. tests/install_test_tools.sh installs the tools, as root, on Debian 12.
# A stage that fails does not stop the others: the run ends with a summary of every stage and
# its time, and exits non-zero if any stage failed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=2
run_started=$SECONDS
# Each stage runs in a subshell of its own, where a failing command ends that stage alone;
# `skip REASON` ends it as skipped, and `note TEXT` adds to its line in the summary.
notes=$(mktemp)
skipped_why=$(mktemp)
trap 'rm -f "$notes" "$skipped_why"' EXIT
summary=()
passed=0 failed=0 skipped=0
# A stage is skipped only through skip: a command of its own that exits 77 (libFuzzer does, on
# a crash) fails it.
skip() {
  echo "SKIPPED: $1"
  echo "$1" >"$skipped_why"
  exit 77
}
note() { echo "$1" >>"$notes"; }
missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED: $1 is missing, and every stage is required under CI"
    exit 1
  fi
  skip "$1 is not installed (tests/install_test_tools.sh installs it)"
}
run_stage() {
  local name=$1 function=$2 started=$SECONDS status
  printf '\n=== %s\n' "$name"
  : >"$notes"
  : >"$skipped_why"
  set +e
  (set -e; "$function")
  status=$?
  set -e
  local took="$((SECONDS - started)) s" detail
  detail=$(awk 'NR > 1 { printf "; " } { printf "%s", $0 }' "$notes")
  [ "$status" -eq 77 ] && [ -s "$skipped_why" ] && status=skipped
  case $status in
    0) passed=$((passed + 1)); summary+=("passed   $name, $took${detail:+ ($detail)}") ;;
    skipped) skipped=$((skipped + 1)); summary+=("skipped  $name: $(cat "$skipped_why")") ;;
    *) failed=$((failed + 1)); summary+=("FAILED   $name, $took (exit status $status; its output is above)") ;;
  esac
}

native_stage() {
  cmake -S . -B build -G Ninja -DSUDOKU_WERROR=ON
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure -j "$jobs"
}

# Memcheck sees what the sanitizers do not: a decision taken on memory never written. The hunted
# corpora and the decision's cases reach every part of the decision; the differential tests,
# which run the plain reference too, would take minutes here and are left to the other stages.
# The tests are built in a folder of their own with the solver's asserts on (RelWithDebInfo
# without its NDEBUG), so that each precondition the searches state is checked on the way.
memcheck_stage() {
  command -v valgrind >/dev/null || missing "valgrind"
  cmake -S . -B build-asserts -G Ninja -DCMAKE_CXX_COMPILER=g++ -DSUDOKU_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g"
  cmake --build build-asserts -j "$jobs" --target sudoku_tests decision_tests
  # The bound's test on the grids the fixed-order search alone decides within 20 000 units.
  SUDOKU_BOUND_ORDER_LIMIT=20000 valgrind -q --error-exitcode=1 build-asserts/tests/sudoku_tests \
    --gtest_filter='HuntedCorpora.*:Solve.*:FillForcedSingles.*:LearningSearch.*:FreeSearch.*:Board.*:Propagation.*:DecisionBound.*'
  valgrind -q --error-exitcode=1 build-asserts/tests/decision_tests
}

# Nothing beside the clone (no ../shared/puzzles) and nothing uncommitted: what a newcomer who
# clones the project gets. Only the native stage runs here; the others test the same files.
# The checkout may belong to another user than the one running the tests (as in CI containers),
# which git otherwise refuses to read.
fresh_clone_stage() {
  local commit
  if ! command -v git >/dev/null ||
     ! commit=$(git -c safe.directory="$PWD" rev-parse --verify -q HEAD); then
    if [ "${CI:-}" = true ]; then
      echo "FAILED: git or a git checkout is missing, and every stage is required under CI"
      exit 1
    fi
    skip "needs git and a git checkout of the project"
  fi
  note "commit $(git -c safe.directory="$PWD" rev-parse --short HEAD)"
  fresh=$(mktemp -d)
  trap 'rm -rf "$fresh"' EXIT
  git -c safe.directory="$PWD" clone -q --no-checkout "$PWD" "$fresh/sudoku-solver"
  git -C "$fresh/sudoku-solver" checkout -q --detach "$commit"
  # First, README's first command as written, where GoogleTest cannot be found: it must build
  # the program alone and print the example's report. Its build folder is set up beforehand
  # with the finder turned off for GoogleTest, a setting the command's own configure keeps.
  readme_build=$(awk '/^```/ { getline; print; exit }' "$fresh/sudoku-solver/README.md")
  echo "README's first command: $readme_build"
  (cd "$fresh/sudoku-solver" &&
   env -u CI cmake -S . -B build -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null &&
   env -u CI bash -c "$readme_build" 2>report.txt </dev/null >configure.txt) ||
    { echo "FAILED: README's first command"; exit 1; }
  grep -q "GoogleTest not found" "$fresh/sudoku-solver/configure.txt" ||
    { echo "FAILED: configuring without GoogleTest did not say the tests were left out"; exit 1; }
  # A helper of the report tests, which needs no GoogleTest: built only by building everything.
  [ ! -e "$fresh/sudoku-solver/build/tests/e2e/slow_nonblocking_reader" ] ||
    { echo "FAILED: README's first command built more than the program"; exit 1; }
  LC_ALL=C grep -q $'^\x89\xf0 - ' "$fresh/sudoku-solver/report.txt" ||
    { echo "FAILED: README's first command printed no solution"; exit 1; }
  # Then README's "Using it" lines, as pasted right after it.
  bash "$fresh/sudoku-solver/tests/usage_examples_test.sh" "$fresh/sudoku-solver/build"
  rm -rf "$fresh/sudoku-solver/build" "$fresh/sudoku-solver/report.txt" \
    "$fresh/sudoku-solver/configure.txt"
  cmake -S "$fresh/sudoku-solver" -B "$fresh/sudoku-solver/build" -G Ninja -DSUDOKU_WERROR=ON
  cmake --build "$fresh/sudoku-solver/build" -j "$jobs"
  ctest --test-dir "$fresh/sudoku-solver/build" --output-on-failure -j "$jobs"
}

i386_stage() {
  probe=$(mktemp -d)
  trap 'rm -rf "$probe"' EXIT
  printf '#include <string>\nint main() { return std::string("32").size() == 2 ? 0 : 1; }\n' \
    >"$probe/probe.cc"
  [ -x /usr/bin/qemu-i386-static ] && [ -f /usr/src/googletest/CMakeLists.txt ] &&
    g++ -m32 "$probe/probe.cc" -o "$probe/probe" 2>/dev/null ||
    missing "the 32-bit compilers, QEMU and GoogleTest's sources (gcc-multilib, g++-multilib, qemu-user-static, googletest)"
  if ! bash tests/enable_i386_emulation.sh "$probe/probe"; then
    if [ "${CI:-}" = true ]; then
      echo "FAILED: binfmt_misc cannot run 32-bit programs here, and every stage is required under CI"
      exit 1
    fi
    skip "binfmt_misc cannot run 32-bit programs here (needs root)"
  fi
  # GoogleTest built -m32 inside this build tree: find_package would otherwise take the
  # system's 64-bit library. The benchmark library exists only as 64-bit, so it is left out.
  gtest=build-i386/googletest
  cmake -S /usr/src/googletest -B "$gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32 -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$PWD/$gtest" -DCMAKE_INSTALL_LIBDIR=lib
  cmake --build "$gtest-build" -j "$jobs"
  cmake --install "$gtest-build" >/dev/null
  cmake -S . -B build-i386 -G Ninja -DSUDOKU_WERROR=ON -DCMAKE_CXX_FLAGS=-m32 \
    -DGTest_DIR="$PWD/$gtest/lib/cmake/GTest" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  cmake --build build-i386 -j "$jobs"
  for program in build-i386/sudoku-solver build-i386/tests/sudoku_tests; do
    [ "$(od -An -j4 -N1 -tu1 "$program" | tr -d ' ')" = 1 ] ||
      { echo "FAILED: $program is not a 32-bit program"; exit 1; }
  done
  # Emulated, the plain reference solver and the fixed-order search alone are several times
  # slower: compare fewer of the hardest puzzles (most of the multi-solution set still is),
  # and hold the bound on fewer. The many-files run is kept whole: it takes some 20 seconds
  # emulated.
  SUDOKU_REFERENCE_NODE_LIMIT=20000 SUDOKU_BOUND_ORDER_LIMIT=200000 \
    ctest --test-dir build-i386 --output-on-failure -j "$jobs"
}

sanitizer_stage() {
  probe=$(mktemp -d)
  trap 'rm -rf "$probe"' EXIT
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cc"
  command -v clang++ >/dev/null &&
    clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cc" -o "$probe/probe" 2>/dev/null ||
    missing "clang with libFuzzer and the sanitizer runtimes (clang, libclang-rt-14-dev)"
  # RelWithDebInfo without its NDEBUG: the solver's asserts stay on.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" \
    -DSUDOKU_WERROR=ON -DSUDOKU_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake --build build-sanitize -j "$jobs"
  # The plain reference solver and the fixed-order search alone are many times slower here:
  # compare fewer of the hardest puzzles, and hold the bound on fewer.
  SUDOKU_REFERENCE_NODE_LIMIT=20000 SUDOKU_BOUND_ORDER_LIMIT=200000 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
  bash tests/fuzz/run_fuzzer.sh "$PWD/build-sanitize/tests/fuzz/puzzle_fuzzer" "${FUZZ_SECONDS:-60}"
  bash tests/fuzz/run_fuzzer.sh "$PWD/build-sanitize/tests/fuzz/differential_fuzzer" \
    "${DIFFERENTIAL_FUZZ_SECONDS:-30}"
}

deb_stage() {
  if [ "${CI:-}" != true ] && [ "${SUDOKU_TEST_DEB:-}" != 1 ]; then
    skip "installs a package on this system; set SUDOKU_TEST_DEB=1 (as root) to run it"
  fi
  [ "$(id -u)" = 0 ] && command -v dpkg-shlibdeps >/dev/null && command -v lintian >/dev/null ||
    missing "root, dpkg-dev and lintian"
  bash tests/deb_package_test.sh build
}

# Both programs' tests run in one Wine prefix, build-wine-prefix, made by the 64-bit Wine (see
# tests/e2e/wine_prefix.sh). The toolchain file is named only when a build folder is first
# configured: CMake reads it then and never again.
windows_stage() {
  command -v i686-w64-mingw32-g++ >/dev/null && command -v x86_64-w64-mingw32-g++ >/dev/null &&
    [ -x /usr/lib/wine/wine64 ] ||
    missing "the mingw-w64 cross compilers and Wine (g++-mingw-w64-i686, g++-mingw-w64-x86-64, wine64)"
  # The 32-bit program runs in Wine's WoW64 mode, with Wine's 32-bit DLLs from where
  # tests/install_test_tools.sh unpacks them; without them it is only built and checked.
  wine_i386_dlls=${WINE_I386_DLLS:-/opt/sudoku-solver-tests/libwine-i386/usr/lib/i386-linux-gnu/wine}
  if [ ! -f "$wine_i386_dlls/i386-windows/ntdll.dll" ]; then
    if [ "${CI:-}" = true ]; then
      echo "FAILED: Wine's 32-bit DLLs are missing from $wine_i386_dlls, and every stage is required under CI"
      exit 1
    fi
    echo "SKIPPED: running the 32-bit program: Wine's 32-bit DLLs are not in $wine_i386_dlls (tests/install_test_tools.sh unpacks them)"
    note "the 32-bit program built but not run: Wine's 32-bit DLLs are missing"
  fi
  for arch in i686 x86_64; do
    settings=(-DSUDOKU_WERROR=ON -DSUDOKU_WINE_PREFIX="$PWD/build-wine-prefix")
    [ -f "build-win-$arch/CMakeCache.txt" ] ||
      settings+=(-DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake")
    [ "$arch" = i686 ] && settings+=(-DSUDOKU_WINE_I386_DLLS="$wine_i386_dlls")
    cmake -S . -B "build-win-$arch" -G Ninja "${settings[@]}"
    cmake --build "build-win-$arch" -j "$jobs"
    (cd "build-win-$arch" && cpack)
    contents=$(cd "build-win-$arch" && cmake -E tar tf sudoku-solver-*.zip | sort | tr '\n' ' ')
    echo "zip: $contents"
    [ "$contents" = "LICENSE.txt README.txt sudoku-solver.exe " ] ||
      { echo "FAILED: unexpected zip contents"; exit 1; }
    (cd "build-win-$arch" && sha256sum --check --strict sudoku-solver-*.zip.sha256)
    ctest --test-dir "build-win-$arch" --output-on-failure -j "$jobs"
  done
}

run_stage "Native build and tests" native_stage
run_stage "The solver's tests under Valgrind's memcheck" memcheck_stage
run_stage "Native build and tests in a fresh clone" fresh_clone_stage
run_stage "32-bit build and tests under QEMU" i386_stage
run_stage "Sanitizer build and tests, then fuzzing" sanitizer_stage
run_stage "Debian package" deb_stage
run_stage "Windows builds" windows_stage

total=$((SECONDS - run_started))
printf '\n=== Summary\n'
printf '%s\n' "${summary[@]}"
echo "Total time: $((total / 60)) min $((total % 60)) s"
echo "Stages: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
