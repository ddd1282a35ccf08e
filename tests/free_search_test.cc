#include "solver/free_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/solution_checks.h"
#include "tests/test_grids.h"

namespace {

// A budget that is short for the free search: well under a millisecond.
constexpr std::uint64_t kShortBudget = 1024;

TEST(FreeSearch, CountsUpToTheLimitAndHandsBackASolution) {
  for (const CountCase& c : common_count_cases()) {
    SCOPED_TRACE(c.name);
    const DigitBoards boards = propagated(c.puzzle);
    DigitBoards witness = {};
    Work work = 0;
    EXPECT_EQ(count_solutions(boards, c.limit, witness, work, UINT64_MAX), c.count);
    EXPECT_GT(work, 0u);
    if (c.count > 0) expect_solution_of(witness, c.puzzle);
  }
}

// A guide that is a solution leads the search straight to it: on the empty grid the unguided
// search's solution with its digits relabelled is another solution, and a search guided by it
// hands back exactly that one.
TEST(FreeSearch, AGuideLeadsToItsSolution) {
  const std::string puzzle(kCellCount, '0');
  const DigitBoards boards = propagated(puzzle);
  DigitBoards unguided = {};
  Work work = 0;
  ASSERT_EQ(count_solutions(boards, 1, unguided, work, kShortBudget), 1);
  std::string relabelled;
  for (int cell = 0; cell < kCellCount; ++cell) {
    relabelled += static_cast<char>('0' + settled_digit(unguided, cell) % kGridSize + 1);
  }
  const DigitBoards guide = boards_of(relabelled);
  ASSERT_TRUE(all_settled(guide));
  DigitBoards guided = {};
  ASSERT_EQ(count_solutions(boards, 1, guided, work, kShortBudget, &guide), 1);
  for (int cell = 0; cell < kCellCount; ++cell) {
    EXPECT_EQ(settled_digit(guided, cell), settled_digit(guide, cell)) << "cell " << cell;
  }
}

}  // namespace
