#!/usr/bin/env bash
# Measures what each part of the decision buys: the engine of this working tree is built with the
# part left out (solver/instrumentation.h) and timed against the whole engine. Both ways round, the
# puzzles one engine finds slowest are timed on both: the engine without the part is hunted, and
# so is the whole engine, whose finds are those a part could have been put in to save.
#
#   bash bench/ablate.sh [--out DIR] [--passes N] [--hunt-seconds S] [--jobs N] [PART...]
#
# PART            free_search, matching, second_learner, two_digit_rules, kept_learners or
#                 second_reduction (default: all)
# --out DIR       where the reports go (default ablation/, made if missing): whole.hunt.txt and
#                 whole.worst.txt (the whole engine's hunts and their 20 worst finds), and for
#                 each PART, PART.corpora.txt (compare_engines.sh over every corpus), PART.hunt.txt
#                 (two time hunts against the engine without it: from random 12-24-given grids
#                 and from the hunted corpora), PART.worst.txt (their 20 worst finds, as a
#                 corpus), PART.finds.txt (those timed on both engines, 9 passes) and
#                 PART.whole_finds.txt (whole.worst.txt timed on both, 9 passes)
# --passes N      passes of compare_engines.sh over each corpus, the hunted ones included
#                 (default 5, at least 3)
# --hunt-seconds  the length of each hunt (default 600; 0 for no hunts)
# --jobs N        parts measured at once (default 1). Each part runs its two hunts side by side,
#                 then its timings one after the other: give each job two idle cores, and the
#                 whole engine's two hunts, which run beside the first jobs, two more.
#
# The whole engine is the working tree's; both engines are built by build_engines.sh, which
# needs the working tree's commit as the base (commit first). Every answer is compared, as
# compare_engines.sh does. At the end a table gives, per part and corpus, the ratio of the mean
# and of the worst puzzle's time, and of the mean nodes, whole engine over engine without the part
# (below 1: the part saves time). Exit status: 0, or 1 when some engine answered differently.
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
[ ${#parts[@]} -gt 0 ] ||
  parts=(free_search matching second_learner two_digit_rules kept_learners second_reduction)
if ! [ "$passes" -ge 3 ] 2>/dev/null; then
  echo "ablate.sh: --passes must be 3 or more: one pass of a puzzle swings by a third" >&2
  exit 2
fi
for part in "${parts[@]}"; do
  case $part in
    free_search | matching | second_learner | two_digit_rules | kept_learners | \
    second_reduction) ;;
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

# Hunts the engine NAME, built with the compiler flags that follow (none: the whole engine), for
# its slowest puzzles: NAME.hunt.txt, and its 20 worst finds as a corpus, NAME.worst.txt.
hunt_engine() {
  local name=$1
  shift
  g++ -std=c++17 -O2 -Wall -Wextra -fno-exceptions "$@" -I"$repo" \
      "$repo"/bench/{hunt,capped_solve,engine_pair,given_grid,puzzle_list}.cc \
      "$repo"/solver/*.cc "$repo/platform/platform_posix.cc" -ldl -o "$work/hunt_$name"
  "$work/hunt_$name" --objective time --seconds "$hunt_seconds" --seed 1 --givens 12-24 \
      >"$work/$name.hunt_random.txt" &
  "$work/hunt_$name" --objective time --seconds "$hunt_seconds" --seed 2 --givens 12-30 \
      --start "$work/hunted_start.txt" >"$work/$name.hunt_start.txt"
  wait
  cat "$work/$name.hunt_random.txt" "$work/$name.hunt_start.txt" >"$out/$name.hunt.txt"
  # Worst first, puzzles over the hunt's cap before all others; each puzzle once.
  awk 'length($1) == 81 && $1 ~ /^[0-9]+$/ {
      key = /cpu-ms>/ ? 1e12 : 0
      if (match($0, /us=[0-9.]+/)) key = substr($0, RSTART + 3, RLENGTH - 3)
      if (!($1 in seen)) { seen[$1] = 1; print key "\t" $1 } }' "$out/$name.hunt.txt" |
    sort -t$'\t' -k1,1gr | head -20 | cut -f2 >"$out/$name.worst.txt"
}

# Times the finds of FILE on the whole engine and on the one without PART, into REPORT.
time_finds() {
  local part=$1 finds=$2 report=$3
  NEW_ENGINE_FLAGS=$(flag_of "$part") bash "$repo/bench/compare_engines.sh" --base HEAD \
      --passes 9 --list "$finds" >"$report" 2>&1 || echo "ablate.sh: $part: see $report" >&2
}

measure_part() {
  local part=$1 flag
  flag=$(flag_of "$part")
  if [ "$hunt_seconds" != 0 ]; then hunt_engine "$part" "$flag"; fi
  NEW_ENGINE_FLAGS=$flag bash "$repo/bench/compare_engines.sh" --base HEAD --passes "$passes" \
      "${corpora[@]}" >"$out/$part.corpora.txt" 2>&1 ||
    echo "ablate.sh: $part: see $out/$part.corpora.txt" >&2
  if [ -s "$out/$part.worst.txt" ]; then time_finds "$part" "$out/$part.worst.txt" "$out/$part.finds.txt"; fi
  if [ "$hunt_seconds" != 0 ]; then
    while [ ! -e "$work/whole.done" ]; do sleep 5; done
    if [ -s "$out/whole.worst.txt" ]; then
      time_finds "$part" "$out/whole.worst.txt" "$out/$part.whole_finds.txt"
    fi
  fi
}

# Every corpus of compare_engines.sh, the hunted ones at as many passes as the public ones.
corpora=(sudoku17_first20000 sudoku17_last29158 forum_hardest_1106 magictour_top1465 top95
         multi_solution_16clue "$repo/bench/hunted.txt" "$repo/bench/hunted_free_order.txt")

if [ "$hunt_seconds" != 0 ]; then
  { hunt_engine whole || echo "ablate.sh: the whole engine's hunts failed" >&2
    touch "$work/whole.done"; } &
fi

running=()
for part in "${parts[@]}"; do
  measure_part "$part" &
  running+=($!)
  if [ "${#running[@]}" -ge "$jobs" ]; then
    # A part's job, not the whole engine's hunts.
    wait -n -p ended "${running[@]}" || true
    for i in "${!running[@]}"; do
      if [ "${running[$i]}" = "$ended" ]; then unset 'running[i]'; fi
    done
    running=("${running[@]}")
  fi
done
wait

# The table: old is the whole engine, new the one without the part, so old/new below 1 means
# the part saves that much.
status=0
printf '%-18s %-28s %10s %10s %10s\n' part corpus "mean w/wo" "worst w/wo" "nodes w/wo"
for part in "${parts[@]}"; do
  for report in "$out/$part.corpora.txt" "$out/$part.finds.txt" "$out/$part.whole_finds.txt"; do
    [ -f "$report" ] || continue
    grep -q 'Every answer identical' "$report" || { echo "$part: answers differ in $report"; status=1; }
    case $report in
      *.whole_finds.txt) name="finds of the whole's hunts" ;;
      *.finds.txt) name="finds of its hunts" ;;
      *) name= ;;
    esac
    awk -v part="$part" -v name="$name" '
      $1 == "corpus" { table = 1; next }
      table && $1 != "line" && NF >= 10 && $2 ~ /^[0-9]+$/ {
        printf "%-18s %-28s %10.3f %10.3f %10.3f\n", part, name != "" ? name : $1, $4 / $5,
               $7 / $9, ($13 > 0 ? $12 / $13 : 1)
      }
      table && NF == 0 { table = 0 }' "$report"
  done
done
exit "$status"
