// The ledger of a decision's work (decision.h): what every step of every search costs, how the
// work is shared out between the searches, what each may spend past its budget, and the bound
// all of that gives, derived here from the same figures; and the one function through which
// every unit the order-free side spends is paid for.
//
// Two sides take turns: the fixed-order search, which meets the answer first of all solutions,
// and the order-free side (the matching, the walk and its checks: the free search and the
// learning searches), which proves grids empty or holding solutions. Before each turn of the
// order-free side, the fixed-order search is paid its share of the most that turn may spend.
// Every step of either side is counted in one unit of work (work.h); not counted are the scans
// for the walk's next branching cell and the copies of boards, each a small part of a unit and
// never more than one per unit counted.

#ifndef SUDOKU_SOLVER_LEDGER_H_
#define SUDOKU_SOLVER_LEDGER_H_

#include "solver/cell_geometry.h"
#include "solver/order_search.h"
#include "solver/work.h"

// ---- Prices: what each step costs, in units.

// The fixed-order search: trying a digit costs a copy of the boards and a propagation, one
// unit. Placing a digit that propagation has already settled costs only a scan for the next
// branching cell, a small part of a propagation, and counts nothing.
constexpr Work kOrderTryWork = 1;

// The free search: a choice, and each option it tries (a settling and a propagation), a unit
// each. A choice on a grid so open that no cell is down to two digits weighs every choice of a
// place, at some eight times the cost of one on a grid with such a cell; it counts as that many
// units, so that a budget buys about as much time on any grid.
constexpr Work kFreeChoiceWork = 1;
constexpr Work kFreeOptionWork = 1;
constexpr Work kOpenChoiceWork = 8;

// A matching of every row, column and box with its digits, some 0.3 microseconds: once in
// decide_board, and once at the start of every run of the free search.
constexpr Work kMatchingWork = 2;

// The learning search: its time fits 7 units a choice and 14 a conflict (the conflict's
// analysis and the clause it learns) within 13 % on each of six corpora of the hardest grids the
// hunts have found (bench/history.md). A grid that the search refutes may cost it a conflict for
// every choice, one it solves one for every ten. Starting a search, some 1.7 microseconds, and
// narrowing it to a branch with what that draws at once, some 0.5, in the same units.
constexpr Work kChoiceWork = 7;
constexpr Work kConflictWork = 14;
constexpr Work kLearningStartWork = 8;
constexpr Work kNarrowingWork = 3;

// The walk's own steps: settling or refuting a digit and propagating, a unit each; a cell the
// walk branches on costs at most one for each of its digits and one for the digit it settles.
constexpr Work kWalkStepWork = 1;

// ---- Budgets and shares.

// The order-free side gets kOthersShare units for each kOrderShare units of the fixed-order
// search: a larger share speeds up the grids the walk decides first and slows down by as much
// those the fixed order decides first (at 1 : 1 and 2 : 1, ratio-hunt finds went over twice the
// plain search's first implementation: bench/history.md).
constexpr Work kOrderShare = 4;
constexpr Work kOthersShare = 3;

// What the fixed-order search is paid for a turn of the order-free side that may spend `turn`.
constexpr Work order_share_of(Work turn) { return turn * kOrderShare / kOthersShare; }

// The fixed-order search runs this far ahead of its share: most grids easy for it, with one
// solution or many, it decides within that, before the order-free side has spent anything.
constexpr Work kOrderHeadStart = 1024;

// The grid's rows, columns and boxes are matched with their digits once the fixed-order search
// has spent this much: more than it spends on most grids, where a grid the matching refutes may
// cost it hundreds. The matching is paid for ahead like any turn, the fixed-order search's lead
// being kMatchingLead for that payment, so that it runs that search to kMatchingAfter exactly;
// from then on the lead is the head start.
constexpr Work kMatchingAfter = 32;
constexpr Work kMatchingLead = kMatchingAfter - order_share_of(kMatchingWork);

// The free search's one run on each branch the walk checks: most branches it decides at all, it
// decides within this.
constexpr Work kFreeSearchBudget = 192;
// Its run counting the whole grid's solutions to two: proving a solution unique takes longer
// than finding one.
constexpr Work kCountToTwoBudget = 384;

// A turn of a learning search: some thirty choices.
constexpr Work kLearningTurn = 256;
// In each check the first learning search takes this many turns before the other's first, then
// they alternate: most checks that come to learning, the first decides within these.
constexpr int kFirstSearchTurns = 3;

// ---- What each search may spend past where it was told to stop, its budget or its turn's
// end: derived beside the code that spends it, and held by the test Overshoot over every
// committed grid at many budgets.

// The fixed-order search looks at its end before each try, and a try costs kOrderTryWork: it
// never goes past its end (order_search.cc).
constexpr Work kOrderOvershoot = kOrderTryWork - 1;

