// How the decision (decision.h) shares its work out between its searches: every figure of the
// schedule, with its reason, and the bound they give, derived here rather than restated.
//
// Two sides take turns: the fixed-order search, which meets the answer first of all solutions,
// and the order-free side (the walk, the free search, the learning searches), which proves
// branches empty or holding solutions. Before each turn of the order-free side, the fixed-order
// search is paid its share of the most that turn may cost. Every step of either side is counted
// in one unit of work (work.h); not counted are the scans for the walk's next branching cell and
// the copies of boards, each a small part of a unit and never more than one per unit counted.

#ifndef SUDOKU_SOLVER_SCHEDULE_H_
#define SUDOKU_SOLVER_SCHEDULE_H_

#include "solver/cell_geometry.h"
#include "solver/learning_search.h"
#include "solver/work.h"

// The order-free side gets kOthersShare units for each kOrderShare units of the fixed-order
// search: a larger share speeds up the grids the walk decides first and slows down by as much
// those the fixed order decides first (at 1 : 1 and 2 : 1, ratio-hunt finds went over twice the
// plain search's first implementation).
constexpr Work kOrderShare = 4;
constexpr Work kOthersShare = 3;

// The fixed-order search runs this far ahead of its share: most grids easy for it, with one
// solution or many, it decides within that, before the order-free side has spent anything.
constexpr Work kOrderHeadStart = 1024;

// The grid's rows, columns and boxes are matched with their digits once the fixed-order search
// has spent this much: more than it spends on most grids, where a grid the matching refutes may
// cost it hundreds.
constexpr Work kMatchingAfter = 32;
// A matching of every unit, some 0.3 microseconds.
constexpr Work kMatchingWork = 2;

// The free search's one run on each branch the walk checks: most branches it decides at all, it
// decides within this.
constexpr Work kFreeSearchWork = 192;
// Its run counting the whole grid's solutions to two: proving a solution unique takes longer
// than finding one.
constexpr Work kCountToTwoWork = 384;
// What a run of the free search costs beyond its budget: the matching it starts with, and what its
// last choice may spend past the budget, on the most open grid.
constexpr Work kFreeSearchExtra = kMatchingWork + 8;

// A turn of a learning search: some thirty choices.
constexpr Work kLearningTurn = 256;
// In each check the first learning search takes this many turns before the other's first, then
// they alternate: most checks that come to learning, the first decides within these.
constexpr int kFirstSearchTurns = 3;
// What a learning turn may spend past its end: its last choice and the conflicts that follow it
// before the next, at most one for each choice level.
constexpr Work kLearningOvershoot = kChoiceWork + (kCellCount + 1) * kConflictWork;

// The walk's own steps: settling or refuting a digit and propagating, a unit each; a cell the walk
// branches on costs at most one for each of its digits and one for the digit it settles.
constexpr Work kWalkStepWork = 1;

// What the fixed-order search is paid for a turn of the order-free side that may cost `turn`.
constexpr Work order_share_of(Work turn) { return turn * kOrderShare / kOthersShare; }

// Every turn is paid for ahead but for a learning turn's overshoot, which the next turn pays for;
// so this is the most the order-free side can be ahead of its share when the decision ends.
constexpr Work kMostUnpaid = kLearningOvershoot;

// The bound: where the fixed-order search alone decides a grid in `order_alone` units, the
// decision spends at most this, some 1.75 times as much. The fixed-order search within the
// decision never spends more than alone (following the walk only skips branches proven empty).
// Once past its head start, it is paid its share of each turn of the order-free side before the
// turn, so that side spends kOthersShare units for its kOrderShare, give or take a unit of
// rounding, and kMostUnpaid more at most; the matching comes before the first turn.
constexpr Work work_bound(Work order_alone, Work head_start = kOrderHeadStart) {
  if (order_alone <= kMatchingAfter) return order_alone;
  const Work past_head_start = order_alone > head_start ? order_alone - head_start : 0;
  return order_alone + kMatchingWork + past_head_start * kOthersShare / kOrderShare + 1 +
         kMostUnpaid;
}

static_assert(kOrderHeadStart >= kMatchingAfter, "the matching comes within the head start");
static_assert(work_bound(kOrderHeadStart + 4000) ==
                  kOrderHeadStart + 4000 + kMatchingWork + 3000 + 1 + kMostUnpaid,
              "past the head start, the order-free side spends three units for every four");

#endif  // SUDOKU_SOLVER_SCHEDULE_H_
