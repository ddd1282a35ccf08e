#include "solver/decision.h"

#include "solver/decision_counters.h"
#include "solver/engine_parts.h"
#include "solver/free_search.h"
#include "solver/learning_search.h"
#include "solver/order_search.h"

#ifdef SUDOKU_DECISION_COUNTERS
DecisionCounters decision_counters;
#endif

namespace {

// The order-free searches get kOthersShare units for each kOrderShare units the fixed-order
// search has had. On a grid that the fixed-order search alone decides in W units, the whole then
// spends at most 1.75 W. A larger share would speed up the grids the walk decides first and slow
// down by as much those the fixed order decides first: at 1 : 1 and 2 : 1, grids that the ratio
// hunts found went over twice the plain order's first implementation (bench/README.md).
constexpr Work kOthersShare = 3;
constexpr Work kOrderShare = 4;

// The fixed-order search runs this much ahead of its share. Most grids that are easy for it,
// whether with many solutions or one, it decides within that, before the walk has spent
// anything; on the others it costs a fraction of a millisecond once.
constexpr Work kOrderHeadStart = 1024;

// The grid's rows, columns and boxes are matched with their digits once the fixed-order search
// has spent this much without concluding. The matching costs some ten units, more than the
// fixed-order search spends on most grids; on a grid it refutes, the fixed-order search may
// take hundreds.
constexpr Work kMatchingAfter = 32;

// The free search gets one run of this many units on each grid checked; most grids it decides at
// all, it decides within that, and the learning searches take over the rest. Counting the whole
// grid's solutions to two gets more: a single solution is then the answer, and proving it unique
// takes the free search longer than finding one.
constexpr Work kFreeSearchWork = 192;
constexpr Work kCountToTwoWork = 384;

// Each learning search runs in turns of this much work, some thirty choices, each paid for ahead
// with the fixed-order search's share; so when one tells, that search has had at most one turn's
// share more than its due. A turn costs a resumption of the fixed-order search and of one
// learning search, nothing to speak of.
constexpr Work kLearningTurn = 256;

// Dropping the digits that fail at once gets at most this many passes over the walk's grid or a
// branch. Most of what it drops falls in the first pass; but some grids without a solution are
// refuted only in the second, and on some with solutions the learning searches take several
// times as long without what the second drops: with one pass in a branch, a family the last time
// hunt found took 2.5 times the work (bench/README.md).
constexpr int kDropPasses = 2;

// The two ways to the answer and the work each has had.
struct Scheduler {
  OrderSearch order;
  // How the fixed-order search ended; OrderPaused while it goes on.
  OrderOutcome order_outcome;
  // Work the order-free searches have spent, or been promised for the turn they are on.
  Work others;
};

// Lets the fixed-order search catch up to its share of `others_after`, the work the order-free
// searches will have spent after their next turn. Returns true iff it concluded.
bool pay_order(Scheduler& scheduler, Work others_after) {
  const Work order_end = kOrderHeadStart + others_after * kOrderShare / kOthersShare;
  if (scheduler.order.work >= order_end) return false;
  scheduler.order_outcome = run_order_search(scheduler.order, order_end);
  return scheduler.order_outcome != OrderPaused;
}

// Pays the fixed-order search for a turn of the order-free searches that may cost `turn` units.
// Returns true iff it concluded, which cuts the check short.
bool order_concludes_before(Scheduler& scheduler, Work turn) {
  if (!pay_order(scheduler, scheduler.others + turn)) return false;
  COUNT_DECISION(checks_cut_by_order);
  return true;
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
  // The fixed-order search concluded during its turn: the question no longer matters.
  CheckOrderConcluded,
};

Check check_of_count(int count, int limit) {
  if (count == 0) return CheckNoSolution;
  return count < limit ? CheckUniqueSolution : CheckSolutionsFound;
}

// Runs the free search once on `grid`, counting to `limit`, paid for with the fixed-order
// search's share; `guide`, if given, leads it (see count_solutions). Returns the count, or
// kCountUnfinished.
int count_by_free_search(Scheduler& scheduler, const DigitBoards& grid, int limit, Work budget,
                         DigitBoards& witness, const DigitBoards* guide) {
  if (!kWithFreeSearch) return kCountUnfinished;
  Work spent = 0;
  const int count = count_solutions(grid, limit, witness, spent, budget, guide);
  scheduler.others += spent;
  if (count != kCountUnfinished) COUNT_DECISION(checks_by_free_search);
  return count;
}

// The learning searches of a check: two that lean different ways (see Leaning), each with what
// it learned. A grid that leads one of them astray seldom leads the other, and the check ends
// as soon as one tells; so on such a grid the check takes about twice the faster one's work, not
// many times the slower one's.
constexpr int kLearnerCount = kWithSecondLearner ? 2 : 1;
constexpr Leaning kLeanings[2] = {LeaningConstrained, LeaningOpen};

// In each check the first search takes this many turns before the other's first, then they
// alternate (in a branch that comes to dropping, after the turns the first had before it): most
// checks that come to learning at all, the first decides within those turns,
// where turns shared from the start would double their work. On grids the fixed-order search
// decides, that work is what its share is paid for: alternating from the first turn, a grid the
// ratio hunts found took 1.02 times the bound (bench/README.md).
constexpr int kFirstSearchTurns = 3;

// Runs the learning searches, started or narrowed, in turns until one tells, each turn paid for
// with the fixed-order search's share. Each goes on from turn to turn with all it has learned.
// Counting `grid`'s solutions to two, the free search gets one run led by the first solution a
// learning search finds.
// REQUIRES: counting to two, `grid` has the solutions of the grid the searches were started on.
// With a store of full size a search never gives up (learning_search.h), so each turn paid for
// is spent.
Check check_by_learning(Scheduler& scheduler, LearningSearch (&searches)[kLearnerCount], int limit,
                        const DigitBoards& grid, DigitBoards& witness) {
  Work end[kLearnerCount];
  for (int k = 0; k < kLearnerCount; ++k) end[k] = searches[k].work + kLearningTurn;
  bool led_run = false;
  for (int taken = 0;; ++taken) {
    const int k = taken < kFirstSearchTurns ? 0 : (taken - kFirstSearchTurns + 1) % kLearnerCount;
    LearningSearch& search = searches[k];
    const Work before = search.work;
    // A run of conflicts may have taken the last turn past its end.
    const Work turn = end[k] > before ? end[k] - before : 0;
    if (order_concludes_before(scheduler, turn)) return CheckOrderConcluded;
    const int learned = run_learning(search, end[k], witness);
    scheduler.others += search.work - before;
    if (learned != kCountUnfinished) {
      COUNT_DECISION(checks_by_learning);
      return check_of_count(learned, limit);
    }
    // Counting to two, the learning searches may take many times as long for the second
    // solution as for the first, which only a clause of some sixty cells then forbids. The
    // second often differs from the first in a few cells that the free search, led by the
    // first, tries last: once, it gets a run.
    if (limit == 2 && !led_run && search.found == 1) {
      led_run = true;
      if (order_concludes_before(scheduler, kCountToTwoWork)) return CheckOrderConcluded;
      const int count =
          count_by_free_search(scheduler, grid, 2, kCountToTwoWork, witness, &search.first);
      if (count != kCountUnfinished) {
        COUNT_DECISION(counts_led_by_learning);
        return check_of_count(count, 2);
      }
    }
    end[k] += kLearningTurn;
  }
}

// The learning searches the walk's checks share, and what they have done: counted the whole
// grid's solutions to two, and been made to count to one in the branches.
struct WalkLearning {
  LearningSearch searches[kLearnerCount];
  bool counted_to_two;
  bool narrowing;
};

// The digits of the open cells of `grid`: a pass of dropping tries each at most once, so this
// is what it may cost, and what the fixed-order search is paid its share of ahead. Paying for all
// 729 would give that search, wherever the walk concludes, up to 972 units it need not have.
Work open_digit_count(const DigitBoards& grid) {
  Work count = 0;
  for (const auto& digit_bands : grid.cells) {
    for (int band = 0; band < kBoxSize; ++band) {
      count += static_cast<Work>(count_band_cells(digit_bands[band] & ~grid.settled[band]));
    }
  }
  return count;
}

// Drops the failing digits of `grid` in passes, each paid for with the fixed-order search's
// share, until a pass drops none or kDropPasses are done. Returns true iff that decides the count
// to `limit`, with `check` set: none left, or every cell settled (`witness` then gets the one
// solution), or the fixed-order search concluded.
// REQUIRES: `grid` is propagated.
bool dropping_decides(Scheduler& scheduler, DigitBoards& grid, int limit, DigitBoards& witness,
                      Check& check) {
  if (!kWithDropping) return false;
  for (int pass = 0; pass < kDropPasses; ++pass) {
    if (order_concludes_before(scheduler, open_digit_count(grid))) {
      check = CheckOrderConcluded;
      return true;
    }
    Work probes = 0;
    bool dropped = false;
    const bool holds = drop_failing_digits(grid, probes, dropped);
    scheduler.others += probes;
    if (!holds || all_settled(grid)) {
      COUNT_DECISION(checks_by_dropping);
      if (holds) witness = grid;
      check = check_of_count(holds ? 1 : 0, limit);
      return true;
    }
    if (!dropped) break;
  }
  return false;
}

// Counts the solutions of the walk's grid `known` to two, each turn paid for with the fixed-order
// search's share: the free search once, then the dropping of failing digits, then the learning
// searches in turns until one tells (with the free search once more, led by their first
// solution). The digits dropped are gone from `known` for the rest of the
// walk: that refutes at the root what the checks below would otherwise each learn again, and on
// grids without a solution it often ends the question.
// REQUIRES: `known` is propagated, not all settled.
Check check_whole_grid(Scheduler& scheduler, DigitBoards& known, DigitBoards& witness,
                       WalkLearning& learning) {
  if (order_concludes_before(scheduler, kCountToTwoWork)) return CheckOrderConcluded;
  const int count = count_by_free_search(scheduler, known, 2, kCountToTwoWork, witness, nullptr);
  if (count != kCountUnfinished) return check_of_count(count, 2);
  Check check;
  if (dropping_decides(scheduler, known, 2, witness, check)) return check;
  for (int k = 0; k < kLearnerCount; ++k) {
    start_learning(learning.searches[k], known, 2, kLeanings[k]);
  }
  learning.counted_to_two = true;
  return check_by_learning(scheduler, learning.searches, 2, known, witness);
}

// Starts `search` anew on the walk's grid `known`, counting to one and forgetting all it learned,
// as start_learning does; its work goes on counting, so that it never runs backwards (the
// scheduler takes only its differences within a turn).
// REQUIRES: the search was started.
void learn_afresh(LearningSearch& search, const DigitBoards& known, Leaning leaning) {
  const Work spent = search.work;
  start_learning(search, known, 1, leaning);
  search.work = spent;
}

// Asks whether `branch`, the walk's grid `known` with `digit` settled in `cell` and propagated,
// holds a solution; `witness` holds a solution of `known` on entry, which leads the free search,
// and one of the branch's on a CheckSolutionsFound. The learning searches may have refuted the
// branch already, checking those before it; else the free search gets one run, then the first
// learning search turns until it has spent what a pass of dropping may cost; then the failing
// digits are dropped, and the learning searches, started anew, take over in what is left. What
// dropping sees at once, they may take thousands of conflicts to learn.
// REQUIRES: `branch` is not all settled.
Check check_branch(Scheduler& scheduler, const DigitBoards& known, const DigitBoards& branch,
                   int cell, int digit, DigitBoards& witness, WalkLearning& learning) {
  // Narrowing, and drawing what the branch implies, is not counted as work: it costs less than
  // a choice. A search left out when the other refutes the branch is narrowed at the next check,
  // in a grid narrower still.
  if (learning.narrowing) {
    for (LearningSearch& search : learning.searches) {
      narrow_learning(search, known, branch, cell, digit);
      if (run_learning(search, search.work, witness) == 0) {
        COUNT_DECISION(checks_by_learning);
        return CheckNoSolution;
      }
    }
  }
  if (order_concludes_before(scheduler, kFreeSearchWork)) return CheckOrderConcluded;
  // The witness differs from this branch in one cell.
  const DigitBoards guide = witness;
  const int count = count_by_free_search(scheduler, branch, 1, kFreeSearchWork, witness, &guide);
  if (count != kCountUnfinished) return check_of_count(count, 1);
  if (!learning.narrowing) {
    // What each learned counting the whole grid holds in every branch, but for the clauses that
    // forbid the solutions it found.
    for (int k = 0; k < kLearnerCount; ++k) {
      LearningSearch& search = learning.searches[k];
      if (!learning.counted_to_two || !forget_forbidden_solutions(search)) {
        start_learning(search, known, 1, kLeanings[k]);
      }
      narrow_learning(search, known, branch, cell, digit);
    }
    learning.narrowing = true;
  }
  // Most branches with a solution, the first learning search finds one within a turn or two.
  // A pass of dropping costs a probe per open digit: a few hundred on a sparse grid, where the
  // branches mostly hold solutions, far fewer on a dense one. The search gets turns until it has
  // spent what the pass may cost, so that neither costs the check much more than the other would
  // have; on dense grids the pass still comes after one turn.
  if (!kWithDropping) return check_by_learning(scheduler, learning.searches, 1, branch, witness);
  LearningSearch& first = learning.searches[0];
  const Work pass_cost = open_digit_count(branch);
  const Work first_start = first.work;
  do {
    if (order_concludes_before(scheduler, kLearningTurn)) return CheckOrderConcluded;
    const Work before = first.work;
    const int learned = run_learning(first, before + kLearningTurn, witness);
    scheduler.others += first.work - before;
    if (learned != kCountUnfinished) {
      COUNT_DECISION(checks_by_learning);
      return check_of_count(learned, 1);
    }
  } while (first.work - first_start < pass_cost);
  DigitBoards narrowed = branch;
  Check check;
  if (dropping_decides(scheduler, narrowed, 1, witness, check)) return check;
  // A branch that comes this far is hard. Led by the conflicts of earlier checks, the searches'
  // choices can take many times as long to refute it as a fresh start does, so both start anew
  // on the walk's grid and take the narrowed branch as their assumption. Each dropped digit
  // follows from the walk's grid and the branch's digit, so what they learn here holds in the
  // checks after it. The starts are not counted as work: some 2 microseconds each, where a
  // branch that comes this far costs hundreds of units at least.
  for (int k = 0; k < kLearnerCount; ++k) {
    LearningSearch& search = learning.searches[k];
    learn_afresh(search, known, kLeanings[k]);
    narrow_learning(search, known, narrowed, cell, digit);
  }
  return check_by_learning(scheduler, learning.searches, 1, narrowed, witness);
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
  DigitBoards witness;
  WalkLearning learning;
  learning.counted_to_two = false;
  learning.narrowing = false;
  COUNT_DECISION(checks);
  switch (check_whole_grid(scheduler, known, witness, learning)) {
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
      const Opening opening = open_branch(board, branch, cell, digit);
      if (opening != OpeningOpen) COUNT_DECISION(branches_by_propagation);
      if (opening == OpeningSolved) return WalkAnswered;
      if (opening == OpeningOpen) {
        COUNT_DECISION(checks);
        place_digit(board, cell, digit);
        const Check check = check_branch(scheduler, known, branch, cell, digit, witness, learning);
        if (check == CheckOrderConcluded) return WalkOrderConcluded;
        if (check == CheckSolutionsFound) {
          COUNT_DECISION(walk_descents);
          known = branch;
          chosen = digit;
          break;
        }
        clear_cell(board, cell);
      }
      // Refuted: what that teaches narrows the remaining digits. The witness still fits.
      remove_candidate(known, cell, digit);
      propagate(known);
      follow_walk(scheduler, board, known, cell, digit);
    }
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
  scheduler.others = 0;
  scheduler.order.work = 0;
  start_order_search(scheduler.order, board, known);
  scheduler.order_outcome = run_order_search(scheduler.order, kMatchingAfter);
  // A row, column or box whose digits cannot take nine different cells refutes the grid at
  // once, where the fixed-order search would search it out, one branch after another.
  if (kWithMatching && scheduler.order_outcome == OrderPaused && !every_unit_can_be_filled(known)) {
    COUNT_DECISION(puzzles_by_matching);
    work += scheduler.order.work;
    return false;
  }
  Walk walk = WalkOrderConcluded;
  Board walked = board;
  if (scheduler.order_outcome == OrderPaused && !pay_order(scheduler, 0)) {
    DigitBoards grid = known;
    walk = walk_fixed_order(scheduler, walked, grid);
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
