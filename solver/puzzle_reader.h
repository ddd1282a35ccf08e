// Fills the grid from a puzzle file, or from bytes standing for one: its first 81 digit bytes,
// row-major, 0 for an empty cell.

#ifndef SUDOKU_SOLVER_PUZZLE_READER_H_
#define SUDOKU_SOLVER_PUZZLE_READER_H_

#include <cstddef>

#include "solver/solver_state.h"

// Returns false, leaving `state` untouched, if `path` cannot be opened for reading. Otherwise
// loads the file's bytes as load_puzzle_bytes does. The file is opened and read once; reading
// stops as soon as the grid is settled.
bool load_puzzle(SolverState& state, const char* path);

// Clears `state.grid` and stores into it the first 81 ASCII digits of `bytes` in row-major
// order, read as a text file on the program's home platform: carriage returns are dropped, as
// is every other byte that is not a digit, and a 0x1A byte ends the input. Cells the input has
// no digit for stay empty. Only `grid` changes.
void load_puzzle_bytes(SolverState& state, const unsigned char* bytes, std::size_t size);

#endif  // SUDOKU_SOLVER_PUZZLE_READER_H_
