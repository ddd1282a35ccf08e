// The state a run keeps between puzzles: the grid, and the candidate table and most constrained
// empty cell that a plain candidate scan of the grid writes. solve reads and writes only the
// grid, and searches on boards of its own; the other fields keep whatever was last put there. A
// single SolverState serves every puzzle of a run in turn; it starts zeroed and is never reset
// as a whole.

#ifndef SUDOKU_SOLVER_SOLVER_STATE_H_
#define SUDOKU_SOLVER_SOLVER_STATE_H_

#include <cstdint>

constexpr int kBoxSize = 3;
constexpr int kGridSize = kBoxSize * kBoxSize;
constexpr int kCellCount = kGridSize * kGridSize;
// Rows, columns and digits are 1-based; index 0 of every dimension exists and is never used, so
// a cell value can index a ten-entry array directly.
constexpr int kIndexLimit = kGridSize + 1;

// [row][column]: 0 for an empty cell, otherwise a digit 1 to 9.
using Grid = std::int32_t[kIndexLimit][kIndexLimit];

// [row][column][slot]: an empty cell's candidates in ascending order from slot 0, then zeros.
using CandidateTable = std::int32_t[kIndexLimit][kIndexLimit][kIndexLimit];

struct SolverState {
  Grid grid;
  CandidateTable candidates;
  // Candidate count of the most constrained empty cell after the last open scan; 100 after a
  // scan that found the grid solved; untouched by a scan that found a contradiction.
  std::int32_t best_count;
  std::int32_t best_column;
  std::int32_t best_row;
};

#endif  // SUDOKU_SOLVER_SOLVER_STATE_H_
