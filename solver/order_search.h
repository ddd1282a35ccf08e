// The search in the fixed order: branch on the first empty cell in row-major order with the
// fewest free digits, try its digits in ascending order, and stop at the first solution. That
// solution is the answer the solver reports. Propagation prunes digits that hold no solution,
// which changes the work but never the answer. The search keeps its path on an explicit stack,
// so that it can stop at the end of its turn and later resume where it stopped.

#ifndef SUDOKU_SOLVER_ORDER_SEARCH_H_
#define SUDOKU_SOLVER_ORDER_SEARCH_H_

#include <cstdint>

#include "solver/board.h"
#include "solver/propagation.h"
#include "solver/work.h"

// One branching cell on the search's path.
struct OrderFrame {
  // What propagation proved of the grid at this cell, before any of its digits was tried.
  DigitBoards known;
  std::uint8_t cell;
  // How many cells were placed on the board before this one.
  std::uint8_t placed_before;
  // The digits of the cell still to try.
  DigitSet untried;
};

// What a turn of the search ended with.
enum OrderOutcome {
  // The board holds the first solution in the order.
  OrderFoundAnswer,
  // No solution is left below where the search started.
  OrderExhausted,
  // The turn reached its end; the next turn resumes.
  OrderPaused,
};

struct OrderSearch {
  Board board;
  // Every cell placed on the board, in order; the cells of frame f are those before index
  // frames[f].placed_before plus its own cell.
  std::uint8_t placed[kCellCount];
  int placed_count;
  // A frame per branching cell, each a different cell, and one for the grid being tried.
  OrderFrame frames[kCellCount + 1];
  int depth;
  // Work spent in every turn, whichever grid the search was started on: the caller zeroes it
  // before the first start.
  Work work;
};

// Starts a search below the grid of `board`, `known` being that grid propagated, forgetting any
// path it had; `work` goes on counting.
// REQUIRES: `known` did not fail and is not all settled.
void start_order_search(OrderSearch& search, const Board& board, const DigitBoards& known);

// Runs the search until it concludes or its `work` reaches `work_end`.
OrderOutcome run_order_search(OrderSearch& search, Work work_end);

// Returns true iff every cell filled on `board` holds the same digit on the search's board:
// the search is then at or below that grid.
bool order_search_within(const OrderSearch& search, const Board& board);

#endif  // SUDOKU_SOLVER_ORDER_SEARCH_H_
