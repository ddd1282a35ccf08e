#include "solver/learning_search.h"

#include <gtest/gtest.h>

#include <string>

#include "solver/free_search.h"
#include "tests/solution_checks.h"

namespace {

void expect_counts(const CountCase& c, std::uint32_t store_words) {
  SCOPED_TRACE(c.name);
  const DigitBoards boards = propagated(c.puzzle);
  DigitBoards witness = {};
  std::uint64_t nodes = 0;
  // A budget far above what any case needs: a search that stops learning fails, not hangs.
  EXPECT_EQ(count_with_learning(boards, c.limit, witness, nodes, 1000000, store_words), c.count);
  EXPECT_GT(nodes, 0u);
  if (c.count > 0) expect_solution_of(witness, c.puzzle);
}

TEST(LearningSearch, CountsUpToTheLimitAndHandsBackASolution) {
  const CountCase harder[] = {
      {"eighteen givens and no solution, some 10^5 steps for a search without learning",
       "300070002800040000400008000000000005000035070000000003000000007700084001500007000", 2, 0},
      {"exactly two solutions, the digits of a rectangle swapped",
       "123050789456789123789123456231070895875902364694538217317265948542897631968341570", 2, 2},
      {"sparse, several solutions that take a search without learning long to find",
       "000070000800040000400008000050000006000000700030000005000004000700080509000007003", 2, 2},
  };
  for (const CountCase& c : common_count_cases()) expect_counts(c, kLearningStoreWords);
  for (const CountCase& c : harder) expect_counts(c, kLearningStoreWords);
}

// With a store of 300 words the search forgets clauses some ten or more times on each of these
// grids, on those with solutions mostly after it has forbidden the first: if it forgot that
// clause it would count the solution twice, and if forgetting left the clauses unsound or
// unwatched it would miss a solution or count one that breaks the rules. Forum puzzles with a
// given removed (two solutions) or changed (none).
TEST(LearningSearch, ForgetsLearnedClausesButNeverTheSolutionItForbade) {
  const CountCase cases[] = {
      {"one solution, a forum puzzle",
       "500600000020000040001020300900800000007040100000009006004070200030000010000005008", 2, 1},
      {"one solution, another forum puzzle",
       "900004000030060070005000800020106000000070003000200010008000900070010060400000005", 2, 1},
      {"exactly two solutions",
       "100050009007000200060003040000800000000910070900005008300500001002000600040000000", 2, 2},
      {"no solution",
       "000000006005008010030400700004910000000080040500004200001009050060000403700000000", 2, 0},
  };
  for (const CountCase& c : cases) expect_counts(c, 300);
}

TEST(LearningSearch, GivesUpWhenItsChoicesRunOut) {
  const std::string puzzle =
      "500600000020000040001020300900800000007040100000009006004070200030000010000005008";
  const DigitBoards boards = propagated(puzzle);
  DigitBoards witness = {};
  std::uint64_t nodes = 0;
  EXPECT_EQ(count_with_learning(boards, 2, witness, nodes, 10), kCountUnfinished);
  EXPECT_EQ(nodes, 10u);
}

}  // namespace
