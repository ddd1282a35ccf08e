// The plain solver the fast one must agree with: the candidate scan by tallies over 27 cells,
// forced singles one at a time, and a depth-first search that rescans the whole grid at every
// node and keeps a full copy of the candidate table per level. It decides exactly the same way
// as the fast solver (first fewest-candidate cell in row-major order, digits ascending) with no
// shortcut at all, which makes it slow but easy to check by reading.

#ifndef SUDOKU_TESTS_REFERENCE_SOLVER_H_
#define SUDOKU_TESTS_REFERENCE_SOLVER_H_

#include <cstdint>

#include "solver/solver_state.h"

enum ScanOutcome {
  // Some empty cell has no candidate, or the grid is full but some row, column or box repeats
  // a digit.
  ScanContradiction = 0,
  // Empty cells remain and each has a candidate; best_row, best_column and best_count name the
  // first cell in row-major order with the fewest candidates.
  ScanOpen = 1,
  // The grid is full and every row, column and box holds 1 to 9 once.
  ScanSolved = 2,
};

// The candidate scan. Reads `state.grid` only, never changes it, and rewrites the rest of
// `state`:
// - `candidates` is cleared whole, then filled row-major for the empty cells the scan reached;
//   a scan that stops at a dead cell leaves the later cells' lists all zero.
// - `best_row` and `best_column` move to each cell whose count is a new strict minimum, so a
//   dead cell found mid-scan may already have moved them.
// - `best_count` is written only by an open scan (the minimum) or a solved one (100).
ScanOutcome reference_scan_candidates(SolverState& state);

// Places the only candidate of the first single-candidate cell in row-major order, rescanning
// after each, until a scan finds no such cell, a dead cell or a full grid.
void reference_fill_forced_singles(SolverState& state);

enum ReferenceVerdict {
  ReferenceNoSolution,
  ReferenceSolved,
  // The search needed more nodes than it was allowed; the grid is then unspecified.
  ReferenceGaveUp,
};

// Solves like solve(), giving up after `node_limit` calls of the search. `nodes`, if given,
// receives the number of calls made.
ReferenceVerdict reference_solve(SolverState& state, std::int64_t node_limit,
                                 std::int64_t* nodes = nullptr);

#endif  // SUDOKU_TESTS_REFERENCE_SOLVER_H_
