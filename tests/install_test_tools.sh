#!/usr/bin/env bash
# Installs, on Debian 12, everything tests/run_all.sh needs for all of its stages. The program
# itself needs only a C++17 compiler, CMake and Ninja (g++, cmake, ninja-build). Needs root:
# run as another user, it asks sudo where sudo is installed.
#
#   install_test_tools.sh
set -euo pipefail

if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo "$0" "$@"
  fi
  echo "install_test_tools.sh installs Debian packages and needs root; run it as root"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
install() { apt-get install -y -q --no-install-recommends "$@"; }

# The program, the native tests and the benchmarks; man-db and groff-base read the manual page,
# dpkg-dev and lintian build and check the Debian package.
install cmake ninja-build g++ libgtest-dev libbenchmark-dev \
  bsdutils coreutils diffutils sed time file man-db groff-base dpkg-dev lintian
# The sanitizer build and the fuzzers: clang with its runtimes.
install clang libclang-rt-14-dev
# The 32-bit stage: multilib compilers, QEMU's user-mode emulator, GoogleTest's sources.
install gcc-multilib g++-multilib qemu-user-static googletest
# The Windows builds, and Wine with what it recommends, as on the machines the Windows tests
# were written on.
install g++-mingw-w64-i686 g++-mingw-w64-x86-64
apt-get install -y -q wine64
# Valgrind's memcheck runs the solver's tests.
install valgrind
# strace traces the report's writes and the file reads (tests/e2e).
install strace
# The engine diagram's check renders doc/engine.dot again: Graphviz, and the font its layout is
# measured in, pinned so that the committed SVG keeps matching.
install graphviz fontconfig fonts-dejavu-core=2.37-6
# git clones the project into an empty folder for the fresh-clone stage.
install git
