#!/usr/bin/env bash
# Hunts for the puzzles on which the solver of this working tree (or of another commit) comes
# closest to, or goes furthest over, its bound against the solver of a base commit,
# new <= 2 x base + 5 us, and checks on every candidate that the two answer alike.
#
#   bash bench/hunt_ratio.sh [--base REV] [--new REV] [HUNT OPTION...]
#
# --base REV   the base engine (default 7b42ec3)
# --new REV    the new engine; default: the working tree as it is, uncommitted edits included
# HUNT OPTION  any option of bench/hunt but --objective and the engines', e.g. --seconds 600
#              --seed 3 --givens 0-30 --start FILE --out FILE --base-cap-ms 50
#
# It builds both engines with build_engines.sh and hunt from this tree, and runs
# hunt --objective ratio with them. The report is hunt's, after two comment lines that name the
# engines, so it stays a corpus for compare_engines.sh. Exit status: hunt's (1 when the engines
# answered differently or one crashed), or 2 on a usage or build error.
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=7b42ec3
new=
hunt_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base=$2; shift 2 ;;
    --new) new=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) hunt_options+=("$1"); shift ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$repo/bench/build_engines.sh" "$base" "$new" "$work" | sed 's/^/# /' || exit 2
# hunt links the working tree's solver for its other objectives; the ratio objective leaves it be.
g++ -std=c++17 -O2 -Wall -Wextra -fno-exceptions -I"$repo" \
    "$repo"/bench/{hunt,capped_solve,engine_pair,given_grid,puzzle_list}.cc "$repo"/solver/*.cc \
    "$repo/platform/platform_posix.cc" -ldl -o "$work/hunt" || exit 2

status=0
"$work/hunt" --objective ratio --base-engine "$work/old.so" --new-engine "$work/new.so" \
    "${hunt_options[@]}" || status=$?
exit "$status"
