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
# The 32-bit Windows program's run needs a package of the i386 architecture (below). The
# architecture stays added: `dpkg --remove-architecture i386` takes it away again once no i386
# package is installed.
dpkg --add-architecture i386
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
# were written on, but for wine32:i386 (see below), which the trailing '-' keeps out. Where it is
# not there to remove, apt says so on every run; that one line is dropped.
install g++-mingw-w64-i686 g++-mingw-w64-x86-64
apt-get install -y -q wine64 wine32:i386- |
  { grep -vxF "Package 'wine32:i386' is not installed, so not removed" || true; }
# The 32-bit program runs in wine64's WoW64 mode, given Wine's 32-bit DLLs: those of
# libwine:i386, unpacked into a folder of their own (WINE_I386_DLLS in tests/run_all.sh) rather
# than installed. Installed, with wine32 (kept out above), the 32-bit loader would become the
# one Wine starts, and it needs a kernel or an emulator that runs 32-bit Linux code.
wine_i386_root=/opt/sudoku-solver-tests/libwine-i386
wine_version=$(dpkg-query -W -f='${Version}' wine64)
if [ "$(cat "$wine_i386_root/version" 2>/dev/null)" != "$wine_version" ]; then
  download=$(mktemp -d)
  # apt downloads as its own user, _apt, where that user may write; elsewhere it warns and
  # downloads as root.
  if id _apt >/dev/null 2>&1; then chown _apt "$download"; fi
  (cd "$download" && apt-get download -q "libwine:i386=$wine_version")
  rm -rf "$wine_i386_root"
  mkdir -p "$wine_i386_root"
  dpkg-deb -x "$download"/libwine_*_i386.deb "$wine_i386_root"
  echo "$wine_version" >"$wine_i386_root/version"
  rm -rf "$download"
fi
# Valgrind's memcheck runs the solver's tests.
install valgrind
# strace traces the report's writes and the file reads (tests/e2e).
install strace
# The engine diagram's check renders doc/engine.dot again: Graphviz, and the font its layout is
# measured in, pinned so that the committed SVG keeps matching.
install graphviz fontconfig fonts-dejavu-core=2.37-6
# git clones the project into an empty folder for the fresh-clone stage.
install git
