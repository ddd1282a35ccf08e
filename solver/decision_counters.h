// How often each part of the decision concludes, counted only in a build that defines
// SUDOKU_DECISION_COUNTERS (the benchmarks' decision_counts): the program never counts. A part
// that concludes nothing over every corpus and hunt has no place in the decision.

#ifndef SUDOKU_SOLVER_DECISION_COUNTERS_H_
#define SUDOKU_SOLVER_DECISION_COUNTERS_H_

#include <cstdint>

struct DecisionCounters {
  // Puzzles: how each was decided.
  std::uint64_t puzzles_by_propagation;
  std::uint64_t puzzles_by_matching;
  std::uint64_t puzzles_by_order;
  std::uint64_t puzzles_by_walk;
  // Of those by the order, how many it found to have no solution.
  std::uint64_t order_exhausted;
  // Branches the walk opened: decided by propagation alone, settled whole (the answer) or
  // failed, or checked; checked branches the walk then refuted.
  std::uint64_t branches_settled;
  std::uint64_t branches_failed;
  std::uint64_t checks;
  std::uint64_t branches_refuted;
  // Checks: the part that concluded each.
  std::uint64_t checks_by_free_search;
  std::uint64_t checks_by_learning;
  std::uint64_t checks_cut_by_order;
  // What the walk did with a check's answer: a branch with exactly one solution is the answer; a
  // branch with solutions is entered.
  std::uint64_t walk_unique_answers;
  std::uint64_t walk_descents;
  // Cells where every digit below the witness's was refuted, so the walk settled the witness's.
  std::uint64_t witness_entries;
  // The fixed-order search moved to the walk's grid: below it, or out of a refuted branch.
  std::uint64_t order_moves;
};

#ifdef SUDOKU_DECISION_COUNTERS
extern DecisionCounters decision_counters;
#define COUNT_DECISION(counter) (++decision_counters.counter)
#else
#define COUNT_DECISION(counter) static_cast<void>(0)
#endif

#endif  // SUDOKU_SOLVER_DECISION_COUNTERS_H_
