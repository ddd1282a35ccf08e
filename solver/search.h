// The solver: forced singles first, then a depth-first search that always branches on the
// first empty cell in row-major order with the fewest candidates and tries its candidates in
// ascending order. The search is complete, so a puzzle with several solutions always yields the
// same one: the first this order reaches.

#ifndef SUDOKU_SOLVER_SEARCH_H_
#define SUDOKU_SOLVER_SEARCH_H_

#include "solver/solver_state.h"

// Places, one at a time and for good, the only candidate of the first single-candidate cell in
// row-major order, rescanning after each, until a scan finds no such cell, a dead cell or a
// full grid.
void fill_forced_singles(SolverState& state);

// Completes `state.grid` in place. Returns true iff it now holds a solution; on false every
// cell the search filled is empty again.
bool search(SolverState& state);

// Returns false at once if the givens repeat a digit in a row, column or box, since no solution
// can then exist; otherwise runs fill_forced_singles and returns search's result. On false the
// forced singles stay in the grid.
bool solve(SolverState& state);

#endif  // SUDOKU_SOLVER_SEARCH_H_
