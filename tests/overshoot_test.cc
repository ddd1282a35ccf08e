// Every search stops within its stated allowance past its budget (ledger.h): run at many budgets
// over the committed samples and the corpora in bench/, none spends more past where it was told
// to stop than kOrderOvershoot, kFreeSearchOvershoot or kLearningOvershoot. The bound of the
// decision rests on these figures: a search that went further than its figure would leave the
// fixed-order search unpaid for the difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/free_search.h"
#include "solver/learning_search.h"
#include "solver/ledger.h"
#include "solver/order_search.h"
#include "tests/corpus.h"
#include "tests/test_grids.h"

namespace {

struct OpenGrid {
  std::string name;
  std::string digits;
  DigitBoards known;
};

// Every committed grid that propagation leaves open, propagated, as the searches get them.
const std::vector<OpenGrid>& open_grids() {
  static const std::vector<OpenGrid> grids = [] {
    std::vector<OpenGrid> all;
    const auto add = [&all](const std::string& name, const std::string& digits) {
      DigitBoards known = boards_of(digits);
      if (propagate(known) && !all_settled(known)) {
        all.push_back({name + " " + digits, digits, known});
      }
    };
    for (const char* sample :
         {"sudoku17_first20000", "sudoku17_last29158", "forum_hardest_1106", "magictour_top1465",
          "top95", "multi_solution_16clue", "hardest", "diabolical", "bug_plus_n"}) {
      int index = 0;
      for (const std::string& digits : read_sample(sample)) {
        add(std::string(sample) + " sample #" + std::to_string(++index), digits);
      }
    }
    for (const char* hunted :
         {"hunted.txt", "hunted_free_order.txt", "walk_paths.txt", "near_bound.txt"}) {
      for (const HuntedPuzzle& puzzle : read_hunted(hunted)) {
        const std::string name = std::string(hunted) + ":" + std::to_string(puzzle.line);
        add(name, puzzle.puzzle);
        // Opened further, its last givens taken out: the more open a grid, the more a choice
        // and its options cost past the budget.
        std::string opened = puzzle.puzzle;
        for (int removed = 1; removed <= 3; ++removed) {
          const std::size_t last = opened.find_last_not_of("0.");
          if (last == std::string::npos) break;
          opened[last] = '0';
          add(name + " less its last " + std::to_string(removed) + " givens", opened);
        }
      }
    }
    return all;
  }();
  return grids;
}

// Budgets from one unit up, every one where a run is short, and the decision's own.
std::vector<Work> budgets() {
  std::vector<Work> all;
  for (Work budget = 1; budget <= 48; ++budget) all.push_back(budget);
  for (Work budget = 64; budget <= 2048; budget *= 2) all.push_back(budget);
  all.push_back(kFreeSearchBudget);
  all.push_back(kCountToTwoBudget);
  return all;
}

TEST(Overshoot, TheFreeSearchStopsWithinItsAllowance) {
  ASSERT_FALSE(open_grids().empty());
  Work most = 0;
  for (const OpenGrid& grid : open_grids()) {
    SCOPED_TRACE(grid.name);
    for (const int limit : {1, 2}) {
      for (const Work budget : budgets()) {
        DigitBoards witness;
        Work work = 0;
        if (count_solutions(grid.known, limit, witness, work, budget) != kCountUnfinished) {
          continue;
        }
        ASSERT_GE(work, budget);
        EXPECT_LE(work - budget, kFreeSearchOvershoot)
            << "limit " << limit << ", budget " << budget;
        most = std::max(most, work - budget);
      }
    }
  }
  std::printf("the free search went at most %llu units past its budget; its allowance is %llu\n",
              static_cast<unsigned long long>(most),
              static_cast<unsigned long long>(kFreeSearchOvershoot));
}

// Runs `search` in turns of `turn` units until it tells or has spent `work_cap`, each turn held
// to the allowance; `most` grows to the most a turn went past its end.
void run_in_turns(LearningSearch& search, Work turn, Work work_cap, Work& most) {
  DigitBoards witness;
  Work work_end = learning_work(search);
  while (learning_work(search) < work_cap) {
    work_end += turn;
    const Work before = learning_work(search);
    if (run_learning(search, work_end, witness) != kCountUnfinished) return;
    const Work stop = std::max(before, work_end);
    ASSERT_GE(learning_work(search), stop);
    EXPECT_LE(learning_work(search) - stop, kLearningOvershoot) << "turns of " << turn;
    most = std::max(most, learning_work(search) - stop);
  }
}

// A learning search is run in turns of many lengths, as the checks run it: counting a grid to
// two, and narrowed to each branch of the grid's first branching cell in turn, counting to one.
TEST(Overshoot, ALearningTurnStopsWithinItsAllowance) {
  ASSERT_FALSE(open_grids().empty());
  Work most = 0;
  for (const OpenGrid& grid : open_grids()) {
    SCOPED_TRACE(grid.name);
    for (const Leaning leaning : {LeaningConstrained, LeaningOpen}) {
      for (const Work turn : {Work{1}, kChoiceWork, Work{100}, kLearningTurn}) {
        LearningSearch search;
        start_learning(search, grid.known, 2, leaning);
        run_in_turns(search, turn, 4096, most);
      }
      LearningSearch search;
      start_learning(search, grid.known, 1, leaning);
      int cell = 0;
      while (is_single_digit(cell_digits(grid.known, cell))) ++cell;
      for (DigitSet left = cell_digits(grid.known, cell); left != 0; left &= left - 1) {
        DigitBoards branch = grid.known;
        if (!settle_cell(branch, cell, lowest_digit(left)) || !propagate(branch) ||
            all_settled(branch)) {
          continue;
        }
        narrow_learning(search, grid.known, branch, cell, lowest_digit(left));
        run_in_turns(search, kLearningTurn, learning_work(search) + 2048, most);
      }
    }
  }
  std::printf("a learning turn went at most %llu units past its end; its allowance is %llu\n",
              static_cast<unsigned long long>(most),
              static_cast<unsigned long long>(kLearningOvershoot));
}

TEST(Overshoot, TheFixedOrderSearchStopsWithinItsAllowance) {
  ASSERT_FALSE(open_grids().empty());
  for (const OpenGrid& grid : open_grids()) {
    SCOPED_TRACE(grid.name);
    Board board;
    ASSERT_TRUE(load_board(state_from_digits(grid.digits).grid, board));
    for (const Work turn : {Work{1}, Work{3}, Work{64}}) {
      OrderSearch search;
      search.work = 0;
      start_order_search(search, board, grid.known);
      for (Work work_end = turn; search.work < 4096; work_end += turn) {
        if (run_order_search(search, work_end) != OrderPaused) break;
        EXPECT_LE(search.work, work_end + kOrderOvershoot) << "turns of " << turn;
      }
    }
  }
}

}  // namespace
