// The reference's candidate scan, which the differential tests' answers rest on: the lists, the
// best cell, and the outcome, on grids open, stuck and full.

#include "tests/reference_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_grids.h"

namespace {

// Copies the whole stored list, trailing zeros included, so a comparison also catches a stale
// digit left behind the last candidate. Rows and columns count from 1, and `kIndexLimit` has to
// equal the ten entries the expected lists spell out.
std::vector<int> candidate_list(const SolverState& state, int row, int column) {
  return std::vector<int>(state.candidates[row][column],
                          state.candidates[row][column] + kIndexLimit);
}

// Every cell ties at nine candidates, so the first in row-major order has to stay best. Even a
// list of nine digits keeps a zero in its tenth entry.
TEST(ReferenceScan, EmptyGridOffersEveryDigitEverywhere) {
  SolverState state = state_from_digits(std::string(81, '0'));
  ASSERT_EQ(reference_scan_candidates(state), ScanOpen);
  EXPECT_EQ(state.best_row, 1);
  EXPECT_EQ(state.best_column, 1);
  EXPECT_EQ(state.best_count, 9);
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  for (int row = 1; row <= 9; ++row) {
    for (int column = 1; column <= 9; ++column) EXPECT_EQ(candidate_list(state, row, column), all);
  }
}

TEST(ReferenceScan, ListsCandidatesAscendingThenZeros) {
  // Row 1 holds 9, column 1 holds 2 and 7, box 1 holds 5: cell (1, 1) keeps 1 3 4 6 8.
  SolverState state = state_from_digits(
      "000000009"
      "000000000"
      "050000000"
      "200000000"
      "000000000"
      "000000000"
      "700000000");
  ASSERT_EQ(reference_scan_candidates(state), ScanOpen);
  EXPECT_EQ(candidate_list(state, 1, 1), (std::vector<int>{1, 3, 4, 6, 8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(candidate_list(state, 1, 9), std::vector<int>(10, 0)) << "filled cells list nothing";
  EXPECT_EQ(state.best_row, 1);
  EXPECT_EQ(state.best_column, 1);
  EXPECT_EQ(state.best_count, 5);
}

TEST(ReferenceScan, OnlyEmptyCellLastWithOneCandidate) {
  std::string digits = kValidSolution;
  digits[80] = '0';
  SolverState state = state_from_digits(digits);
  // One empty cell keeps the outcome open, even when it is the last the scan reaches and its digit
  // is already forced.
  ASSERT_EQ(reference_scan_candidates(state), ScanOpen);
  EXPECT_EQ(state.best_row, 9);
  EXPECT_EQ(state.best_column, 9);
  EXPECT_EQ(state.best_count, 1);
  EXPECT_EQ(candidate_list(state, 9, 9), (std::vector<int>{8, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ReferenceScan, BestCellIsFirstStrictMinimumInRowMajorOrder) {
  // (1, 1) has six candidates; (2, 7) and (5, 1) have one each; the earlier of them wins.
  SolverState state = state_from_digits(
      "000000000"
      "123456078"
      "000000000"
      "000000000"
      "034567891"
      "000000000"
      "000000000"
      "000000000"
      "000000000");
  // The minimum drops from six at (1, 1) to five at (1, 3), which also loses the 4 of column 3,
  // then to one at (2, 7). The equal count at (5, 1) would replace it under a non-strict
  // comparison.
  ASSERT_EQ(reference_scan_candidates(state), ScanOpen);
  EXPECT_EQ(state.best_row, 2);
  EXPECT_EQ(state.best_column, 7);
  EXPECT_EQ(state.best_count, 1);
  EXPECT_EQ(candidate_list(state, 2, 7)[0], 9);
  EXPECT_EQ(candidate_list(state, 5, 1)[0], 2);
  EXPECT_EQ(candidate_list(state, 1, 1), (std::vector<int>{4, 5, 6, 7, 8, 9, 0, 0, 0, 0}));
}

TEST(ReferenceScan, DeadCellStopsTheScanAndKeepsBestCount) {
  SolverState state = state_from_digits(kDeadCellAt3x3);
  // An open scan gives 1 to 9 and a solved one 100, so finding 42 afterwards proves that the field
  // was not written.
  state.best_count = 42;
  ASSERT_EQ(reference_scan_candidates(state), ScanContradiction);
  EXPECT_EQ(state.best_count, 42);
  EXPECT_NE(candidate_list(state, 2, 9)[0], 0) << "cells before the dead one were listed";
  EXPECT_EQ(candidate_list(state, 3, 3), std::vector<int>(10, 0));
  EXPECT_EQ(candidate_list(state, 4, 1), std::vector<int>(10, 0)) << "cells after it were not";
}

TEST(ReferenceScan, VerifiesFullGrids) {
  std::string rows_only;  // every row 1 to 9: columns and boxes repeat
  for (int row = 0; row < 9; ++row) rows_only += "123456789";
  std::string repeated_five = kValidSolution;  // row 1 holds 5 twice and lacks 4
  // The overwritten 4 is gone from column 4 and box 2 as well, so this grid breaks all three kinds
  // of unit.
  repeated_five[3] = '5';
  const struct {
    const char* name;
    std::string digits;
    ScanOutcome expected;
  } cases[] = {
      {"valid", kValidSolution, ScanSolved},
      {"rows only", rows_only, ScanContradiction},
      {"boxes repeat", kRotatedRows, ScanContradiction},
      {"a row repeats", repeated_five, ScanContradiction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolverState state = state_from_digits(c.digits);
    state.best_count = 42;
    EXPECT_EQ(reference_scan_candidates(state), c.expected);
    EXPECT_EQ(state.best_count, c.expected == ScanSolved ? 100 : 42);
    EXPECT_EQ(grid_digits(state.grid), c.digits) << "the scan never writes the grid";
  }
}

// A repeated given is no contradiction while cells are empty: the two 5s rule out 5 just once for
// the cells that see them. (1, 3) therefore keeps eight digits, not seven.
TEST(ReferenceScan, ClashingGivensOnlyNarrowTheirNeighbours) {
  SolverState state = state_from_digits("550000000");
  ASSERT_EQ(reference_scan_candidates(state), ScanOpen);
  EXPECT_EQ(candidate_list(state, 1, 3), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 0, 0}));
  EXPECT_EQ(state.best_count, 8);
}

}  // namespace
