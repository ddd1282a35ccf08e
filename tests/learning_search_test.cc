#include "solver/learning_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver/free_search.h"
#include "tests/corpus.h"
#include "tests/solution_checks.h"
#include "tests/test_grids.h"

namespace {

// Calls `visit(cell, digit, branch)` for every digit of every open cell of `grid` whose branch
// propagation neither refutes nor settles whole.
template <typename Visit>
void for_each_open_branch(const DigitBoards& grid, Visit visit) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (is_single_digit(cell_digits(grid, cell))) continue;
    for (DigitSet left = cell_digits(grid, cell); left != 0; left &= left - 1) {
      const int digit = lowest_digit(left);
      DigitBoards branch = grid;
      if (!settle_cell(branch, cell, digit) || !propagate(branch) || all_settled(branch)) continue;
      SCOPED_TRACE("cell " + std::to_string(cell) + ", digit " + std::to_string(digit));
      visit(cell, digit, branch);
    }
  }
}

// Counts in turns with doubling ends, the search going on from each turn to the next; the last
// end is far above what any case needs, so that a search that stops learning fails, not
// hangs.
void expect_counts(const CountCase& c, std::uint32_t arena_words,
                   Leaning leaning = LeaningConstrained) {
  SCOPED_TRACE(c.name);
  const DigitBoards boards = propagated(c.puzzle);
  static LearningSearch search;
  start_learning(search, boards, c.limit, leaning, arena_words);
  DigitBoards witness = {};
  int count = kCountUnfinished;
  for (Work work_end = 4; work_end <= 1000000 && count == kCountUnfinished; work_end *= 2) {
    count = run_learning(search, work_end, witness);
  }
  EXPECT_EQ(count, c.count);
  EXPECT_GT(search.choices, 0u);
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
  for (const Leaning leaning : {LeaningConstrained, LeaningOpen}) {
    SCOPED_TRACE(leaning == LeaningConstrained ? "leaning constrained" : "leaning open");
    for (const CountCase& c : common_count_cases()) expect_counts(c, kClauseArenaWords, leaning);
    for (const CountCase& c : harder) expect_counts(c, kClauseArenaWords, leaning);
  }
}

// With an arena of 200 words the search reduces its database some ten or more times on each of
// these grids, on those with solutions mostly after it has blocked the first: if it dropped that
// clause it would count the solution twice, and if reducing left the clauses unsound or
// unwatched it would miss a solution or count one that breaks the rules. Forum puzzles with a
// given removed (two solutions) or changed (none).
TEST(LearningSearch, ReducesItsDatabaseButNeverDropsTheSolutionItForbade) {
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
  for (const CountCase& c : cases) expect_counts(c, 200);
}

// A turn stops when its work runs out, and a turn with none left makes no choice; once the search
// has told, it tells the same again.
TEST(LearningSearch, StopsWhenItsWorkRunsOutAndTellsOnce) {
  const std::string puzzle =
      "500600000020000040001020300900800000007040100000009006004070200030000010000005008";
  const DigitBoards boards = propagated(puzzle);
  static LearningSearch search;
  start_learning(search, boards, 2);
  DigitBoards witness = {};
  EXPECT_EQ(run_learning(search, 60, witness), kCountUnfinished);
  EXPECT_GE(search.work, 60u);
  EXPECT_LE(search.choices, (60 + kChoiceWork - 1) / kChoiceWork);
  const Work spent = search.work;
  EXPECT_EQ(run_learning(search, 60, witness), kCountUnfinished);
  EXPECT_EQ(search.work, spent);
  EXPECT_EQ(run_learning(search, 1000000, witness), 1);
  const std::uint64_t choices = search.choices;
  EXPECT_EQ(run_learning(search, 2000000, witness), 1);
  EXPECT_EQ(search.choices, choices);
  expect_solution_of(witness, puzzle);
}

// How the walk hands a branch to the search: narrowed to it once; or narrowed, given a short turn,
// and narrowed again, as a search is that the other one beat to a branch before.
enum Narrowing { NarrowedOnce, NarrowedAgainAfterATurn };

