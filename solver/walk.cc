#include "solver/walk.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/instrumentation.h"

namespace {

// Moves the fixed-order search to the walk's grid, `board` with `known` propagated, unless it
// is already below it and outside every branch the walk has refuted there. The walk has proven
// that grid to hold a solution and every branch the order meets before it to hold none, so the
// order's first solution below it is the answer, reached with no more work than from where the
// search stood. `refuted_cell`, if not negative, is the cell the walk just refuted
// `refuted_digit` in.
void follow_walk(Ledger& ledger, const Board& board, const DigitBoards& known,
                 int refuted_cell = -1, int refuted_digit = 0) {
  if (ledger.order_outcome != OrderPaused || all_settled(known)) return;
  const bool inside_refuted =
      refuted_cell >= 0 && ledger.order.board.value[refuted_cell] == refuted_digit;
  if (!inside_refuted && order_search_within(ledger.order, board)) return;
  COUNT_DECISION(order_moves);
  start_order_search(ledger.order, board, known);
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

// What the walk did at one branching cell.
enum Step {
  // It entered a digit below the witness's, proven to hold a solution; the witness is one.
  StepEntered,
  // Every digit below the witness's is refuted: the witness's digit is the one to enter.
  StepBelowRefuted,
  // A digit settled every cell: the board holds the answer.
  StepAnswered,
  // The fixed-order search concluded first.
  StepOrderConcluded,
};

// Tries the digits of `cell` below the witness's, in ascending order, each paid for as a step
// of the walk and then checked, until one holds a solution; one that holds none is removed from
// `known`, and what that draws narrows the digits left.
Step try_digits_below(Ledger& ledger, Checks& checks, Board& board, DigitBoards& known,
                      DigitBoards& witness, int cell) {
  const DigitSet below = cell_digits(known, cell) & (digit_bit(settled_digit(witness, cell)) - 1);
  for (DigitSet left = below; left != 0; left &= left - 1) {
    const int digit = lowest_digit(left);
    DigitBoards branch = known;
    if (pay_step(ledger, kWalkStepWork)) return StepOrderConcluded;
    const Opening opening = open_branch(board, branch, cell, digit);
    if (opening == OpeningSolved) {
      COUNT_DECISION(branches_settled);
      return StepAnswered;
    }
    if (opening == OpeningFailed) {
      COUNT_DECISION(branches_failed);
    } else {
      COUNT_DECISION(checks);
      PROFILE_CHECK(cell, digit);
      const Check check = check_branch(checks, ledger, known, branch, cell, digit, witness);
      if (check == CheckOrderConcluded) {
        COUNT_DECISION(checks_cut_by_order);
        return StepOrderConcluded;
      }
      if (check == CheckSolutionsFound) {
        COUNT_DECISION(walk_descents);
        place_digit(board, cell, digit);
        known = branch;
        return StepEntered;
      }
      COUNT_DECISION(branches_refuted);
    }
    // Refuted: what that teaches narrows the remaining digits. The witness still fits.
    PROFILE_PART(ProfileWalk);
    if (pay_step(ledger, kWalkStepWork)) return StepOrderConcluded;
    remove_candidate(known, cell, digit);
    propagate(known);
    follow_walk(ledger, board, known, cell, digit);
  }
  return StepBelowRefuted;
}

// Enters the witness's digit in `cell`, every digit below it refuted.
Step enter_witness_digit(Ledger& ledger, Board& board, DigitBoards& known,
                         const DigitBoards& witness, int cell) {
  COUNT_DECISION(witness_entries);
  if (pay_step(ledger, kWalkStepWork)) return StepOrderConcluded;
  const int digit = settled_digit(witness, cell);
  settle_cell(known, cell, digit);
  propagate(known);
  if (all_settled(known)) {
    take_solution(board, known);
    return StepAnswered;
  }
  place_digit(board, cell, digit);
  return StepEntered;
}

}  // namespace

Walk walk_fixed_order(Ledger& ledger, Checks& checks, Board& board, DigitBoards& known) {
  assert(is_propagated(known) && !all_settled(known));
  PROFILE_PART(ProfileWalk);
  DigitBoards witness;
  COUNT_DECISION(checks);
  PROFILE_CHECK(-1, 0);
  switch (count_grid_to_two(checks, ledger, known, witness)) {
    case CheckOrderConcluded:
      COUNT_DECISION(checks_cut_by_order);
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
    PROFILE_PART(ProfileWalk);
    const int cell = find_branch_cell(board);
    if (cell < 0) return WalkAnswered;
    if (is_single_digit(cell_digits(known, cell))) {
      place_digit(board, cell, settled_digit(witness, cell));
      continue;
    }
    Step step = try_digits_below(ledger, checks, board, known, witness, cell);
    if (step == StepBelowRefuted) step = enter_witness_digit(ledger, board, known, witness, cell);
    switch (step) {
      case StepOrderConcluded:
        return WalkOrderConcluded;
      case StepAnswered:
        return WalkAnswered;
      case StepEntered:
      case StepBelowRefuted:
        break;
    }
    follow_walk(ledger, board, known);
  }
}
