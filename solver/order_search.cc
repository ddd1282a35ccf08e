/*
 * Walks the grids depth first on a stack of frames that outlives each call, so a paused run
 * resumes from the same fields. A try copies the top frame's candidates into the slot above it,
 * and entering the grid turns that slot into the new top. Placements are undone only when control
 * returns to a frame.
 */
#include "solver/order_search.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/ledger.h"

namespace {

void place_on_path(OrderSearch& search, int cell, int digit) {
  place_digit(search.board, cell, digit);
  search.placed[search.placed_count++] = static_cast<std::uint8_t>(cell);
}

// Places the cells that `known` settles, in the order's sequence, up to the next branching cell,
// and pushes a frame for it. `known` is frames[depth].known already.
void enter_grid(OrderSearch& search) {
  OrderFrame& frame = search.frames[search.depth];
  // Ends because callers pass only grids with an unsettled cell, which the scan reaches at the
  // latest once the settled ones are placed.
  for (;;) {
    const int cell = find_branch_cell(search.board);
    const DigitSet possible = cell_digits(frame.known, cell);
    if (!is_single_digit(possible)) {
      frame.cell = static_cast<std::uint8_t>(cell);
      frame.placed_before = static_cast<std::uint8_t>(search.placed_count);
      frame.untried = possible;
      ++search.depth;
      return;
    }
    place_on_path(search, cell, lowest_digit(possible));
  }
}

}  // namespace

void start_order_search(OrderSearch& search, const Board& board, const DigitBoards& known) {
  assert(!propagation_fails(known));
  assert(!all_settled(known));
  search.board = board;
  search.placed_count = 0;
  search.depth = 0;
  search.frames[0].known = known;
  enter_grid(search);
}

OrderOutcome run_order_search(OrderSearch& search, Work work_end) {
  while (search.depth > 0) {
    OrderFrame& frame = search.frames[search.depth - 1];
    // Undoes this frame's last try and all that deeper frames placed: with placed_before 5 and
    // placed_count 9, the last four cells are cleared.
    while (search.placed_count > frame.placed_before) {
      clear_cell(search.board, search.placed[--search.placed_count]);
    }
    if (frame.untried == 0) {
      --search.depth;
      continue;
    }
    // The only look at the end, before a try of kOrderTryWork: the search never goes past it
    // (kOrderOvershoot).
    if (search.work >= work_end) return OrderPaused;
    search.work += kOrderTryWork;
    const int digit = lowest_digit(frame.untried);
    // Dropped before the try, so every way back to this frame goes on with the next digit.
    frame.untried &= frame.untried - 1;
    // A failed try leaves its remains in this slot, and the next try overwrites them.
    DigitBoards& child = search.frames[search.depth].known;
    child = frame.known;
    if (!settle_cell(child, frame.cell, digit) || !propagate(child)) continue;
    if (all_settled(child)) {
      take_solution(search.board, child);
      return OrderFoundAnswer;
    }
    place_on_path(search, frame.cell, digit);
    enter_grid(search);
  }
  return OrderExhausted;
}

bool order_search_within(const OrderSearch& search, const Board& board) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    // Empty cells of `board` are not compared, so an empty board always matches.
    if (board.value[cell] != 0 && search.board.value[cell] != board.value[cell]) return false;
  }
  return true;
}
