// Helpers for tests that build grids in code: a grid is written as 81 digits, row-major, with 0
// for an empty cell, and may be spread over several string literals for readability.

#ifndef SUDOKU_TESTS_TEST_GRIDS_H_
#define SUDOKU_TESTS_TEST_GRIDS_H_

#include <string>

#include "solver/solver_state.h"

// Returns a zeroed state whose grid holds `digits` (81 characters '0' to '9').
SolverState state_from_digits(const std::string& digits);

// The grid as 81 digits, row-major.
std::string grid_digits(const Grid& grid);

// The all-empty grid's solution in the solver's search order.
extern const char kEmptyGridSolution[];

// A complete, valid grid.
extern const char kValidSolution[];

#endif  // SUDOKU_TESTS_TEST_GRIDS_H_
