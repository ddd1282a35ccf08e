// A search that decides whether a grid has solutions, in whatever order settles it fastest. At
// every node it branches on the choice with the fewest options: a cell's possible digits, or a
// digit's possible places in one row, column or box. Which solution it meets first depends on
// that order, so it answers "how many" and hands back one solution as a witness; it never
// decides which solution the solver reports.

#ifndef SUDOKU_SOLVER_FREE_SEARCH_H_
#define SUDOKU_SOLVER_FREE_SEARCH_H_

#include <cstdint>

#include "solver/propagation.h"
#include "solver/work.h"

// What count_solutions returns when it ran out of work before it could tell.
constexpr int kCountUnfinished = -1;

// Counts the solutions that fit `boards`, stopping at `limit`, or gives up once it has spent
// `budget` units of work (see work.h): one for each option it tries, one for each choice, and
// several for a choice on a grid where no cell is down to two digits (ledger.h has the prices);
// the matching on the grid it starts from comes on top. It stops past its budget by at most
// kFreeSearchOvershoot. Returns the count (at most `limit`), or kCountUnfinished; if it returns a
// count other than 0, `witness` holds one of the solutions, all cells settled. `work` grows by
// the units spent.
// REQUIRES: `boards` has been propagated, did not fail, and is not all settled; limit >= 1.
int count_solutions(const DigitBoards& boards, int limit, DigitBoards& witness, Work& work,
                    Work budget);

#endif  // SUDOKU_SOLVER_FREE_SEARCH_H_
