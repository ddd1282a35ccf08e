/*
 * Interleaves the fixed-order search with the other searches: a payment first runs that search up
 * to a limit, then the turn's real cost is booked, unless the search has concluded.
 */
#include "solver/ledger.h"

#include <cassert>

#include "solver/instrumentation.h"

void open_ledger(Ledger& ledger, const Board& board, const DigitBoards& known) {
  ledger.order.work = 0;
  start_order_search(ledger.order, board, known);
  ledger.order_outcome = OrderPaused;
  ledger.order_lead = kMatchingLead;
  ledger.others = 0;
  ledger.paid_for = 0;
  ledger.turn_paid = false;
}

bool order_concludes_before(Ledger& ledger, Work turn) {
  if (ledger.order_outcome != OrderPaused) return true;
  // Starts from what was really spent, so an overshoot is charged here and an unused payment
  // lowers this one. With 100 spent and a turn of 200, 300 is paid for, a share of 400.
  ledger.paid_for = ledger.others + turn;
  ledger.turn_paid = true;
  const Work order_end = ledger.order_lead + order_share_of(ledger.paid_for);
  if (ledger.order.work >= order_end) return false;
  PROFILE_ORDER(ledger.order.work,
                ledger.order_outcome = run_order_search(ledger.order, order_end));
  return ledger.order_outcome != OrderPaused;
}

void book(Ledger& ledger, Work spent) {
  assert(ledger.turn_paid && ledger.order_outcome == OrderPaused);
  ledger.turn_paid = false;
  ledger.others += spent;
  PROFILE_BOOK(spent);
  assert(ledger.others <= ledger.paid_for + kMostUnpaid);
}

bool pay_step(Ledger& ledger, Work cost) {
  if (order_concludes_before(ledger, cost)) return true;
  book(ledger, cost);
  return false;
}
