// The corpora in bench/: the slowest puzzles the hunts found against each engine, and the grids
// climbed for the walk's paths and the work bound, each with the answer of an engine recorded
// once (bench/record_answers.sh). Most take the plain reference far
// longer than a test may, so these recorded answers are what the solver is held to there.

#include <gtest/gtest.h>

#include <string>

#include "solver/solve.h"
#include "tests/corpus.h"
#include "tests/test_grids.h"

namespace {

// Solves every puzzle of `file` (in the bench folder) and checks it against its recorded answer.
// Returns the number of puzzles checked.
int check_recorded_answers(const std::string& file) {
  int checked = 0;
  for (const HuntedPuzzle& hunted : read_hunted(file)) {
    SCOPED_TRACE(file + ":" + std::to_string(hunted.line));
    if (hunted.answer.empty()) {
      ADD_FAILURE() << "no recorded answer";
      continue;
    }
    SolverState state = state_from_digits(hunted.puzzle);
    const bool solved = solve(state);
    if (hunted.answer == "none") {
      EXPECT_FALSE(solved);
    } else {
      EXPECT_TRUE(solved);
      EXPECT_EQ(grid_digits(state.grid), hunted.answer);
    }
    ++checked;
  }
  return checked;
}

TEST(HuntedCorpora, EveryPuzzleGetsItsRecordedAnswer) {
  EXPECT_GT(check_recorded_answers("hunted.txt"), 0);
  EXPECT_GT(check_recorded_answers("hunted_free_order.txt"), 0);
  EXPECT_GT(check_recorded_answers("walk_paths.txt"), 0);
  EXPECT_GT(check_recorded_answers("near_bound.txt"), 0);
}

}  // namespace
