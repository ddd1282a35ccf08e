/*
 * Counts each shared case's solutions from its propagated boards, then checks the count and
 * witness.
 */
#include "solver/free_search.h"

#include <gtest/gtest.h>

#include "tests/solution_checks.h"
#include "tests/test_grids.h"

namespace {

TEST(FreeSearch, CountsUpToTheLimitAndHandsBackASolution) {
  for (const CountCase& c : common_count_cases()) {
    SCOPED_TRACE(c.name);
    const DigitBoards boards = propagated(c.puzzle);
    DigitBoards witness = {};
    Work work = 0;
    // The unlimited budget keeps the search from stopping unfinished, so counts compare exactly.
    EXPECT_EQ(count_solutions(boards, c.limit, witness, work, UINT64_MAX), c.count);
    EXPECT_GT(work, 0u);
    if (c.count > 0) expect_solution_of(witness, c.puzzle);
  }
}

}  // namespace
