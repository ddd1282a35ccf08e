#include "solver/decision.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/checks.h"
#include "solver/instrumentation.h"
#include "solver/ledger.h"
#include "solver/walk.h"

#ifdef SUDOKU_DECISION_COUNTERS
DecisionCounters decision_counters;
DecisionProfile decision_profile;
#endif

bool decide_board(Board& board, const DigitBoards& known, Work& work, Work head_start) {
  assert(no_unit_repeats_a_digit(board.value) && is_propagated(known) && !propagation_fails(known));
  if (all_settled(known)) {
    COUNT_DECISION(puzzles_by_propagation);
    take_solution(board, known);
    return true;
  }
  // Some 100 KB, on the stack: the checks keep their searches here from check to check.
  Ledger ledger;
  Checks checks;
  open_ledger(ledger, board, known);
  open_checks(checks);
  Board walked = board;
  Walk walk = WalkOrderConcluded;
  // The fixed-order search's first kMatchingAfter units, then the matching: a row, column or box
  // whose digits cannot take nine different cells refutes the grid at once, where the
  // fixed-order search would search it out, one branch after another.
  if (!order_concludes_before(ledger, kMatchingWork)) {
    if (kWithMatching) {
      PROFILE_PART(ProfileMatching);
      book(ledger, kMatchingWork);
      if (!every_unit_can_be_filled(known)) {
        COUNT_DECISION(puzzles_by_matching);
        work += ledger_work(ledger);
        return false;
      }
    }
    // Then its head start, and the walk.
    ledger.order_lead = head_start;
    if (!order_concludes_before(ledger, 0)) {
      DigitBoards walk_known = known;
      walk = walk_fixed_order(ledger, checks, walked, walk_known);
    }
  }
  work += ledger_work(ledger);
  switch (walk) {
    case WalkAnswered:
      COUNT_DECISION(puzzles_by_walk);
      board = walked;
      return true;
    case WalkNoSolution:
      COUNT_DECISION(puzzles_by_walk);
      return false;
    case WalkOrderConcluded:
      break;
  }
  COUNT_DECISION(puzzles_by_order);
  if (ledger.order_outcome == OrderExhausted) {
    COUNT_DECISION(order_exhausted);
    return false;
  }
  board = ledger.order.board;
  return true;
}

OrderOutcome decide_in_fixed_order(Board& board, const DigitBoards& known, Work& work,
                                   Work budget) {
  assert(no_unit_repeats_a_digit(board.value) && is_propagated(known) && !propagation_fails(known));
  if (all_settled(known)) {
    take_solution(board, known);
    return OrderFoundAnswer;
  }
  OrderSearch order;
  order.work = 0;
  start_order_search(order, board, known);
  const OrderOutcome outcome = run_order_search(order, budget);
  work += order.work;
  if (outcome == OrderFoundAnswer) board = order.board;
  return outcome;
}
