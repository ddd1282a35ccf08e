#include "solver/free_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/solution_checks.h"
#include "tests/test_grids.h"

namespace {

// A budget that is short for the free search: a thousand-odd steps, well under a millisecond.
constexpr std::uint64_t kShortBudget = 1024;

// Propagated boards for `digits` whose failing digits are dropped, as the later rounds get them.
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

// A reshuffled search reaches other solutions first, and follows no guide.
TEST(FreeSearch, AShuffledSearchReachesOtherSolutionsAndHeedsNoGuide) {
  const std::string puzzle(kCellCount, '0');
  const DigitBoards boards = propagated(puzzle);
  DigitBoards in_order = {};
  DigitBoards shuffled = {};
  std::uint64_t nodes = 0;
  ASSERT_EQ(count_solutions(boards, 1, in_order, nodes, kShortBudget), 1);
  ASSERT_EQ(count_solutions(boards, 1, shuffled, nodes, kShortBudget, nullptr, 1), 1);
  expect_solution_of(in_order, puzzle);
  expect_solution_of(shuffled, puzzle);
  int differing = 0;
  for (int cell = 0; cell < kCellCount; ++cell) {
    differing += settled_digit(in_order, cell) != settled_digit(shuffled, cell);
  }
  EXPECT_GT(differing, 0);

  // A guide that is a solution leads a search straight to it, unless the search is shuffled.
  DigitBoards guided = {};
  ASSERT_EQ(count_solutions(boards, 1, guided, nodes, kShortBudget, &shuffled), 1);
  ASSERT_EQ(count_solutions(boards, 1, shuffled, nodes, kShortBudget, &in_order, 1), 1);
  for (int cell = 0; cell < kCellCount; ++cell) {
    EXPECT_EQ(settled_digit(guided, cell), settled_digit(shuffled, cell)) << "cell " << cell;
  }
}

// A sparse grid with several solutions where an early choice of the search in order leads into a
// large branch with none: that search does not tell within sixteen short budgets, while most
// reshuffled ones tell within one.
TEST(FreeSearch, ReshuffledSearchesAvoidALargeEmptyBranch) {
  const std::string puzzle =
      "000000000800040007001200305020000000000000740010000000000004000700080000000007000";
  const DigitBoards boards = with_failing_digits_dropped(puzzle);
  std::uint64_t nodes = 0;
  DigitBoards witness = {};
  EXPECT_EQ(count_solutions(boards, 2, witness, nodes, 16 * kShortBudget), kCountUnfinished);
  int told = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    if (count_solutions(boards, 2, witness, nodes, kShortBudget, nullptr, seed) != 2) continue;
    expect_solution_of(witness, puzzle);
    ++told;
  }
  EXPECT_GE(told, 5);
}

}  // namespace
