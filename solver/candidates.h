// The candidate scan: one pass over the grid that lists every empty cell's candidates, finds
// the most constrained empty cell, and tells whether the grid is stuck, open or solved.

#ifndef SUDOKU_SOLVER_CANDIDATES_H_
#define SUDOKU_SOLVER_CANDIDATES_H_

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

// Reads `state.grid` only, never changes it, and rewrites the rest of `state`:
// - `candidates` is cleared whole, then filled row-major for the empty cells the scan reached;
//   a scan that stops at a dead cell leaves the later cells' lists all zero.
// - `best_row` and `best_column` move to each cell whose count is a new strict minimum, so a
//   dead cell found mid-scan may already have moved them.
// - `best_count` is written only by an open scan (the minimum) or a solved one (100).
ScanOutcome scan_candidates(SolverState& state);

#endif  // SUDOKU_SOLVER_CANDIDATES_H_
