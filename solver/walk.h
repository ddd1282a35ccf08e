// The walk down the fixed order. It follows the fixed order from the top, but enters a digit
// only once a check (checks.h) has proven that the branch holds a solution, and only after the
// smaller digits of that cell have been proven to hold none. The fixed order would have searched
// those empty branches and then met its first solution inside the entered one, so the walk
// reaches the same answer without backing up. As it goes, it moves the fixed-order search
// (ledger.h) to its grid, past the branches it proved empty.

#ifndef SUDOKU_SOLVER_WALK_H_
#define SUDOKU_SOLVER_WALK_H_

#include "solver/board.h"
#include "solver/checks.h"
#include "solver/ledger.h"
#include "solver/propagation.h"

// What walking down the fixed order ended with.
enum Walk {
  // The board holds the answer.
  WalkAnswered,
  // The grid has no solution.
  WalkNoSolution,
  // The fixed-order search concluded first; the board is partly filled.
  WalkOrderConcluded,
};

// Completes `board` with its answer by walking down the fixed order. It first counts the grid's
// solutions to two: none ends it, and a single one is the answer. Otherwise, at each branching
// cell, it checks the digits below the witness's in ascending order and enters the first that
// holds a solution, or else the witness's own. `known` is the walk's grid as it goes.
// REQUIRES: `known` is the board's grid propagated, not all settled; `checks` are open.
Walk walk_fixed_order(Ledger& ledger, Checks& checks, Board& board, DigitBoards& known);

#endif  // SUDOKU_SOLVER_WALK_H_
