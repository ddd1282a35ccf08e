// The decision against the fixed-order search alone, on the committed samples and the corpora
// in bench/: the same answer, within the work bound of ledger.h; and the same answer again with
// no head start, so that the walk decides every grid the fixed order does not decide at once.
// Two of those corpora are climbed for this test (bench/climb): walk_paths.txt takes the walk
// down each of its paths, and near_bound.txt holds the grids found closest to the bound, where
// a share or a price paid wrongly takes the work over it.
//
// The fixed-order search alone takes seconds on some hunted grids where the program is slowed
// down (an emulator, the sanitizers, Valgrind): there SUDOKU_BOUND_ORDER_LIMIT caps the work it
// may take, and grids it does not decide within that are left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/board.h"
#include "solver/decision.h"
#include "solver/solve.h"
#include "tests/corpus.h"
#include "tests/test_grids.h"

namespace {

struct Puzzle {
  std::string name;
  std::string digits;
};

std::vector<Puzzle> puzzles() {
  std::vector<Puzzle> all;
  for (const char* sample :
       {"sudoku17_first20000", "sudoku17_last29158", "forum_hardest_1106", "magictour_top1465",
        "top95", "multi_solution_16clue", "hardest", "diabolical", "bug_plus_n"}) {
    int index = 0;
    for (const std::string& digits : read_sample(sample)) {
      all.push_back({std::string(sample) + " sample #" + std::to_string(++index), digits});
    }
  }
  for (const char* hunted :
       {"hunted.txt", "hunted_free_order.txt", "walk_paths.txt", "near_bound.txt"}) {
    for (const HuntedPuzzle& puzzle : read_hunted(hunted)) {
      all.push_back({std::string(hunted) + ":" + std::to_string(puzzle.line), puzzle.puzzle});
    }
  }
  return all;
}

// The grid as solve() hands it to the decision: forced singles placed, then propagated. Returns
// false for a grid that never gets there (a clash, or propagation settles or refutes it).
bool prepare(const std::string& digits, Board& board, DigitBoards& known) {
  const SolverState state = state_from_digits(digits);
  if (!load_board(state.grid, board)) return false;
  return prepare_decision(board, known) && !all_settled(known);
}

std::string board_digits(const Board& board) {
  std::string digits;
  for (const std::uint8_t value : board.value) digits += static_cast<char>('0' + value);
  return digits;
}

TEST(DecisionBound, WithinTheBoundOverTheFixedOrderAloneAndTheSameAnswerWithoutHeadStart) {
  const char* limit_text = std::getenv("SUDOKU_BOUND_ORDER_LIMIT");
  const Work order_limit = limit_text != nullptr ? std::strtoull(limit_text, nullptr, 10) : 0;
  int decided = 0;
  int left_out = 0;
  double worst_ratio = 0;
  for (const Puzzle& puzzle : puzzles()) {
    SCOPED_TRACE(puzzle.name + " " + puzzle.digits);
    Board board;
    DigitBoards known;
    if (!prepare(puzzle.digits, board, known)) continue;
    Board alone = board;
    Work alone_work = 0;
    const OrderOutcome outcome =
        decide_in_fixed_order(alone, known, alone_work, order_limit == 0 ? ~Work{0} : order_limit);
    if (outcome == OrderPaused) {
      ++left_out;
      continue;
    }
    const bool alone_solved = outcome == OrderFoundAnswer;
    for (const Work head_start : {kOrderHeadStart, Work{0}}) {
      SCOPED_TRACE("head start " + std::to_string(head_start));
      Board decided_board = board;
      Work work = 0;
      const bool solved = decide_board(decided_board, known, work, head_start);
      EXPECT_EQ(solved, alone_solved);
      if (solved && alone_solved) {
        EXPECT_EQ(board_digits(decided_board), board_digits(alone));
      }
      EXPECT_LE(work, work_bound(alone_work, head_start)) << "alone: " << alone_work;
      if (head_start == kOrderHeadStart && alone_work > kOrderHeadStart) {
        worst_ratio = std::max(worst_ratio, static_cast<double>(work) / alone_work);
      }
    }
    ++decided;
  }
  EXPECT_GT(decided, 0);
  std::printf("%d grids decided both ways, %d left out over the limit; at most %.3f times the "
              "fixed order's work past its head start\n",
              decided, left_out, worst_ratio);
}

}  // namespace
