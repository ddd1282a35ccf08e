// Helpers for tests that build grids in code: a grid is written as up to 81 digits, row-major,
// with 0 for an empty cell and the cells after the last digit empty, and may be spread over
// several string literals for readability.

#ifndef SUDOKU_TESTS_TEST_GRIDS_H_
#define SUDOKU_TESTS_TEST_GRIDS_H_

#include <string>

#include "solver/propagation.h"
#include "solver/solver_state.h"

// Returns a zeroed state whose grid holds `digits` (characters '0' to '9').
SolverState state_from_digits(const std::string& digits);

// Digit boards with `digits`' givens loaded, not yet propagated.
DigitBoards boards_of(const std::string& digits);

// The grid as 81 digits, row-major.
std::string grid_digits(const Grid& grid);

// The all-empty grid's solution in the solver's search order.
extern const char kEmptyGridSolution[];

// A complete, valid grid.
extern const char kValidSolution[];

// Row r holds 1 to 9 rotated left by r - 1: every row and column is complete, the boxes repeat
// digits.
extern const char kRotatedRows[];

// Box 1 is full but for its top row and holds no 1: its 1 is in row 1, which no other box can
// then give a 1 (a deduction of the pairing rules; no cell or unit is down to one place).
extern const char kBox1KeepsOneInRow1[];

// Row 3 holds 1 to 8 around (3, 3) and column 3 holds 9 below it: (3, 3) has no candidate.
extern const char kDeadCellAt3x3[];

#endif  // SUDOKU_TESTS_TEST_GRIDS_H_
