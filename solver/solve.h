// The solver: forced singles first, then a depth-first search that always branches on the
// first empty cell in row-major order with the fewest candidates and tries its candidates in
// ascending order. The search is complete, so a puzzle with several solutions always yields the
// same one: the first this order reaches.
//
// Only the path to that first solution has to follow the order. Whether a branch holds any
// solution does not depend on the order it is searched in, so the solver may decide that by
// propagation and by searches in no fixed order, and returns what a plain search in the fixed
// order would (see decision.h).

#ifndef SUDOKU_SOLVER_SOLVE_H_
#define SUDOKU_SOLVER_SOLVE_H_

#include <cstdint>

#include "solver/solver_state.h"

struct Board;
struct DigitBoards;

// Places, one at a time and for good, the only free digit of the first empty cell in row-major
// order that has just one, until no empty cell has a single free digit or some has none. Placing
// one at a time matters: two cells of a unit may each have the same single digit, and placing
// the first leaves the second none. solve starts with this; a grid it then finds no solution
// for keeps these digits.
void fill_forced_singles(Board& board);

// Readies a loaded board for the decision as solve does: places its forced singles
// (fill_forced_singles) and sets `known` to its digit boards, propagated. Returns false iff
// propagation fails: the grid has no solution.
bool prepare_decision(Board& board, DigitBoards& known);

// Returns false at once if the givens repeat a digit in a row, column or box, since no solution
// can then exist; otherwise places the forced singles (fill_forced_singles) and returns whether
// the search completes the grid. On false the forced singles stay in the grid. Only `grid` is
// written: the candidate table and best cell are left as they were. `work`, if given, receives
// the units of work the searches spent (see work.h), none when propagation alone settled the
// grid.
bool solve(SolverState& state, std::uint64_t* work = nullptr);

#endif  // SUDOKU_SOLVER_SOLVE_H_
