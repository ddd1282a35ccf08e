#include "solver/search.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "solver/candidates.h"
#include "tests/test_grids.h"

namespace {

std::string with_blanks(std::string digits, std::initializer_list<int> cells) {
  for (int cell : cells) digits[cell] = '0';
  return digits;
}

TEST(Solve, EmptyGridGivesTheFirstGridInSearchOrder) {
  SolverState state = state_from_digits(std::string(81, '0'));
  ASSERT_TRUE(solve(state));
  EXPECT_EQ(grid_digits(state.grid), kEmptyGridSolution);
}

TEST(Solve, CompletesOrRejectsSmallCases) {
  const struct {
    const char* name;
    std::string puzzle;
    bool solvable;
  } cases[] = {
      {"already full", kValidSolution, true},
      {"forced singles only", with_blanks(kValidSolution, {0, 10, 20, 40, 44, 60, 79, 80}), true},
      {"a whole row empty", with_blanks(kValidSolution, {36, 37, 38, 39, 40, 41, 42, 43, 44}),
       true},
      {"dead cell at (3, 3)", kDeadCellAt3x3, false},
      {"repeated 5 in a row", "500050000", false},
      {"repeated 5 in a column", "500000000000000000000000000000000000000000000500000000", false},
      {"repeated 5 in a box", "500000000050000000", false},
      {"boxes repeat, (1, 1) emptied", with_blanks(kRotatedRows, {0}), false},
      {"boxes repeat, (2, 2) emptied", with_blanks(kRotatedRows, {10}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolverState state = state_from_digits(c.puzzle);
    EXPECT_EQ(solve(state), c.solvable);
    if (c.solvable) {
      EXPECT_EQ(scan_candidates(state), ScanSolved);
      for (int cell = 0; cell < 81; ++cell) {
        if (c.puzzle[cell] != '0') {
          EXPECT_EQ(grid_digits(state.grid)[cell], c.puzzle[cell]);
        }
      }
    }
  }
}

TEST(Solve, ForcedSinglesAloneFinishAnEasyPuzzle) {
  SolverState state =
      state_from_digits(with_blanks(kValidSolution, {0, 1, 2, 9, 10, 11, 18, 19, 40, 80}));
  fill_forced_singles(state);
  EXPECT_EQ(grid_digits(state.grid), kValidSolution);
  EXPECT_EQ(scan_candidates(state), ScanSolved);
}

TEST(Solve, ForcedSinglesArePlacedOneAtATimeInRowMajorOrder) {
  // (1, 1) and (1, 2) both have the single candidate 1. Placing the first makes the second a
  // dead cell, which ends the fill; placing both at once would put 1 twice in row 1.
  const std::string puzzle =
      "003456789"
      "000000000"
      "000000000"
      "200000000"
      "000000000"
      "000000000"
      "020000000";
  SolverState state = state_from_digits(puzzle);
  fill_forced_singles(state);
  std::string expected = puzzle + std::string(81 - puzzle.size(), '0');
  expected[0] = '1';
  EXPECT_EQ(grid_digits(state.grid), expected);
}

TEST(Solve, FailedSearchLeavesOnlyTheForcedSingles) {
  // A puzzle with one solution, given a wrong 5 at (1, 2) that clashes with nothing: the fill
  // places 21 digits, then the search branches on two-candidate cells and finds no solution.
  const std::string puzzle =
      "205897004"
      "030000050"
      "000301000"
      "603010402"
      "400206008"
      "907030605"
      "000905000"
      "070000080"
      "100762003";
  SolverState filled = state_from_digits(puzzle);
  fill_forced_singles(filled);
  SolverState state = state_from_digits(puzzle);
  EXPECT_FALSE(solve(state));
  EXPECT_EQ(grid_digits(state.grid), grid_digits(filled.grid));
}

// The program's main stack was 1 MB, and the search once needed a third of it; the deepest
// search (the empty grid: one level per cell) now runs on a quarter-megabyte thread stack,
// sanitizer builds included.
TEST(Solve, DeepestSearchFitsInASmallStack) {
  struct Run {
    SolverState state;
    bool solved;
  };
  static Run run;
  run.state = state_from_digits(std::string(81, '0'));
  run.solved = false;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void*) -> void* {
                  run.solved = solve(run.state);
                  return nullptr;
                },
                nullptr),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_TRUE(run.solved);
  EXPECT_EQ(grid_digits(run.state.grid), kEmptyGridSolution);
}

}  // namespace
