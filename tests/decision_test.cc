// Each part of the decision that can conclude, reached by a puzzle it decides. This test is built
// with the decision counters over its own copy of the solver, so it checks both that the
// intended part concluded and that it concluded right; a puzzle that tuning sends down another
// path fails here and should be replaced (bench/decision_counts --each finds candidates).

#include <gtest/gtest.h>

#include <string>

#include "solver/instrumentation.h"
#include "solver/solve.h"
#include "tests/test_grids.h"

namespace {

// One row of the table. The counters are given as pointers to members, so a single test body can
// read whichever ones a row names out of the global decision_counters.
struct DecisionCase {
  const char* part;
  const char* puzzle;
  // 81 digits, or "none".
  const char* answer;
  // The counter that must move, and the one that must not (null for none).
  std::uint64_t DecisionCounters::*moves;
  // A right answer alone doesn't show which part found it. The counter that must stay at zero
  // rules out another route, such as the walk's checks when the fixed order should have finished
  // alone.
  std::uint64_t DecisionCounters::*stays;
};

const DecisionCase kCases[] = {
    {"the fixed order alone finds the answer",
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000",
     kEmptyGridSolution, &DecisionCounters::puzzles_by_order, &DecisionCounters::checks},
    {"the fixed order alone finds there is none",
     "000009010000000704030400000000905840007000000023000000000002500005000100080000000", "none",
     &DecisionCounters::order_exhausted, &DecisionCounters::checks},
    {"the fixed order finishes below where the walk moved it",
     "200000070000000009073000000000067200000002000000000000000100020000003006000000001",
     "216539874458271369973648152584967213769312485132485697347156928821793546695824731",
     &DecisionCounters::order_moves, &DecisionCounters::puzzles_by_walk},
    {"matching each unit's digits with its cells finds none",
     "000000000000000000120000007000002008210000400080000000000218050500009000900000000", "none",
     &DecisionCounters::puzzles_by_matching, &DecisionCounters::puzzles_by_order},
    {"the free search decides the walk's checks with no learning",
     "000000003070000006080000700000000302000800600200000000030620000000000000000000900",
     "526791483173248596489356721891467352354812679267935148735629814948173265612584937",
     &DecisionCounters::checks_by_free_search, &DecisionCounters::checks_by_learning},
    {"the learning search finds the grid has none",
     "300070002800040000400008000000000005000035070000000003000000007700084001500007000", "none",
     &DecisionCounters::checks_by_learning, &DecisionCounters::checks_by_free_search},
    {"a grid with a single solution has it for the answer",
     "000000001000002003004050000000060050030000007080100000000300280006000000100007000",
     "953876421867412593214953768491768352635294817782135649579341286326589174148627935",
     &DecisionCounters::walk_unique_answers, &DecisionCounters::puzzles_by_order},
    {"the walk descends through branches with solutions, and the fixed order below it finds the "
     "answer",
     "000107000000000000000300680000001000800260000000000000300906020000010360000000000",
     "468157239132689547975324681293471856817265493546893172351946728789512364624738915",
     &DecisionCounters::walk_descents, &DecisionCounters::walk_unique_answers},
};

// The checks are EXPECTs, so one failing row doesn't hide the rows after it, and the trace names
// the part concerned.
TEST(Decision, EachPartConcludesRight) {
  for (const DecisionCase& c : kCases) {
    SCOPED_TRACE(c.part);
    // The counters are global and add up across solves. Without this reset, counts from an earlier
    // row could satisfy the check for movement or break the check for zero.
    decision_counters = DecisionCounters{};
    SolverState state = state_from_digits(c.puzzle);
    const bool solved = solve(state);
    // This reads the member that c.moves points to, since the plain dot binds tighter than .*. Any
    // positive count will do, because a part may conclude several times in one solve.
    EXPECT_GT(decision_counters.*c.moves, 0u);
    // Reading through a null member pointer is undefined, so a row without a second counter must
    // skip this.
    if (c.stays != nullptr) {
      EXPECT_EQ(decision_counters.*c.stays, 0u);
    }
    // The conversion makes this compare text; two plain char pointers would be compared by
    // address.
    if (std::string(c.answer) == "none") {
      EXPECT_FALSE(solved);
    } else {
      EXPECT_TRUE(solved);
      // The exact grid matters even where many solutions exist, as on the empty grid: the solver
      // must return this particular one.
      EXPECT_EQ(grid_digits(state.grid), c.answer);
    }
  }
}

}  // namespace
