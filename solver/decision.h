// Decides a grid: completes it with its first solution in the fixed order (the answer), or
// proves it has none. A grid that the fixed-order search does not decide at once is first
// checked for a row, column or box whose digits cannot take nine different cells, which refutes
// it. Then two ways to the answer take turns:
// - the search in the fixed order (order_search.h), which meets the answer first of all
//   solutions, but may first spend long in branches that hold none;
// - a walk down the fixed order that enters only branches proven to hold a solution, each
//   proof asked of the searches in no fixed order: one run of the free search (free_search.h),
//   then two learning searches that choose differently (learning_search.h), in turns until one
//   tells, each kept from branch to branch with all it learned, until a branch comes to
//   dropping: there both start anew, and are kept from there on. The digits that fail at once
//   are dropped (propagation.h), in up to two passes: at the root before the learning searches;
//   in a branch after the free search and the first learning search's turns, as many as cost
//   what a pass may. First
//   the walk counts the grid's solutions to two, and a grid with one has it for the answer;
//   there the first solution a learning search finds leads the free search once, to a second
//   near it.
// Whenever the walk descends, or refutes the branch the fixed-order search is in, that search
// moves to the walk's grid, never adding to its own work.
//
// Bound: both are measured in one unit of work (work.h), and before each turn of the walk's
// searches the fixed-order search is paid its share of what that turn may cost, 4 units for
// every 3. So, besides the one matching and what a run of conflicts may take a learning turn past
// its end (paid for at the next turn), wherever the fixed-order search alone decides a grid in W
// units the whole spends at most 1.75 W; and where the walk decides first, at most 2.33 times
// the walk's work plus 2000 units: the fixed-order search's head start, 1024, and its share of
// the largest turn paid for ahead that the walk may not need, 4/3 of a pass of dropping failing
// digits, at most 729 units (one per open digit). Both searches are complete, so every grid is
// decided.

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