// Walks down a grid to a solution as the solver's walk does: at each first open cell it asks, of
// one search narrowed in turn to each branch, whether that digit holds a solution, and the free
// search, with budget enough to finish, says what the answer must be. Then it enters the first
// branch that holds one. A second round over the same branches must tell each refuted one at
// once, with no choice made: what the search learned refuting it was kept. Near the bottom the
// search settles the whole narrowed grid at level 0, and must then see that a branch assuming
// another digit holds nothing. Each way of narrowing must keep what is learned true in every
// later branch: a clause resting on a branch's own narrowing would refute a later branch wrongly.
TEST(LearningSearch, NarrowedToEachBranchItTellsWhetherItHoldsASolutionAndKeepsWhatItLearned) {
  const char* const puzzles[] = {
      "000070000800940000400008000000000003000090720000000005200004070704080000900007006",
      "000000000000000000001023000000004030005000260070500800000700004002000000803000000",
  };
  for (const Narrowing narrowing : {NarrowedOnce, NarrowedAgainAfterATurn}) {
    SCOPED_TRACE("narrowing " + std::to_string(narrowing));
    // Branches the search refuted, over both puzzles.
    int refuted = 0;
    for (const std::string puzzle : puzzles) {
      SCOPED_TRACE(puzzle);
      DigitBoards grid = propagated(puzzle);
      static LearningSearch search;
      start_learning(search, grid, 1);
      while (!all_settled(grid)) {
        int cell = 0;
        while (is_single_digit(cell_digits(grid, cell))) ++cell;
        SCOPED_TRACE("cell " + std::to_string(cell));
        DigitBoards entered = {};
        bool found = false;
        for (int round = 0; round < 2; ++round) {
          for (DigitSet left = cell_digits(grid, cell); left != 0; left &= left - 1) {
            const int digit = lowest_digit(left);
            SCOPED_TRACE("digit " + std::to_string(digit));
            DigitBoards branch = grid;
            if (!settle_cell(branch, cell, digit) || !propagate(branch)) continue;
            int expected = 1;
            if (!all_settled(branch)) {
              DigitBoards expected_witness;
              Work work = 0;
              expected = count_solutions(branch, 1, expected_witness, work, 100000000);
              ASSERT_NE(expected, kCountUnfinished);
              const std::uint64_t before = search.choices;
              DigitBoards witness = {};
              if (narrowing == NarrowedAgainAfterATurn) {
                narrow_learning(search, grid, branch, cell, digit);
                run_learning(search, search.work + 20, witness);
              }
              narrow_learning(search, grid, branch, cell, digit);
              ASSERT_EQ(run_learning(search, search.work + 1000000, witness), expected);
              if (expected == 0 && round == 0) ++refuted;
              if (expected == 0 && round == 1) {
                EXPECT_EQ(search.choices, before);
              }
              if (expected == 1) {
                expect_solution_of(witness, puzzle);
                EXPECT_EQ(settled_digit(witness, cell), digit);
              }
            }
            if (expected == 1 && !found) {
              entered = branch;
              found = true;
            }
          }
        }
        ASSERT_TRUE(found);
        grid = entered;
      }
    }
    EXPECT_GT(refuted, 0);
  }
}

// The arena is sized for the hardest grids known: counting each grid of the corpora in bench/ and
// of the forum_hardest sample to two, either way of leaning, fills at most two thirds of it and
// never reduces the database. The most measured: 2 692 words, on the sample; 3 336 over the
// whole forum_hardest_1106 corpus. The count goes on in turns, as the walk's do.
TEST(LearningSearch, CountsTheHardestGridsKnownWithinTwoThirdsOfItsArena) {
  std::vector<std::string> grids = read_sample("forum_hardest_1106");
  for (const char* file :
       {"hunted.txt", "hunted_free_order.txt", "walk_paths.txt", "near_bound.txt"}) {
    for (const HuntedPuzzle& hunted : read_hunted(file)) grids.push_back(hunted.puzzle);
  }
  std::uint32_t most = 0;
  int counted = 0;
  for (const std::string& puzzle : grids) {
    SCOPED_TRACE(puzzle);
    const DigitBoards grid = propagated(puzzle);
    if (all_settled(grid)) continue;
    for (const Leaning leaning : {LeaningConstrained, LeaningOpen}) {
      static LearningSearch search;
      start_learning(search, grid, 2, leaning);
      DigitBoards witness;
      Work work_end = kLearningTurn;
      while (run_learning(search, work_end, witness) == kCountUnfinished) {
        most = std::max(most, search.learner.arena_used);
        work_end += kLearningTurn;
      }
      most = std::max(most, search.learner.arena_used);
      EXPECT_EQ(search.learner.reductions, 0u);
      ++counted;
    }
  }
  EXPECT_GT(counted, 0);
  EXPECT_LE(most, kClauseArenaWords * 2 / 3);
}

