# Draws the times that compare_engines --times writes, for compare_engines.sh --plot: a cactus
# panel per corpus (each engine's puzzles sorted by its own time: how many it solves within a
# given time) and one scatter of every puzzle's new time against its old, with the bound.
#
#   gnuplot -c bench/plot_engines.gp TIMES OUT.svg|OUT.png OLD_NAME NEW_NAME
#
# TIMES holds a block per corpus, a line per puzzle: corpus, line, old µs, new µs.

times = ARG1
# Corpus names may hold spaces; the columns are tab-separated.
set datafile separator "\t"
old_name = ARG3
new_name = ARG4
# The bound of bench/engine_bound.h.
bound_factor = 2
bound_slack_us = 5

stats times using 3 nooutput
corpora = STATS_blocks
array names[corpora]
array counts[corpora]
do for [i = 1:corpora] {
  stats times index (i - 1) using (name = strcol(1), $3) nooutput
  names[i] = name
  counts[i] = STATS_records
}

# For corpus i (from 0) and engine e (0 old, 1 new), block 2 i + e holds each distinct time of
# that engine and how many of the corpus's puzzles it solves within it.
set table $solved
plot for [i = 0:corpora - 1] for [column = 3:4] times index i using column:(1) smooth cumulative
unset table

# Both axes of the scatter span every time of either engine.
stats times using 3:4 nooutput
low = (STATS_min_x < STATS_min_y ? STATS_min_x : STATS_min_y) / 1.5
high = (STATS_max_x > STATS_max_y ? STATS_max_x : STATS_max_y) * 1.5

columns = 3
rows = (corpora + columns) / columns
set encoding utf8
# A PNG for a run over many puzzles, where an SVG of every point grows to megabytes.
if (strstrt(ARG2, ".png") > 0 && strstrt(ARG2, ".png") == strlen(ARG2) - 3) {
  set terminal pngcairo size 480 * columns, 400 * rows font "DejaVu Sans,11" enhanced \
      background "white"
} else {
  set terminal svg size 480 * columns, 400 * rows font "DejaVu Sans,11" enhanced background "white"
}
set output ARG2
page_title = sprintf("Each puzzle's best time, old engine %s against new engine %s", \
                     old_name, new_name)
set multiplot layout rows, columns title page_title noenhanced

set logscale y
set format y "10^{%T}"
set ylabel "time (µs)"
set xlabel "puzzles solved"
set grid
# Below a rising curve on the right is the one place it leaves free.
set key bottom right
do for [i = 1:corpora] {
  set title sprintf("%s (%d puzzles)", names[i], counts[i]) noenhanced
  set xrange [0:counts[i]]
  set datafile separator whitespace
  # With points too, so that a corpus of one puzzle shows.
  plot $solved index 2 * (i - 1) using 2:1 with linespoints lw 2 pt 7 ps 0.3 \
           title old_name noenhanced, \
       $solved index 2 * (i - 1) + 1 using 2:1 with linespoints lw 2 pt 7 ps 0.3 \
           title new_name noenhanced
}

set title "New time against old time, every puzzle"
set key top left
set logscale xy
set format x "10^{%T}"
set xrange [low:high]
set yrange [low:high]
set xlabel sprintf("old: %s (µs)", old_name) noenhanced
set ylabel sprintf("new: %s (µs)", new_name) noenhanced
set samples 200
set datafile separator "\t"
plot times using 3:4 with points pt 7 ps 0.3 lc rgb "#800060ad" title "a puzzle", \
     bound_factor * x + bound_slack_us with lines lw 2 lc rgb "#d62728" \
         title sprintf("bound: new = %g × old + %g µs", bound_factor, bound_slack_us), \
     x with lines lw 1 dt 2 lc rgb "black" title "new = old"
unset multiplot
