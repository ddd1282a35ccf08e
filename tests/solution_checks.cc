/*
 * Supplies puzzles with known solution counts and helpers that check boards before and after a
 * counting search. The helpers record failures through gtest in whichever test calls them.
 */
#include "tests/solution_checks.h"

#include <gtest/gtest.h>

#include "tests/test_grids.h"

// The expected count is capped by the limit: the empty grid gives 1 at limit 1 and 2 at limit 2.
std::vector<CountCase> common_count_cases() {
  return {
      {"a hard puzzle with one solution, limit 2",
       "000000008003000400090020060000079000000061200060502070008000500010000020405000003", 2, 1},
      {"the empty grid, limit 1", std::string(kCellCount, '0'), 1, 1},
      {"the empty grid, limit 2", std::string(kCellCount, '0'), 2, 2},
      {"sixteen givens and no solution, which propagation alone cannot tell",
       "000000000000000000120000007000002008210000400080000000000218050500009000900000000", 2, 0},
  };
}

// Both are EXPECTs, so the boards are returned even when one fails; an unsettled cell guarantees
// the search something to branch on.
DigitBoards propagated(const std::string& digits) {
  DigitBoards boards = boards_of(digits);
  EXPECT_TRUE(propagate(boards));
  EXPECT_FALSE(all_settled(boards));
  return boards;
}

void expect_solution_of(const DigitBoards& witness, const std::string& puzzle) {
  // Every cell needs a single digit before settled_digit is asked for it. A failure leaves only
  // this function, and the caller carries on.
  ASSERT_TRUE(all_settled(witness));
  std::string grid(kCellCount, '0');
  for (int cell = 0; cell < kCellCount; ++cell) {
    grid[cell] = static_cast<char>('0' + settled_digit(witness, cell));
    if (puzzle[cell] != '0') {
      EXPECT_EQ(grid[cell], puzzle[cell]) << "given at cell " << cell;
    }
  }
  for (int unit = 0; unit < kGridSize; ++unit) {
    // Nine cells can fill a set of nine digits only if none repeats, so comparing with kAllDigits
    // proves both completeness and uniqueness.
    DigitSet row = 0;
    DigitSet column = 0;
    DigitSet box = 0;
    for (int i = 0; i < kGridSize; ++i) {
      row |= digit_bit(grid[unit * kGridSize + i] - '0');
      column |= digit_bit(grid[i * kGridSize + unit] - '0');
      // Unit 5 with i = 7 gives row 3 + 2 = 5 and column 6 + 1 = 7, counted from 0, which is
      // character 52.
      const int box_row = unit / kBoxSize * kBoxSize + i / kBoxSize;
      const int box_column = unit % kBoxSize * kBoxSize + i % kBoxSize;
      box |= digit_bit(grid[box_row * kGridSize + box_column] - '0');
    }
    EXPECT_EQ(row, kAllDigits) << "row " << unit;
    EXPECT_EQ(column, kAllDigits) << "column " << unit;
    EXPECT_EQ(box, kAllDigits) << "box " << unit;
  }
}