// A search that found its whole grid empty, by a conflict where no choice stood, and is then
// narrowed to a branch of it: every branch of an empty grid is empty, told at once, whichever
// count found the grid empty (to one, or to two after blocking nothing).
TEST(LearningSearch, NarrowedAfterFindingItsGridEmptyItTellsEveryBranchEmpty) {
  const std::string puzzle =
      "300070002800040000400008000000000005000035070000000003000000007700084001500007000";
  const DigitBoards grid = propagated(puzzle);
  for (const int limit : {1, 2}) {
    SCOPED_TRACE("counted to " + std::to_string(limit));
    static LearningSearch search;
    start_learning(search, grid, limit);
    DigitBoards witness = {};
    ASSERT_EQ(run_learning(search, 1000000, witness), 0);
    if (limit == 2) {
      ASSERT_TRUE(drop_blocking_clauses(search));
    }
    int branches = 0;
    for_each_open_branch(grid, [&](int cell, int digit, const DigitBoards& branch) {
      const Work before = search.work;
      narrow_learning(search, grid, branch, cell, digit);
      ASSERT_EQ(run_learning(search, search.work + 1000000, witness), 0);
      EXPECT_EQ(search.work, before);
      ++branches;
    });
    EXPECT_GT(branches, 0);
  }
}

// Box 1 keeps digit 1 in its top row, so the rest of the top row loses 1, a deduction of the
// pairing rules that no rule of one digit per cell or place makes. The search, started on
// the grid as loaded, draws it before its first choice.
TEST(LearningSearch, DrawsWhatThePairingRulesDeduceBeforeItChooses) {
  static LearningSearch search;
  start_learning(search, boards_of(kBox1KeepsOneInRow1), 1);
  DigitBoards witness = {};
  EXPECT_EQ(run_learning(search, 0, witness), kCountUnfinished);
  EXPECT_EQ(search.choices, 0u);
  for (int cell = 0; cell < kGridSize; ++cell) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    EXPECT_EQ(search.learner.value[cell * kGridSize], cell < kBoxSize ? 0 : -1);
  }
}

// A grid with exactly two solutions, counted to two, then asked of every branch of every open
// cell whether it holds a solution; the free search says what the answer must be. Where the two
// solutions differ, a branch holds only one of them: had the search kept the clause that forbade
// the first it found, or anything drawn from it, it would refute that one's branches. With a
// small arena the search reduces its database after blocking, and must then be started anew,
// here with an arena of full size. The walk also makes a search count to one that was stopped
// partway, when the other search told first: here, right after it forbade its first solution.
TEST(LearningSearch, MadeToCountToOneAgainItForgetsTheSolutionsItForbade) {
  struct RecountCase {
    const char* name;
    Leaning leaning;
    std::uint32_t arena_words;
    bool stopped_after_first;
    bool kept;
  };
  const RecountCase cases[] = {
      {"counted to the end", LeaningConstrained, kClauseArenaWords, false, true},
      {"counted to the end, small arena", LeaningConstrained, 300, false, false},
      {"stopped after the first solution", LeaningConstrained, kClauseArenaWords, true, true},
      {"stopped after the first solution, leaning open", LeaningOpen, kClauseArenaWords, true,
       true},
  };
  const std::string puzzle =
      "100050009007000200060003040000800000000910070900005008300500001002000600040000000";
  const DigitBoards grid = propagated(puzzle);
  for (const RecountCase& c : cases) {
    SCOPED_TRACE(c.name);
    static LearningSearch search;
    start_learning(search, grid, 2, c.leaning, c.arena_words);
    DigitBoards witness = {};
    if (c.stopped_after_first) {
      // A choice at a time, until the first solution is found and blocked.
      for (Work work_end = kChoiceWork; search.found == 0 && !search.done;
           work_end += kChoiceWork) {
        run_learning(search, work_end, witness);
      }
      ASSERT_EQ(search.found, 1);
      ASSERT_FALSE(search.done);
    } else {
      ASSERT_EQ(run_learning(search, 1000000, witness), 2);
    }
    const bool kept = drop_blocking_clauses(search);
    EXPECT_EQ(kept, c.kept);
    if (!kept) start_learning(search, grid, 1, c.leaning);
    for_each_open_branch(grid, [&](int cell, int digit, const DigitBoards& branch) {
      DigitBoards expected_witness;
      Work work = 0;
      const int expected = count_solutions(branch, 1, expected_witness, work, 100000000);
      narrow_learning(search, grid, branch, cell, digit);
      ASSERT_EQ(run_learning(search, search.work + 1000000, witness), expected);
      if (expected == 1) {
        EXPECT_EQ(settled_digit(witness, cell), digit);
      }
    });
  }
}

}  // namespace
