// The 27 units of the grid (nine rows, nine columns, nine boxes), each of which a solution fills
// with the digits 1 to 9 once.

#ifndef SUDOKU_SOLVER_UNITS_H_
#define SUDOKU_SOLVER_UNITS_H_

#include "solver/solver_state.h"

// Returns true iff some row, column or box holds the same digit 1 to 9 more than once.
bool grid_has_clash(const Grid& grid);

#endif  // SUDOKU_SOLVER_UNITS_H_
