#!/usr/bin/env bash
# Builds the solver of a base commit and of this working tree (or of another commit), each as a
# shared object exporting only engine_solve (bench/engine_entry.h), for the tools that load both
# into one process: compare_engines.sh and hunt_ratio.sh.
#
#   bash bench/build_engines.sh BASE NEW DIR
#
# BASE  the old engine's commit
# NEW   the new engine's commit; empty for the working tree as it is, uncommitted edits included
# DIR   an existing folder; receives old.so and new.so, and the two source trees
#
# NEW_ENGINE_FLAGS, if set, adds compiler flags to the new engine's build only: -DSUDOKU_WITHOUT_...
# leaves a part out of it (solver/instrumentation.h), as bench/ablate.sh does.
#
# It prints which engines these are, a line each ("old engine: ...", "new engine: ..."). Each
# engine is solver/*.cc (and the platform file the reader needs) of its tree plus
# bench/engine_entry.cc of this one, compiled with the Release build's flags. Exit status: 0 when
# both are built, 2 on a usage or build error.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: build_engines.sh BASE NEW DIR" >&2
  exit 2
fi
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=$1
new=$2
work=$3

# A tree holds only what an engine is built from: solver/ and platform/.
export_tree() {
  local rev=$1 into=$2
  mkdir -p "$into"
  if [ -z "$rev" ]; then
    cp -r "$repo/solver" "$repo/platform" "$into/"
  else
    git -C "$repo" archive "$rev" solver platform | tar -x -C "$into"
  fi
}

# The Release build's flags, so the figures are those of the shipped program; -z defs makes a
# missing symbol a build error rather than a dlopen failure.
# shellcheck disable=SC2054  # the commas of -Wl,-z,defs are the linker's, not array separators
engine_flags=(-std=c++17 -O3 -DNDEBUG -fno-exceptions -Wall -Wextra -fPIC -fvisibility=hidden
              -shared -Wl,-z,defs)
build_engine() {
  local tree=$1 output=$2
  shift 2
  mkdir -p "$tree/bench"
  cp "$repo/bench/engine_entry.h" "$repo/bench/engine_entry.cc" "$tree/bench/"
  # Trees before solve.h declared solve in search.h.
  if [ ! -f "$tree/solver/solve.h" ]; then
    echo '#include "solver/search.h"' >"$tree/solver/solve.h"
  fi
  local sources=("$tree"/solver/*.cc "$tree/bench/engine_entry.cc")
  if [ -f "$tree/platform/platform_posix.cc" ]; then sources+=("$tree/platform/platform_posix.cc"); fi
  g++ "${engine_flags[@]}" "$@" -I"$tree" "${sources[@]}" -o "$output"
}

base_id=$(git -C "$repo" rev-parse --short "$base") || exit 2
if [ -n "$new" ]; then
  new_id=$(git -C "$repo" rev-parse --short "$new") || exit 2
else
  new_id="working tree ($(git -C "$repo" rev-parse --short HEAD)"
  if [ -n "$(git -C "$repo" status --porcelain -- solver platform)" ]; then
    new_id+=" with uncommitted changes"
  fi
  new_id+=")"
fi
read -r -a new_flags <<<"${NEW_ENGINE_FLAGS:-}"
if [ ${#new_flags[@]} -gt 0 ]; then new_id+=" ${new_flags[*]}"; fi
echo "old engine: $base_id"
echo "new engine: $new_id"

export_tree "$base" "$work/old"
export_tree "$new" "$work/new"
build_engine "$work/old" "$work/old.so" &
old_build=$!
build_engine "$work/new" "$work/new.so" "${new_flags[@]}" || exit 2
wait "$old_build" || exit 2
