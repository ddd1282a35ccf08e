// Decides a grid: completes it with its first solution in the fixed order (the answer), or
// proves it has none. Two ways to the answer take turns:
// - the search in the fixed order (order_search.h), which meets the answer first of all
//   solutions but may first spend long in branches that hold none;
// - a walk down the fixed order that enters only branches proven to hold a solution, each
//   proof asked of the searches in no fixed order (free_search.h, learning_search.h). These
//   count to two at the start: no solution ends it, a single one is the answer.
// Bound: the order-free searches are given at most kOthersShare units of work for each unit the
// fixed-order search has had, paid before they run. Wherever the fixed-order search alone
// decides a grid in W units, the whole decides it in at most (1 + kOthersShare) W; and the
// order-free side, when it concludes first, is slowed by at most the order's share.

#ifndef SUDOKU_SOLVER_DECISION_H_
#define SUDOKU_SOLVER_DECISION_H_

#include "solver/board.h"
#include "solver/propagation.h"
#include "solver/work.h"

// Completes `board` with its answer, or returns false with the board unchanged if it has no
// solution. `work` grows by the units spent.
// REQUIRES: the board has no clash, and `known` is its grid propagated, not failed.
bool decide_board(Board& board, const DigitBoards& known, Work& work);

#endif  // SUDOKU_SOLVER_DECISION_H_
