#include "solver/free_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/solution_checks.h"
#include "tests/test_grids.h"

namespace {

// Propagated boards for `digits` whose failing digits are dropped, as a long search gets them.
DigitBoards with_failing_digits_dropped(const std::string& digits) {
  DigitBoards boards = propagated(digits);
  std::uint64_t probes = 0;
  EXPECT_TRUE(drop_failing_digits(boards, probes));
  EXPECT_FALSE(all_settled(boards));
  return boards;
}

TEST(FreeSearch, CountsUpToTheLimitAndHandsBackASolution) {
  for (const CountCase& c : common_count_cases()) {
    SCOPED_TRACE(c.name);
    const DigitBoards boards = propagated(c.puzzle);
    DigitBoards witness = {};
    std::uint64_t nodes = 0;
    EXPECT_EQ(count_solutions(boards, c.limit, witness, nodes, UINT64_MAX), c.count);
    EXPECT_GT(nodes, 0u);
    if (c.count > 0) expect_solution_of(witness, c.puzzle);
  }
}

// A sparse grid with several solutions that a search needs some 23 000 steps to tell, even once
// the grid's own failing digits are dropped. A search given more than the cheap budget also
// drops those of the grids one step below, and tells within twice the cheap budget.
TEST(FreeSearch, ALongSearchDropsFailingDigitsOneStepDown) {
  const std::string puzzle =
      "000000300000000002000000800000500000000238000000700000100002000000640008500080070";
  const DigitBoards boards = with_failing_digits_dropped(puzzle);
  std::uint64_t nodes = 0;
  DigitBoards witness = {};
  EXPECT_EQ(count_solutions(boards, 2, witness, nodes, kCheapBudget), kCountUnfinished);
  EXPECT_EQ(count_solutions(boards, 2, witness, nodes, 2 * kCheapBudget), 2);
  expect_solution_of(witness, puzzle);
}

// A reshuffled search reaches other solutions first, and follows no guide.
TEST(FreeSearch, AShuffledSearchReachesOtherSolutionsAndHeedsNoGuide) {
  const std::string puzzle(kCellCount, '0');
  const DigitBoards boards = propagated(puzzle);
  DigitBoards in_order = {};
  DigitBoards shuffled = {};
  std::uint64_t nodes = 0;
  ASSERT_EQ(count_solutions(boards, 1, in_order, nodes, kCheapBudget), 1);
  ASSERT_EQ(count_solutions(boards, 1, shuffled, nodes, kCheapBudget, nullptr, 1), 1);
  expect_solution_of(in_order, puzzle);
  expect_solution_of(shuffled, puzzle);
  int differing = 0;
  for (int cell = 0; cell < kCellCount; ++cell) {
    differing += settled_digit(in_order, cell) != settled_digit(shuffled, cell);
  }
  EXPECT_GT(differing, 0);

  // A guide that is a solution leads a search straight to it, unless the search is shuffled.
  DigitBoards guided = {};
  ASSERT_EQ(count_solutions(boards, 1, guided, nodes, kCheapBudget, &shuffled), 1);
  ASSERT_EQ(count_solutions(boards, 1, shuffled, nodes, kCheapBudget, &in_order, 1), 1);
  for (int cell = 0; cell < kCellCount; ++cell) {
    EXPECT_EQ(settled_digit(guided, cell), settled_digit(shuffled, cell)) << "cell " << cell;
  }
}

// A sparse grid with several solutions where an early choice of the search in order leads into a
// large branch with none: that search does not tell within sixteen times the cheap budget, while
// most reshuffled ones tell within the cheap budget.
TEST(FreeSearch, ReshuffledSearchesAvoidALargeEmptyBranch) {
  const std::string puzzle =
      "000000000800040007001200305020000000000000740010000000000004000700080000000007000";
  const DigitBoards boards = with_failing_digits_dropped(puzzle);
  std::uint64_t nodes = 0;
  DigitBoards witness = {};
  EXPECT_EQ(count_solutions(boards, 2, witness, nodes, 16 * kCheapBudget), kCountUnfinished);
  int told = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    if (count_solutions(boards, 2, witness, nodes, kCheapBudget, nullptr, seed) != 2) continue;
    expect_solution_of(witness, puzzle);
    ++told;
  }
  EXPECT_GE(told, 5);
}

}  // namespace
