#!/usr/bin/env bash
# The whole program over many small puzzle files, report to a file: the working tree's program
# against an earlier commit's and against a floor that does only the unavoidable system calls.
#
#   bench/report_benchmark.sh [BASELINE_COMMIT [RUNS [PUZZLE_FOLDER]]]
#
# BASELINE_COMMIT defaults to 7b42ec3 (before the report was written a section at a time), RUNS
# to 31, PUZZLE_FOLDER to ../shared/puzzles beside the project. Both programs are built here in
# Release from clean sources, in a scratch folder; so is the floor, which opens, reads and
# closes each file and writes 250 bytes twice to standard error. The runs alternate between the
# three and each program's median is reported, with its writes counted by strace (if
# installed). The two reports must be the same, solve times aside.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
baseline=${1:-7b42ec3}
runs=${2:-31}
puzzles=${3:-$top/../shared/puzzles}
count=2000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "building the working tree and $baseline ..."
mkdir "$work/baseline-src"
git -C "$top" archive "$baseline" | tar -x -C "$work/baseline-src"
build() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$2" -j 2 >/dev/null
}
build "$top" "$work/current"
build "$work/baseline-src" "$work/baseline"
cat >"$work/floor.cc" <<'FLOOR'
#include <fcntl.h>
#include <unistd.h>
int main(int argc, char** argv) {
  static char block[4096];
  static const char section[250] = {'='};
  for (int i = 1; i < argc; ++i) {
    const int descriptor = open(argv[i], O_RDONLY);
    if (descriptor >= 0) {
      if (read(descriptor, block, sizeof block) < 0) return 1;
      close(descriptor);
    }
    if (write(2, section, sizeof section) < 0 || write(2, section, sizeof section) < 0) return 1;
  }
  return 0;
}
FLOOR
c++ -O2 -o "$work/floor" "$work/floor.cc"

# One 17-clue puzzle a file, one line each, as the corpus has them.
mkdir "$work/puzzles"
head -n "$count" "$puzzles/sudoku17_first20000.txt" |
  awk -v dir="$work/puzzles" '{ name = sprintf("%s/p%04d.txt", dir, NR); print > name; close(name) }'
cd "$work/puzzles"
files=(p*.txt)

declare -A programs=([current]="$work/current/sudoku-solver" [baseline]="$work/baseline/sudoku-solver"
                     [floor]="$work/floor")
order=(current baseline floor)

mask_time() { LC_ALL=C sed -E 's/(\x89\xf0) - [0-9]+\.[0-9]{3}(000)/\1 - #.###\2/'; }
"${programs[current]}" "${files[@]}" 2>"$work/current.txt" </dev/null
"${programs[baseline]}" "${files[@]}" 2>"$work/baseline.txt" </dev/null
cmp -s <(mask_time <"$work/current.txt") <(mask_time <"$work/baseline.txt") ||
  { echo "the reports differ"; exit 1; }

for ((run = 0; run < runs; ++run)); do
  for name in "${order[@]}"; do
    start=$EPOCHREALTIME
    "${programs[$name]}" "${files[@]}" 2>"$work/out.txt" </dev/null
    end=$EPOCHREALTIME
    echo "$(( (${end/./} - ${start/./}) ))" >>"$work/$name.times"
  done
done

median_us() { sort -n "$work/$1.times" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
declare -A median
for name in "${order[@]}"; do median[$name]=$(median_us "$name"); done

count_writes() {
  if command -v strace >/dev/null; then
    strace -qq -f -o "$work/trace" -e trace=write,writev "${programs[$1]}" "${files[@]}" \
      2>/dev/null </dev/null
    awk '/write/ { w++ } END { print w }' "$work/trace"
  else
    printf 'n/a'
  fi
}

echo
echo "$count files of sudoku17_first20000, report to a file, median of $runs interleaved runs"
printf '%-10s %10s %10s %8s\n' program ms "µs/file" writes
for name in "${order[@]}"; do
  awk -v name="$name" -v us="${median[$name]}" -v n="$count" -v w="$(count_writes "$name")" \
    'BEGIN { printf "%-10s %10.1f %10.1f %8s\n", name, us / 1000, us / n, w }'
done
awk -v base="${median[baseline]}" -v cur="${median[current]}" -v floor="${median[floor]}" \
  -v commit="$baseline" 'BEGIN {
    printf "current is %.2fx faster than %s, and takes %.2fx the floor\n", base / cur, commit, cur / floor
  }'
