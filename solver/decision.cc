#include "solver/decision.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/decision_counters.h"
#include "solver/engine_parts.h"
#include "solver/free_search.h"
#include "solver/learning_search.h"
#include "solver/order_search.h"
#include "solver/schedule.h"

#ifdef SUDOKU_DECISION_COUNTERS
DecisionCounters decision_counters;
#endif

namespace {

// The learning searches of the walk's checks: two that lean different ways (see Leaning). A grid
// that leads one of them astray seldom leads the other, and a check ends as soon as one tells; so
// on such a grid the check takes about twice the faster one's work, not many times the slower's.
constexpr int kLearnerCount = kWithSecondLearner ? 2 : 1;
constexpr Leaning kLeanings[2] = {LeaningConstrained, LeaningOpen};

// Where the learning searches stand in the walk. They are started only by a check the free search
// leaves open, and kept from then on with all they learned: counting the whole grid's solutions to
// two, then narrowed to each branch in turn, which they count to one.
enum LearningStage {
  LearningUnstarted,
  LearningCountingGrid,
  LearningInBranches,
};

// The two sides and what each has spent.
struct Scheduler {
  Work head_start;
  OrderSearch order;
  // How the fixed-order search ended; OrderPaused while it goes on.
  OrderOutcome order_outcome;
  // Work the order-free side has spent.
  Work others;
  LearningStage learning_stage;
  LearningSearch learners[kLearnerCount];
};

// Pays the fixed-order search its share of a turn of the order-free side that may cost up to
// `turn` units, on top of what that side has spent; every turn is paid for here, before it runs.
// Returns true iff the fixed-order search concluded, which makes the turn moot.
bool order_concludes_before(Scheduler& scheduler, Work turn) {
  const Work order_end = scheduler.head_start + order_share_of(scheduler.others + turn);
  if (scheduler.order_outcome != OrderPaused || scheduler.order.work >= order_end) {
    return scheduler.order_outcome != OrderPaused;
  }
  scheduler.order_outcome = run_order_search(scheduler.order, order_end);
  if (scheduler.order_outcome == OrderPaused) return false;
  COUNT_DECISION(checks_cut_by_order);
  return true;
}

// A walk's step of fixed cost: paid for, then counted. Returns true iff the fixed-order search
// concluded first, and the step was not taken.
bool pay_step(Scheduler& scheduler, Work cost) {
  if (order_concludes_before(scheduler, cost)) return true;
  scheduler.others += cost;
  return false;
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
  start_order_search(scheduler.order, board, known);
}

// What asking whether a grid has solutions ended with.
enum Check {
  CheckNoSolution,
  // Asked to count to two, it found exactly one; the witness holds it.
  CheckUniqueSolution,
  // It found as many solutions as asked for; the witness holds one.
  CheckSolutionsFound,
  // The fixed-order search concluded first: the question no longer matters.
  CheckOrderConcluded,
};

Check check_of_count(int count, int limit) {
  if (count == 0) return CheckNoSolution;
  return count < limit ? CheckUniqueSolution : CheckSolutionsFound;
}

// What a turn of one of the order-free searches told.
constexpr int kOrderConcluded = -2;

// One turn of the free search on `grid`, counting to `limit` within `budget`. Returns the count,
// kCountUnfinished, or kOrderConcluded.
int free_search_turn(Scheduler& scheduler, const DigitBoards& grid, int limit, Work budget,
                     DigitBoards& witness) {
  if (!kWithFreeSearch) return kCountUnfinished;
  if (order_concludes_before(scheduler, budget + kFreeSearchExtra)) return kOrderConcluded;
  Work spent = kMatchingWork;
  const int count = count_solutions(grid, limit, witness, spent, budget);
  scheduler.others += spent;
  if (count != kCountUnfinished) COUNT_DECISION(checks_by_free_search);
  return count;
}

// One turn of a learning search, until its work reaches `end`. A run of conflicts may take a turn
// past its end; the next turn is then shorter by as much, and the fixed-order search is paid for
// it then. Returns the count, kCountUnfinished, or kOrderConcluded.
int learning_turn(Scheduler& scheduler, LearningSearch& search, Work end, DigitBoards& witness) {
  const Work before = learning_work(search);
  if (order_concludes_before(scheduler, end > before ? end - before : 0)) return kOrderConcluded;
  const int count = run_learning(search, end, witness);
  scheduler.others += learning_work(search) - before;
  if (count != kCountUnfinished) COUNT_DECISION(checks_by_learning);
  return count;
}

// Starts the learning searches on `grid`, counting to `limit`, or, with `keep` set, keeps what
// each learned counting the whole grid if it can. Returns true iff the fixed-order search
// concluded first.
bool start_learners(Scheduler& scheduler, const DigitBoards& grid, int limit, bool keep) {
  for (int k = 0; k < kLearnerCount; ++k) {
    LearningSearch& search = scheduler.learners[k];
    if (keep && forget_forbidden_solutions(search)) continue;
    if (pay_step(scheduler, kLearningStartWork)) return true;
    start_learning(search, grid, limit, kLeanings[k]);
  }
  return false;
}

// Narrows every learning search to `branch`, the walk's grid `known` with `digit` settled in
// `cell` and propagated (see narrow_learning). Returns CheckNoSolution if what one has learned
// refutes the branch at once, CheckOrderConcluded, or CheckSolutionsFound to go on.
Check narrow_learners(Scheduler& scheduler, const DigitBoards& known, const DigitBoards& branch,
                      int cell, int digit, DigitBoards& witness) {
  for (LearningSearch& search : scheduler.learners) {
    if (pay_step(scheduler, kNarrowingWork)) return CheckOrderConcluded;
    narrow_learning(search, known, branch, cell, digit);
    if (run_learning(search, learning_work(search), witness) == 0) {
      COUNT_DECISION(checks_by_learning);
      return CheckNoSolution;
    }
  }
  return CheckSolutionsFound;
}

// Runs the learning searches, started or narrowed, in turns until one tells: the first
// kFirstSearchTurns turns, then the two alternately.
Check check_by_learning(Scheduler& scheduler, int limit, DigitBoards& witness) {
  Work end[kLearnerCount];
  for (int k = 0; k < kLearnerCount; ++k) {
    end[k] = learning_work(scheduler.learners[k]) + kLearningTurn;
  }
  for (int taken = 0;; ++taken) {
    const int k = taken < kFirstSearchTurns ? 0 : (taken - kFirstSearchTurns + 1) % kLearnerCount;
    LearningSearch& search = scheduler.learners[k];
    const int learned = learning_turn(scheduler, search, end[k], witness);
    if (learned == kOrderConcluded) return CheckOrderConcluded;
    if (learned != kCountUnfinished) return check_of_count(learned, limit);
    end[k] += kLearningTurn;
  }
}

// Counts the solutions of the walk's grid `known` to two: the free search once, then the
// learning searches in turns until one tells.
// REQUIRES: `known` is propagated, not all settled.
Check check_whole_grid(Scheduler& scheduler, const DigitBoards& known, DigitBoards& witness) {
  assert(is_propagated(known) && !all_settled(known));
  const int count = free_search_turn(scheduler, known, 2, kCountToTwoWork, witness);
  if (count == kOrderConcluded) return CheckOrderConcluded;
  if (count != kCountUnfinished) return check_of_count(count, 2);
  if (start_learners(scheduler, known, 2, false)) return CheckOrderConcluded;
  scheduler.learning_stage = LearningCountingGrid;
  return check_by_learning(scheduler, 2, witness);
}

// Asks whether `branch`, the walk's grid `known` with `digit` settled in `cell` and propagated,
// holds a solution; `witness`, a solution of `known` on entry, is left so but on a
// CheckSolutionsFound, which makes it one of the branch's. What the learning searches learned in the
// checks before may refute the branch at once; else the free search gets one run, and then the
// learning searches take turns.
// REQUIRES: `branch` is not all settled.
Check check_branch(Scheduler& scheduler, const DigitBoards& known, const DigitBoards& branch,
                   int cell, int digit, DigitBoards& witness) {
  assert(!all_settled(branch));
  if (kWithKeptLearners && scheduler.learning_stage == LearningInBranches) {
    const Check narrowed = narrow_learners(scheduler, known, branch, cell, digit, witness);
    if (narrowed != CheckSolutionsFound) return narrowed;
  }
  const int count = free_search_turn(scheduler, branch, 1, kFreeSearchWork, witness);
  if (count == kOrderConcluded) return CheckOrderConcluded;
  if (count != kCountUnfinished) return check_of_count(count, 1);
  if (!kWithKeptLearners && start_learners(scheduler, branch, 1, false)) return CheckOrderConcluded;
  if (kWithKeptLearners && scheduler.learning_stage != LearningInBranches) {
    // What each learned counting the whole grid holds in every branch, but for the clauses that
    // forbid the solutions it found.
    const bool keep = scheduler.learning_stage == LearningCountingGrid;
    if (start_learners(scheduler, known, 1, keep)) return CheckOrderConcluded;
    scheduler.learning_stage = LearningInBranches;
    const Check narrowed = narrow_learners(scheduler, known, branch, cell, digit, witness);
    if (narrowed != CheckSolutionsFound) return narrowed;
  }
  return check_by_learning(scheduler, 1, witness);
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
// proven to hold a solution, so that it never backs up. It first counts the grid's solutions to
// two: none ends it, and a single one is the answer. Otherwise, at each branching cell, it
// checks the digits below the witness's in ascending order and enters the first that holds a
// solution, or the witness's own.
// REQUIRES: `known` is the board's grid propagated, not all settled.
Walk walk_fixed_order(Scheduler& scheduler, Board& board, DigitBoards& known) {
  assert(is_propagated(known) && !all_settled(known));
  DigitBoards witness;
  COUNT_DECISION(checks);
  switch (check_whole_grid(scheduler, known, witness)) {
    case CheckOrderConcluded:
      return WalkOrderConcluded;
    case CheckNoSolution:
      return WalkNoSolution;
    case CheckUniqueSolution:
      COUNT_DECISION(walk_unique_answers);
      take_solution(board, witness);
      return WalkAnswered;
    case CheckSolutionsFound:
      break;
  }
  for (;;) {
    const int cell = find_branch_cell(board);
    if (cell < 0) return WalkAnswered;
    const DigitSet possible = cell_digits(known, cell);
    int chosen = settled_digit(witness, cell);
    if (is_single_digit(possible)) {
      place_digit(board, cell, chosen);
      continue;
    }
    for (DigitSet below = possible & (digit_bit(chosen) - 1); below != 0; below &= below - 1) {
      const int digit = lowest_digit(below);
      DigitBoards branch = known;
      if (pay_step(scheduler, kWalkStepWork)) return WalkOrderConcluded;
      const Opening opening = open_branch(board, branch, cell, digit);
      if (opening == OpeningFailed) COUNT_DECISION(branches_failed);
      if (opening == OpeningSolved) {
        COUNT_DECISION(branches_settled);
        return WalkAnswered;
      }
      if (opening == OpeningOpen) {
        COUNT_DECISION(checks);
        place_digit(board, cell, digit);
        const Check check = check_branch(scheduler, known, branch, cell, digit, witness);
        if (check == CheckOrderConcluded) return WalkOrderConcluded;
        if (check == CheckSolutionsFound) {
          COUNT_DECISION(walk_descents);
          known = branch;
          chosen = digit;
          break;
        }
        COUNT_DECISION(branches_refuted);
        clear_cell(board, cell);
      }
      // Refuted: what that teaches narrows the remaining digits. The witness still fits.
      if (pay_step(scheduler, kWalkStepWork)) return WalkOrderConcluded;
      remove_candidate(known, cell, digit);
      propagate(known);
      follow_walk(scheduler, board, known, cell, digit);
    }
    if (board.value[cell] == 0) {
      COUNT_DECISION(witness_entries);
      if (pay_step(scheduler, kWalkStepWork)) return WalkOrderConcluded;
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

bool decide_board(Board& board, const DigitBoards& known, Work& work, Work head_start) {
  assert(no_unit_repeats_a_digit(board.value) && is_propagated(known) &&
         !propagation_fails(known));
  if (all_settled(known)) {
    COUNT_DECISION(puzzles_by_propagation);
    take_solution(board, known);
    return true;
  }
  // Some 100 KB, on the stack: the walk's searches keep their state here from check to check.
  Scheduler scheduler;
  scheduler.head_start = head_start;
  scheduler.others = 0;
  scheduler.learning_stage = LearningUnstarted;
  scheduler.order.work = 0;
  start_order_search(scheduler.order, board, known);
  scheduler.order_outcome = run_order_search(scheduler.order, kMatchingAfter);
  Walk walk = WalkOrderConcluded;
  Board walked = board;
  if (scheduler.order_outcome == OrderPaused) {
    // A row, column or box whose digits cannot take nine different cells refutes the grid at
    // once, where the fixed-order search would search it out, one branch after another.
    if (kWithMatching) scheduler.others += kMatchingWork;
    if (kWithMatching && !every_unit_can_be_filled(known)) {
      COUNT_DECISION(puzzles_by_matching);
      work += scheduler.order.work + scheduler.others;
      return false;
    }
    if (!order_concludes_before(scheduler, 0)) {
      DigitBoards grid = known;
      walk = walk_fixed_order(scheduler, walked, grid);
    }
  }
  work += scheduler.order.work + scheduler.others;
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

OrderOutcome decide_in_fixed_order(Board& board, const DigitBoards& known, Work& work,
                                   Work budget) {
  assert(no_unit_repeats_a_digit(board.value) && is_propagated(known) &&
         !propagation_fails(known));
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
