#include "solver/decision.h"

#include "solver/decision_counters.h"
#include "solver/free_search.h"
#include "solver/learning_search.h"
#include "solver/order_search.h"

#ifdef SUDOKU_DECISION_COUNTERS
DecisionCounters decision_counters;
#endif

namespace {

// The order-free searches get this many units for each unit the fixed-order search has had.
// One: the fixed-order search alone then decides no grid more than twice as fast as the whole.
// A larger share would speed up the grids the walk decides first, chiefly the hardest with one
// solution, by at most a half, and slow down by that factor those the fixed order decides.
constexpr Work kOthersShare = 1;

// The fixed-order search runs this much ahead of its share. Most grids that are easy for it,
// whether with many solutions or one, it decides within that, before the walk has spent
// anything; on the others it costs a fraction of a millisecond once.
constexpr Work kOrderHeadStart = 1024;

// The free search gets one run of this many units on each grid checked; most grids it decides at
// all, it decides within that, and the learning search takes over the rest. Counting to two at
// the first branching cell gets more: there a single solution is the answer, and proving it
// unique takes the free search longer than finding one.
constexpr Work kFreeSearchWork = 256;
constexpr Work kCountToTwoWork = 512;

// The learning search's first turn has this many choices, and each next one twice as many, so
// that all its turns cost at most twice the one that tells.
constexpr std::uint64_t kLearningStart = 32;

// A choice of the learning search costs about this many units: 2 to 6 µs, against some 0.2 to
// 0.4 µs for a unit of the other searches.
constexpr Work kWorkPerChoice = 16;

// The two ways to the answer and the work each has had.
struct Scheduler {
  OrderSearch order;
  // How the fixed-order search ended; OrderPaused while it goes on.
  OrderOutcome order_outcome;
  // Work the fixed-order search spent before its last start.
  Work order_before;
  // Work the order-free searches have spent, or been promised for the turn they are on.
  Work others;
};

Work order_work(const Scheduler& scheduler) {
  return scheduler.order_before + scheduler.order.work;
}

// Lets the fixed-order search catch up to its share of `others_after`, the work the order-free
// searches will have spent after their next turn. Returns true iff it concluded.
bool pay_order(Scheduler& scheduler, Work others_after) {
  const Work order_end = kOrderHeadStart + others_after / kOthersShare;
  const Work spent = order_work(scheduler);
  if (spent >= order_end) return false;
  scheduler.order_outcome =
      run_order_search(scheduler.order, scheduler.order.work + (order_end - spent));
  return scheduler.order_outcome != OrderPaused;
}

// Moves the fixed-order search to the walk's grid, `board` with `known` propagated, unless it
// is already below it and outside every branch the walk has refuted there. The walk has proven
// that grid to hold a solution and every branch the order meets before it to hold none, so the
// order's first solution below it is the answer, reached with no more work than from where the
// search stood. `refuted_cell`, if not negative, is the cell the walk just refuted
// `refuted_digit` in.
void follow_walk(Scheduler& scheduler, const Board& board, const DigitBoards& known,
                 int refuted_cell = -1, int refuted_digit = 0) {
  if (scheduler.order_outcome != OrderPaused || all_settled(known)) return;
  const bool inside_refuted =
      refuted_cell >= 0 && scheduler.order.board.value[refuted_cell] == refuted_digit;
  if (!inside_refuted && order_search_within(scheduler.order, board)) return;
  COUNT_DECISION(order_moves);
  scheduler.order_before += scheduler.order.work;
  start_order_search(scheduler.order, board, known);
}

// What asking whether a grid has solutions ended with.
enum Check {
  CheckNoSolution,
  // Asked to count to two, it found exactly one; the witness holds it.
  CheckUniqueSolution,
  // It found as many solutions as asked for; the witness holds one.
  CheckSolutionsFound,
  // The fixed-order search concluded during its turn: the question no longer matters.
  CheckOrderConcluded,
};

Check check_of_count(int count, int limit) {
  if (count == 0) return CheckNoSolution;
  return count < limit ? CheckUniqueSolution : CheckSolutionsFound;
}

// Counts the solutions of `grid` up to `limit` (1 or 2) by the order-free searches, each turn
// paid for with the fixed-order search's share: the free search once, then the learning search
// with budgets doubling until it tells. `guide`, if given, leads the free search (see
// count_solutions).
// REQUIRES: `grid` is propagated, not all settled.
Check check_grid(Scheduler& scheduler, const DigitBoards& grid, int limit, DigitBoards& witness,
                 const DigitBoards* guide) {
  const Work free_work = limit == 2 ? kCountToTwoWork : kFreeSearchWork;
  if (pay_order(scheduler, scheduler.others + free_work)) {
    COUNT_DECISION(checks_cut_by_order);
    return CheckOrderConcluded;
  }
  std::uint64_t nodes = 0;
  const int count = count_solutions(grid, limit, witness, nodes, free_work, guide);
  scheduler.others += nodes;
  if (count != kCountUnfinished) {
    COUNT_DECISION(checks_by_free_search);
    return check_of_count(count, limit);
  }
  for (std::uint64_t choices = kLearningStart;; choices *= 2) {
    if (pay_order(scheduler, scheduler.others + choices * kWorkPerChoice)) {
      COUNT_DECISION(checks_cut_by_order);
      return CheckOrderConcluded;
    }
    std::uint64_t made = 0;
    const int learned = count_with_learning(grid, limit, witness, made, choices);
    scheduler.others += made * kWorkPerChoice;
    if (learned != kCountUnfinished) {
      COUNT_DECISION(checks_by_learning);
      return check_of_count(learned, limit);
    }
  }
}

// What settling one digit in one cell of a grid left.
enum Opening {
  // A contradiction: the digit holds no solution there.
  OpeningFailed,
  // Every cell settled: the board now holds that solution.
  OpeningSolved,
  // Cells still open.
  OpeningOpen,
};

// Settles `digit` in `cell` of `branch`, a copy of the board's grid, and propagates; if that
// settles every cell, the board takes the solution.
Opening open_branch(Board& board, DigitBoards& branch, int cell, int digit) {
  if (!settle_cell(branch, cell, digit) || !propagate(branch)) return OpeningFailed;
  if (!all_settled(branch)) return OpeningOpen;
  take_solution(board, branch);
  return OpeningSolved;
}

// What walking down the fixed order ended with.
enum Walk {
  // The board holds the answer.
  WalkAnswered,
  // The grid has no solution.
  WalkNoSolution,
  // The fixed-order search concluded first; the board is partly filled.
  WalkOrderConcluded,
};

// Completes the board with its answer by walking down the fixed order, entering only branches
// proven to hold a solution, so that it never backs up. At each branching cell it checks the
// digits in ascending order, those below the witness's once it has one, and places the first
// that holds a solution. Until it has a witness it counts each branch's solutions to two: a
// branch with exactly one holds the answer, and so does the first branch that settles.
// REQUIRES: `known` is the board's grid propagated, not all settled.
Walk walk_fixed_order(Scheduler& scheduler, Board& board, DigitBoards& known) {
  DigitBoards witness;
  bool witnessed = false;
  for (;;) {
    const int cell = find_branch_cell(board);
    if (cell < 0) return WalkAnswered;
    const DigitSet possible = cell_digits(known, cell);
    if (is_single_digit(possible)) {
      place_digit(board, cell, lowest_digit(possible));
      continue;
    }
    int chosen = witnessed ? settled_digit(witness, cell) : 0;
    const DigitSet to_check = witnessed ? possible & (digit_bit(chosen) - 1) : possible;
    for (DigitSet left = to_check; left != 0; left &= left - 1) {
      const int digit = lowest_digit(left);
      DigitBoards branch = known;
      const Opening opening = open_branch(board, branch, cell, digit);
      if (opening != OpeningOpen) COUNT_DECISION(branches_by_propagation);
      if (opening == OpeningSolved) return WalkAnswered;
      if (opening == OpeningOpen) {
        COUNT_DECISION(checks);
        place_digit(board, cell, digit);
        // A witness differs from this branch in one cell: it guides the free search.
        const DigitBoards guide = witness;
        const Check check =
            check_grid(scheduler, branch, witnessed ? 1 : 2, witness, witnessed ? &guide : nullptr);
        if (check == CheckOrderConcluded) return WalkOrderConcluded;
        if (check == CheckUniqueSolution) {
          COUNT_DECISION(walk_unique_answers);
          take_solution(board, witness);
          return WalkAnswered;
        }
        if (check == CheckSolutionsFound) {
          COUNT_DECISION(walk_descents);
          witnessed = true;
          known = branch;
          chosen = digit;
          break;
        }
        clear_cell(board, cell);
      }
      // Refuted: what that teaches narrows the remaining digits. A witness still fits.
      remove_candidate(known, cell, digit);
      if (!propagate(known)) return WalkNoSolution;
      follow_walk(scheduler, board, known, cell, digit);
    }
    if (chosen == 0) return WalkNoSolution;
    if (board.value[cell] == 0) {
      settle_cell(known, cell, chosen);
      propagate(known);
      if (all_settled(known)) {
        take_solution(board, known);
        return WalkAnswered;
      }
      place_digit(board, cell, chosen);
    }
    follow_walk(scheduler, board, known);
  }
}

}  // namespace

bool decide_board(Board& board, const DigitBoards& known, Work& work) {
  if (all_settled(known)) {
    COUNT_DECISION(puzzles_by_propagation);
    take_solution(board, known);
    return true;
  }
  Scheduler scheduler;
  scheduler.order_outcome = OrderPaused;
  scheduler.order_before = 0;
  scheduler.others = 0;
  start_order_search(scheduler.order, board, known);
  Walk walk = WalkOrderConcluded;
  Board walked = board;
  if (!pay_order(scheduler, 0)) {
    DigitBoards grid = known;
    walk = walk_fixed_order(scheduler, walked, grid);
  }
  work += order_work(scheduler) + scheduler.others;
  if (walk == WalkOrderConcluded) {
    COUNT_DECISION(puzzles_by_order);
  } else {
    COUNT_DECISION(puzzles_by_walk);
  }
  switch (walk) {
    case WalkAnswered:
      board = walked;
      return true;
    case WalkNoSolution:
      return false;
    case WalkOrderConcluded:
      break;
  }
  if (scheduler.order_outcome == OrderExhausted) {
    COUNT_DECISION(order_exhausted);
    return false;
  }
  board = scheduler.order.board;
  return true;
}
