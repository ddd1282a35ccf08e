#include "solver/search.h"

#include <cassert>
#include <cstring>

#include "solver/board.h"
#include "solver/board_checks.h"
#include "solver/candidates.h"
#include "solver/decision.h"
#include "solver/propagation.h"

namespace {

// Places, one at a time, the only free digit of the first empty cell in row-major order that
// has just one, until no cell has a single free digit or some cell has none. Returns the last
// cell placed, or -1 if none was.
int place_forced_singles(Board& board) {
  int last_placed = -1;
  for (;;) {
    int first_single = -1;
    bool dead = false;
    for (int cell = 0; cell < kCellCount && !dead; ++cell) {
      if (board.value[cell] != 0) continue;
      const DigitSet digits = free_digits(board, cell);
      dead = digits == 0;
      if (first_single < 0 && digits != 0 && is_single_digit(digits)) first_single = cell;
    }
    if (dead || first_single < 0) return last_placed;
    place_digit(board, first_single, lowest_digit(free_digits(board, first_single)));
    last_placed = first_single;
  }
}

}  // namespace

void fill_forced_singles(SolverState& state) {
  Board board;
  load_board(state.grid, board);
  const int last_placed = place_forced_singles(board);
  store_board(board, state.grid);
  // Leave the state as the fill's last scan would. Before the last placement came an open scan
  // whose best cell was the one placed, with one candidate; the last scan overwrites what it
  // writes and keeps the rest.
  if (last_placed >= 0) {
    state.best_count = 1;
    state.best_row = cell_row(last_placed) + 1;
    state.best_column = cell_column(last_placed) + 1;
  }
  scan_candidates(state);
}

bool solve(SolverState& state, std::uint64_t* work) {
  Board board;
  Work spent = 0;
  bool solved = false;
  if (load_board(state.grid, board)) {
    std::uint8_t givens[kCellCount];
    std::memcpy(givens, board.value, sizeof givens);
    place_forced_singles(board);
    store_board(board, state.grid);
    DigitBoards known;
    load_givens(known, board.value);
    solved = propagate(known) && decide_board(board, known, spent);
    // An answer that is not a whole, valid grid keeping the givens is a fault of the decision,
    // never to be reported: debug builds stop here; release builds decide the grid again by the
    // fixed-order search alone, which the answer is defined by.
    if (solved && !is_solution_of(board.value, givens)) {
      assert(false && "the decision's answer is not a solution of the puzzle");
      load_board(state.grid, board);
      solved = decide_in_fixed_order(board, known, spent, ~Work{0}) == OrderFoundAnswer;
    }
    if (solved) store_board(board, state.grid);
  }
  if (work != nullptr) *work = spent;
  return solved;
}
