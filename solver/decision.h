// Decides a grid: completes it with its first solution in the fixed order (the answer), or
// proves it has none. A grid that the fixed-order search does not decide at once is first
// checked for a row, column or box whose digits cannot take nine different cells, which refutes
// it. Then two sides take turns, each paid for in the ledger (ledger.h has every figure, and the
// bound they give):
// - the search in the fixed order (order_search.h), which meets the answer first of all
//   solutions, but may first spend long in branches that hold none;
// - the walk down the fixed order (walk.h), which enters only branches proven to hold a
//   solution, each proof asked of the checks (checks.h). First the walk counts the grid's
//   solutions to two, and a grid with one has it for the answer.
// Whenever the walk descends, or refutes the branch the fixed-order search is in, that search
// moves to the walk's grid, never adding to its own work. Both searches are complete, so every
// grid is decided.

#ifndef SUDOKU_SOLVER_DECISION_H_
#define SUDOKU_SOLVER_DECISION_H_

#include "solver/board.h"
#include "solver/ledger.h"
#include "solver/order_search.h"
#include "solver/propagation.h"
#include "solver/work.h"

// Completes `board` with its answer, or returns false with the board unchanged if it has no
// solution. `work` grows by the units spent, at most work_bound of what decide_in_fixed_order
// spends (ledger.h). `head_start` is how far the fixed-order search runs before the walk's first
// turn: any value gives the same answer.
// REQUIRES: the board has no clash, and `known` is its grid propagated, not failed.
bool decide_board(Board& board, const DigitBoards& known, Work& work,
                  Work head_start = kOrderHeadStart);

// The same by the fixed-order search alone, which the bound of decide_board is stated over,
// within `budget` units: OrderFoundAnswer with the board completed, OrderExhausted if there is no
// solution, or OrderPaused with the budget spent.
// REQUIRES: as decide_board.
OrderOutcome decide_in_fixed_order(Board& board, const DigitBoards& known, Work& work, Work budget);

#endif  // SUDOKU_SOLVER_DECISION_H_
