// The solver: forced singles first, then a depth-first search that always branches on the
// first empty cell in row-major order with the fewest candidates and tries its candidates in
// ascending order. The search is complete, so a puzzle with several solutions always yields the
// same one: the first this order reaches.
//
// The search proves most dead branches dead before entering them (see propagation.h) and ends a
// branch at once when it can have only one solution, but it never changes which cell it
// branches on or the order of the digits it tries, so it returns what a search without any
// shortcut would.

#ifndef SUDOKU_SOLVER_SEARCH_H_
#define SUDOKU_SOLVER_SEARCH_H_

#include <cstdint>

#include "solver/solver_state.h"

// Places, one at a time and for good, the only candidate of the first single-candidate cell in
// row-major order, rescanning after each, until a scan finds no such cell, a dead cell or a
// full grid. The candidate table and best cell are left as that last scan wrote them.
void fill_forced_singles(SolverState& state);

// Completes `state.grid` in place. Returns true iff it now holds a solution; on false the grid
// is as it was. Only `grid` is written. `nodes`, if given, receives the number of search nodes
// visited: grids whose branching cell was looked for, none when propagation alone settled it.
bool search(SolverState& state, std::uint64_t* nodes = nullptr);

// Returns false at once if the givens repeat a digit in a row, column or box, since no solution
// can then exist; otherwise places the forced singles as fill_forced_singles does and returns
// search's result. On false the forced singles stay in the grid. Only `grid` is written: the
// candidate table and best cell are left as they were.
bool solve(SolverState& state, std::uint64_t* nodes = nullptr);

#endif  // SUDOKU_SOLVER_SEARCH_H_
