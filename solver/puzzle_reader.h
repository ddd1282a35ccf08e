// Fills the grid from a puzzle file: its first 81 digit bytes, row-major, 0 for an empty cell.

#ifndef SUDOKU_SOLVER_PUZZLE_READER_H_
#define SUDOKU_SOLVER_PUZZLE_READER_H_

#include "solver/solver_state.h"

// Returns false, leaving `state` untouched, if `path` cannot be opened for reading. Otherwise
// clears `state.grid` and stores the file's first 81 ASCII digits into it in row-major order,
// skipping every other byte; cells the file has no digit for stay empty. Only `grid` changes.
bool load_puzzle(SolverState& state, const char* path);

#endif  // SUDOKU_SOLVER_PUZZLE_READER_H_
