#!/usr/bin/env bash
# Compares the solver of a base commit with the solver of this working tree (or of another
# commit) in one benchmark process, and checks that their answers are identical.
#
#   bash bench/compare_engines.sh [--base REV] [--new REV] [--passes N] [--list] [--over FILE]
#                                 [--plot FILE.svg|FILE.png] [CORPUS[:PASSES]...]
#
# --base REV  the old engine (default 7b42ec3)
# --new REV   the new engine; default: the working tree as it is, uncommitted edits included
# --passes N  passes over each corpus that names none (default 5); a corpus's best-of-N per puzzle
# --list      also print each puzzle's times and nodes and its time against the bound
#             new <= 2 x old + 5 us (meant for small corpora like hunted)
# --over FILE write the puzzles over that bound to FILE as a corpus, to be timed again alone:
#             bash bench/compare_engines.sh --list --passes 9 FILE
# --plot FILE.svg  draw each puzzle's times with gnuplot (bench/plot_engines.gp): a panel per
#             corpus of how many puzzles each engine solves within a time, and new against old
#             time over all corpora with the bound; a FILE.png is a bitmap, far smaller for the
#             default corpora's 52 000 puzzles than an SVG (8 MB)
# CORPUS      a file, or a name in the puzzle folder (SUDOKU_PUZZLE_DIR, default ../shared/puzzles
#             beside the repository), with an optional :PASSES of its own
#
# Without corpora it runs the six public benchmark corpora at 5 passes and bench/hunted*.txt at 1,
# since the old engine spends seconds on some hunted puzzles. bench/build_engines.sh builds each
# engine into a shared object that exports only engine_solve. Exit status: 0 when every answer
# agrees, 1 when any differs or a corpus cannot be read, 2 on a usage, build or plot error.
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=7b42ec3
new=
passes=5
list=
over=()
plot=
corpora=()
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base=$2; shift 2 ;;
    --new) new=$2; shift 2 ;;
    --passes) passes=$2; shift 2 ;;
    --list) list=--list; shift ;;
    --over) over=(--over "$2"); shift 2 ;;
    --plot) plot=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "compare_engines.sh: unknown option $1" >&2; exit 2 ;;
    *) corpora+=("$1"); shift ;;
  esac
done

if [ -n "$plot" ]; then
  if ! command -v gnuplot >/dev/null; then
    echo "compare_engines.sh: --plot needs gnuplot (Debian: apt-get install gnuplot-nox)" >&2
    exit 2
  fi
  # Fail now rather than after the benchmark.
  if [ ! -w "$(dirname -- "$plot")" ]; then
    echo "compare_engines.sh: cannot write $plot" >&2
    exit 2
  fi
fi

puzzle_dir=${SUDOKU_PUZZLE_DIR:-$repo/../shared/puzzles}
if [ ${#corpora[@]} -eq 0 ]; then
  corpora=(sudoku17_first20000 sudoku17_last29158 forum_hardest_1106 magictour_top1465 top95
           multi_solution_16clue)
  for hunted in hunted hunted_free_order; do
    if [ -f "$repo/bench/$hunted.txt" ]; then corpora+=("$repo/bench/$hunted.txt:1"); fi
  done
fi
corpus_paths=()
for corpus in "${corpora[@]}"; do
  name=${corpus%:*}
  suffix=${corpus#"$name"}
  if [ ! -f "$name" ]; then
    if [ -f "$puzzle_dir/$name" ]; then
      name=$puzzle_dir/$name
    elif [ -f "$puzzle_dir/$name.txt" ]; then
      name=$puzzle_dir/$name.txt
    else
      echo "compare_engines.sh: no corpus $name (here or in $puzzle_dir)" >&2
      exit 2
    fi
  fi
  corpus_paths+=("$name$suffix")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

engines=$(bash "$repo/bench/build_engines.sh" "$base" "$new" "$work") || exit 2
echo "$engines"
g++ -std=c++17 -O2 -Wall -Wextra -fno-exceptions -I"$repo" "$repo/bench/compare_engines.cc" \
    "$repo/bench/puzzle_list.cc" -ldl -o "$work/compare_engines"

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), $(nproc) cores"
times=()
if [ -n "$plot" ]; then times=(--times "$work/times.tsv"); fi
status=0
"$work/compare_engines" --passes "$passes" $list "${over[@]}" "${times[@]}" "$work/old.so" \
    "$work/new.so" "${corpus_paths[@]}" || status=$?
if [ -n "$plot" ]; then
  if grep -q $'\t' "$work/times.tsv" 2>/dev/null; then
    if gnuplot -c "$repo/bench/plot_engines.gp" "$work/times.tsv" "$plot" \
        "$(sed -n 's/^old engine: //p' <<<"$engines")" \
        "$(sed -n 's/^new engine: //p' <<<"$engines")"; then
      echo "Plot written to $plot."
    else
      [ "$status" -ne 0 ] || status=2
    fi
  else
    echo "compare_engines.sh: no puzzle was timed, so no plot" >&2
  fi
fi
exit "$status"
