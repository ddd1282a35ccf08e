#!/usr/bin/env bash
# One run over many puzzle files: a generated set of COUNT files (default 10000) made from the
# samples of the public corpora in tests/corpora, in several layouts, with unsolvable and sparse
# puzzles among them. Checks that the run's report is, file by file, the report a run on that
# file alone gives (so nothing leaks from one file to the next) and that every solution shown is
# a valid grid keeping the puzzle's givens. Prints the peak resident memory of the whole run and
# of a one-file run.
#
# To show that nothing leaks from one file to the next, the files are also run in reverse
# order: each file's report must come out the same in both runs.
#
#   many_files.sh PROGRAM [COUNT]
set -euo pipefail
program=$1 count=${2:-10000}
samples=$(cd "$(dirname "$0")" && pwd)/corpora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mask_time() { LC_ALL=C sed -E 's/(\x89\xf0) - [0-9]+\.[0-9]{3}(000)/\1 - #.###\2/'; }
peak_kb() { /usr/bin/time -f %M -o "$work/rss" "$@" && tail -n 1 "$work/rss"; }

# The puzzle set: the samples' puzzles, one a line, again and again with their digits relabelled
# by a new permutation each round (d becomes a(d - 1) + b mod 9, plus 1, for a prime to 9), which
# keeps each puzzle's verdict and maps its solutions to solutions. The first round is as sampled.
cat "$samples"/*_sample.txt >samples.txt
LC_ALL=C awk -v count="$count" '
  { puzzle[n++] = $0 }
  END {
    split("1 2 4 5 7 8", scale, " ")
    for (made = 0; made < count; made++) {
      round = int(made / n)
      a = scale[round % 6 + 1]; b = int(round / 6) % 9
      line = puzzle[made % n]; relabelled = ""
      for (i = 1; i <= 81; i++) {
        d = substr(line, i, 1)
        relabelled = relabelled (d == 0 ? 0 : (a * (d - 1) + b) % 9 + 1)
      }
      print relabelled
    }
  }' samples.txt >set.txt
[ "$(wc -l <set.txt)" -eq "$count" ] || { echo "no puzzles in $samples"; exit 1; }

# Files in four layouts: one line, nine lines with CR LF, digits scattered among text, and cut
# short after five rows (the rest of the grid is then empty).
mkdir puzzles
awk -v dir=puzzles '{
  name = sprintf("%s/p%05d.txt", dir, NR)
  if (NR % 7 == 0) print substr($0, 1, 45) > name
  else if (NR % 3 == 0) print $0 > name
  else if (NR % 3 == 1) { for (r = 0; r < 9; r++) printf "%s\r\n", substr($0, r * 9 + 1, 9) > name }
  else { for (i = 1; i <= 81; i++) printf "%s, ", substr($0, i, 1) > name; print "" > name }
  close(name)
}' set.txt
ls puzzles | sed 's|^|puzzles/|' >names.txt

if [ -x /usr/bin/time ]; then
  whole_kb=$(peak_kb "$program" $(cat names.txt) 2>whole.raw </dev/null)
  one_kb=$(peak_kb "$program" puzzles/p00001.txt 2>/dev/null </dev/null)
else
  "$program" $(cat names.txt) 2>whole.raw </dev/null
  whole_kb="(GNU time not installed)" one_kb=$whole_kb
fi
mask_time <whole.raw >whole.txt

# Each file's report, one a line (line breaks shown as |), sorted by file name.
reports_by_file() {
  LC_ALL=C tr -d '\r' <"$1" | LC_ALL=C awk '
    /^=+$/ { if (block == "") { block = $0 } else { print block "|" $0; block = "" }; next }
    block != "" { block = block "|" $0 }' | LC_ALL=C sort
}
"$program" $(tac names.txt) 2>&1 >/dev/null </dev/null | mask_time >reverse.txt
if ! cmp -s <(reports_by_file whole.txt) <(reports_by_file reverse.txt); then
  echo "a file's report depends on the files before it:"
  diff <(reports_by_file whole.txt) <(reports_by_file reverse.txt) | head -5 | cut -c1-200
  exit 1
fi

# Every solution: rows, columns and boxes hold 1 to 9 once, and the givens are kept.
LC_ALL=C tr -d '\r' <whole.txt | LC_ALL=C awk '
  /^=+$/ { state = "frame"; next }
  /^\x91\xce/ { state = "puzzle"; row = 0; next }
  /^\x89\xf0 - / { state = "solution"; row = 0; solved++; next }
  state == "puzzle" && NF == 9 { row++; for (c = 1; c <= 9; c++) given[row, c] = $c; next }
  state == "solution" && NF == 9 {
    row++
    for (c = 1; c <= 9; c++) {
      cell[row, c] = $c
      if (given[row, c] != 0 && given[row, c] != $c) { print "given changed in solution " solved; bad++ }
    }
    if (row == 9) {
      for (i = 1; i <= 9; i++) {
        delete r; delete k; delete b
        for (j = 1; j <= 9; j++) {
          r[cell[i, j]]++; k[cell[j, i]]++
          b[cell[int((i - 1) / 3) * 3 + int((j - 1) / 3) + 1, ((i - 1) % 3) * 3 + (j - 1) % 3 + 1]]++
        }
        for (d = 1; d <= 9; d++) if (r[d] != 1 || k[d] != 1 || b[d] != 1) { print "invalid solution " solved; bad++; break }
      }
    }
    next
  }
  END { printf "%d solutions checked\n", solved; exit bad > 0 }'

blocks=$(LC_ALL=C grep -c $'^\x91\xce' whole.txt)
none=$(LC_ALL=C grep -c $'^\x89\xf0\x82\xcd' whole.txt || true)
echo "$count files, $blocks reports, $none without a solution"
[ "$blocks" -eq "$count" ] || { echo "expected $count reports"; exit 1; }
echo "peak resident memory: $whole_kb KB for all $count files, $one_kb KB for one file"
