#include "solver/solve.h"

#include <cassert>
#include <cstring>

#include "solver/board.h"
#include "solver/board_checks.h"
#include "solver/decision.h"
#include "solver/propagation.h"

void fill_forced_singles(Board& board) {
  for (;;) {
    int first_single = -1;
    bool dead = false;
    for (int cell = 0; cell < kCellCount && !dead; ++cell) {
      if (board.value[cell] != 0) continue;
      const DigitSet digits = free_digits(board, cell);
      dead = digits == 0;
      if (first_single < 0 && digits != 0 && is_single_digit(digits)) first_single = cell;
    }
    if (dead || first_single < 0) return;
    place_digit(board, first_single, lowest_digit(free_digits(board, first_single)));
  }
}

bool prepare_decision(Board& board, DigitBoards& known) {
  fill_forced_singles(board);
  load_givens(known, board.value);
  return propagate(known);
}

bool solve(SolverState& state, std::uint64_t* work) {
  Board board;
  Work spent = 0;
  bool solved = false;
  if (load_board(state.grid, board)) {
    std::uint8_t givens[kCellCount];
    std::memcpy(givens, board.value, sizeof givens);
    DigitBoards known;
    const bool propagated = prepare_decision(board, known);
    store_board(board, state.grid);
    solved = propagated && decide_board(board, known, spent);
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