// The free search looks at its budget only as it enters a grid (free_search.cc). The last grid
// it enters with the budget not yet spent, its work then at most the budget less one, costs its
// choice, at most kOpenChoiceWork, and its options, at most kGridSize, each failing, settling
// the grid or entering the next grid, which gives up at once. Every grid above it on the
// search's path, fewer than kCellCount as each has a cell more settled than the one above, then
// tries its options left, at most kGridSize - 1, each a unit that fails, settles or gives up.
// The matching at the run's start comes on top, outside its budget.
constexpr Work kFreeSearchOvershoot = kMatchingWork + kOpenChoiceWork +
                                      kGridSize * kFreeOptionWork - 1 +
                                      (kCellCount - 1) * (kGridSize - 1) * kFreeOptionWork;

// A learning search looks at its turn's end only before a choice (learning_search.cc): past it
// go its last choice and the conflicts that follow it before the next, each backtracking below
// the level it met, so at most one for each level of choice.
constexpr Work kLearningOvershoot = kChoiceWork + (kCellCount + 1) * kConflictWork;

// What the fixed-order search is paid ahead of a run of the free search within `budget`: the
// budget, the run's matching, and its last choice on an open grid, which is all most runs spend
// past their budget. What a run spends beyond that, up to kFreeSearchOvershoot, the next
// payment pays for, as it does a learning turn's overshoot.
constexpr Work free_search_paid_ahead(Work budget) {
  return budget + kMatchingWork + kOpenChoiceWork;
}

// The most the order-free side can have spent beyond what was paid for ahead, at any time and
// so when the decision ends: one turn's overshoot, the next payment paying for it.
constexpr Work max_of(Work a, Work b) { return a > b ? a : b; }
constexpr Work kMostUnpaid =
    max_of(kLearningOvershoot, kFreeSearchOvershoot - free_search_paid_ahead(0));

// ---- The bound.

// Where the fixed-order search alone decides a grid in `order_alone` units, the decision
// spends at most this, some 1.75 times as much. The fixed-order search within the decision
// never spends more than alone (following the walk only skips branches proven empty). Once past
// its head start, it is paid its share of each turn of the order-free side before the turn, so
// that side spends kOthersShare units for its kOrderShare, give or take a unit of rounding, and
// kMostUnpaid more at most. A grid the fixed-order search decides within its head start, past
// its first kMatchingAfter units, costs the order-free side only the matching.
constexpr Work work_bound(Work order_alone, Work head_start = kOrderHeadStart) {
  if (order_alone <= kMatchingAfter) return order_alone;
  const Work past_head_start = order_alone > head_start ? order_alone - head_start : 0;
  return order_alone + kMatchingWork + past_head_start * kOthersShare / kOrderShare + 1 +
         kMostUnpaid;
}

static_assert(kOrderHeadStart >= kMatchingAfter, "the matching comes within the head start");
static_assert(kMatchingAfter >= order_share_of(kMatchingWork),
              "the matching's lead is not negative");
static_assert(work_bound(kOrderHeadStart + 4000) ==
                  kOrderHeadStart + 4000 + kMatchingWork + 3000 + 1 + kMostUnpaid,
              "past the head start, the order-free side spends three units for every four");

// ---- The accounts.

// The fixed-order search and what the order-free side has spent beside it.
struct Ledger {
  OrderSearch order;
  // How the fixed-order search ended; OrderPaused while it goes on.
  OrderOutcome order_outcome;
  // How far the fixed-order search runs ahead of its share: kMatchingLead until the matching is
  // paid for, then the head start.
  Work order_lead;
  // Work the order-free side has spent, and how much of it the fixed-order search has been paid
  // its share of ahead.
  Work others;
  Work paid_for;
  // Whether a turn has been paid for and not yet booked: every booking follows its payment.
  bool turn_paid;
};

// Opens the ledger of a decision of `board`, `known` being its grid propagated: the fixed-order
// search starts there, with nothing spent and a lead of kMatchingLead.
// REQUIRES: `known` did not fail and is not all settled.
void open_ledger(Ledger& ledger, const Board& board, const DigitBoards& known);

// The one payment, through which every unit the order-free side spends is paid for: before a
// turn of it that may spend up to `turn` units, the fixed-order search runs until it has spent
// its lead and its share of all that side will then have spent. Returns true iff the fixed-order
// search concluded, which makes the turn moot.
bool order_concludes_before(Ledger& ledger, Work turn);

// Books `spent`, what the turn just paid for by order_concludes_before spent: at most what was
// paid for, but for an overshoot within kMostUnpaid, which the next payment pays for.
// REQUIRES: the turn was paid for, and the fixed-order search did not conclude.
void book(Ledger& ledger, Work spent);

// A step of fixed cost: paid for, then booked. Returns true iff the fixed-order search concluded
// first, and the step is not to be taken.
bool pay_step(Ledger& ledger, Work cost);

// All the work spent, by both sides.
inline Work ledger_work(const Ledger& ledger) { return ledger.order.work + ledger.others; }

#endif  // SUDOKU_SOLVER_LEDGER_H_
