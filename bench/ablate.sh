#!/usr/bin/env bash
# Measures what each part of the decision buys: the engine of this working tree is built with the
# part left out (solver/engine_parts.h) and timed against the whole engine, and the engine
# without it is hunted for the puzzles it finds slowest, which are then timed on both.
#
#   bash bench/ablate.sh [--out DIR] [--passes N] [--hunt-seconds S] [--jobs N] [PART...]
#
# PART            free_search, matching or second_learner (default: all three)
# --out DIR       where the reports go (default ablation/, made if missing): for each PART,
#                 PART.corpora.txt (compare_engines.sh over every corpus), PART.hunt.txt (two
#                 time hunts against the engine without it: from random 12-24-given grids and
#                 from the hunted corpora), PART.worst.txt (their 20 worst finds, as a corpus)
#                 and PART.finds.txt (those timed on both engines, 9 passes)
# --passes N      passes of compare_engines.sh over each public corpus (default 5)
# --hunt-seconds  the length of each of the two hunts (default 600; 0 for no hunts)
# --jobs N        parts measured at once (default 1). Each part runs its two hunts side by side,
#                 then its timings one after the other: give each job three idle cores.
#
# The whole engine is the working tree's; both engines are built by build_engines.sh, which
# needs the working tree's commit as the base (commit first). Every answer is compared, as
# compare_engines.sh does. At the end a table gives, per part and corpus, the ratio of the mean
# and of the worst puzzle's time, whole engine over engine without the part (below 1: the part
# saves time). Exit status: 0, or 1 when some engine answered differently.
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
out=ablation
passes=5
hunt_seconds=600
jobs=1
parts=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --passes) passes=$2; shift 2 ;;
    --hunt-seconds) hunt_seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "ablate.sh: unknown option $1" >&2; exit 2 ;;
    *) parts+=("$1"); shift ;;
  esac
done
[ ${#parts[@]} -gt 0 ] || parts=(free_search matching second_learner)
for part in "${parts[@]}"; do
  case $part in
    free_search | matching | second_learner) ;;
    *) echo "ablate.sh: unknown part $part" >&2; exit 2 ;;
  esac
done
if [ -n "$(git -C "$repo" status --porcelain -- solver platform)" ]; then
  echo "ablate.sh: solver/ or platform/ has uncommitted changes; commit them first" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -hv '^#' "$repo/bench/hunted.txt" "$repo/bench/hunted_free_order.txt" >"$work/hunted_start.txt"

flag_of() { echo "-DSUDOKU_WITHOUT_$(tr a-z A-Z <<<"$1")"; }

measure_part() {
  local part=$1 flag
  flag=$(flag_of "$part")
  if [ "$hunt_seconds" != 0 ]; then
    g++ -std=c++17 -O2 -Wall -Wextra -fno-exceptions "$flag" -I"$repo" \
        "$repo"/bench/{hunt,capped_solve,engine_pair,given_grid,puzzle_list}.cc \
        "$repo"/solver/*.cc "$repo/platform/platform_posix.cc" -ldl -o "$work/hunt_$part"
    "$work/hunt_$part" --objective time --seconds "$hunt_seconds" --seed 1 --givens 12-24 \
        >"$work/$part.hunt_random.txt" &
    "$work/hunt_$part" --objective time --seconds "$hunt_seconds" --seed 2 --givens 12-30 \
        --start "$work/hunted_start.txt" >"$work/$part.hunt_start.txt"
    wait
    cat "$work/$part.hunt_random.txt" "$work/$part.hunt_start.txt" >"$out/$part.hunt.txt"
    # Worst first, puzzles over the hunt's cap before all others; each puzzle once.
    awk 'length($1) == 81 && $1 ~ /^[0-9]+$/ {
        key = /cpu-ms>/ ? 1e12 : 0
        if (match($0, /us=[0-9.]+/)) key = substr($0, RSTART + 3, RLENGTH - 3)
        if (!($1 in seen)) { seen[$1] = 1; print key "\t" $1 } }' "$out/$part.hunt.txt" |
      sort -t$'\t' -k1,1gr | head -20 | cut -f2 >"$out/$part.worst.txt"
  fi
  NEW_ENGINE_FLAGS=$flag bash "$repo/bench/compare_engines.sh" --base HEAD --passes "$passes" \
      >"$out/$part.corpora.txt" 2>&1 || echo "ablate.sh: $part: see $out/$part.corpora.txt" >&2
  if [ -s "$out/$part.worst.txt" ]; then
    NEW_ENGINE_FLAGS=$flag bash "$repo/bench/compare_engines.sh" --base HEAD --passes 9 --list \
        "$out/$part.worst.txt" >"$out/$part.finds.txt" 2>&1 ||
      echo "ablate.sh: $part: see $out/$part.finds.txt" >&2
  fi
}

running=0
for part in "${parts[@]}"; do
  measure_part "$part" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# The table: old is the whole engine, new the one without the part, so old/new below 1 means
# the part saves that much.
status=0
printf '%-16s %-24s %10s %10s\n' part corpus "mean w/wo" "worst w/wo"
for part in "${parts[@]}"; do
  for report in "$out/$part.corpora.txt" "$out/$part.finds.txt"; do
    [ -f "$report" ] || continue
    grep -q 'Every answer identical' "$report" || { echo "$part: answers differ in $report"; status=1; }
    awk -v part="$part" -v finds="$([ "$report" = "$out/$part.finds.txt" ] && echo 1)" '
      $1 == "corpus" { table = 1; next }
      table && $1 != "line" && NF >= 10 && $2 ~ /^[0-9]+$/ {
        name = finds ? "finds of its hunts" : $1
        printf "%-16s %-24s %10.3f %10.3f\n", part, name, $4 / $5, $7 / $9
      }
      table && NF == 0 { table = 0 }' "$report"
  done
done
exit "$status"
