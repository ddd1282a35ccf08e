#include "solver/propagation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_grids.h"

namespace {

// Rows and columns are 1-based here, as in the report.
bool may_hold(const DigitBoards& boards, int row, int column, int digit) {
  return (cell_digits(boards, (row - 1) * kGridSize + column - 1) & digit_bit(digit)) != 0;
}

TEST(Propagation, LoadsGivensAndTheirPeers) {
  const DigitBoards boards = boards_of(std::string("5") + std::string(80, '0'));
  EXPECT_EQ(cell_digits(boards, 0), digit_bit(5));
  EXPECT_FALSE(may_hold(boards, 1, 9, 5));  // row
  EXPECT_FALSE(may_hold(boards, 9, 1, 5));  // column
  EXPECT_FALSE(may_hold(boards, 3, 3, 5));  // box
  EXPECT_TRUE(may_hold(boards, 4, 4, 5));   // no peer
  EXPECT_EQ(cell_digits(boards, 80), kAllDigits);
}

// Each grid leaves digit 1 a place, at (row, column), that no given rules out directly; only
// the rule in the name decides it. `holds` says whether propagation must settle the cell on 1
// or take 1 from it. Digits are worked on in pairs, so each grid is also tried with 1 swapped
// for 2, the second of a pair, and for 9, which has no partner.
TEST(Propagation, DecidesWhatOnlyItsRulesShow) {
  const struct {
    const char* name;
    const char* grid;
    int row;
    int column;
    bool holds;
  } cases[] = {
      {"last place in its row",
       "000234567"
       "000000000"
       "000000000"
       "000000000"
       "010000000"
       "000000000"
       "000000000"
       "001000000"
       "000000000",
       1, 1, true},
      {"last place in its box",
       "000001000"
       "000000010"
       "230000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000",
       3, 3, true},
      {"last place in its column",
       "000000000"
       "000010000"
       "000000010"
       "200000000"
       "300000000"
       "400000000"
       "500000000"
       "600000000"
       "700000000",
       1, 1, true},
      {"box 1 holds 1 only in row 1, so the rest of row 1 cannot", kBox1KeepsOneInRow1, 1, 5,
       false},
      {"column 1 holds 1 only in box 1, so the rest of box 1 cannot",
       "000000000"
       "000000000"
       "000000000"
       "200000000"
       "300000000"
       "400000000"
       "500000000"
       "600000000"
       "700000000",
       2, 2, false},
      // Box 1 confines 1 to row 1; then box 2's 1 can only be in column 5, which the boxes
      // below lose; then box 5's 1 can only be in row 5, which the rest of row 5 loses.
      {"three rounds, rows and columns in turn",
       "000000000"
       "234809000"
       "567203000"
       "000407000"
       "000000000"
       "000908000"
       "000000000"
       "000000000"
       "000000000",
       5, 1, false},
  };
  for (const auto& c : cases) {
    for (const char digit : {'1', '2', '9'}) {
      SCOPED_TRACE(std::string(c.name) + ", as digit " + digit);
      std::string grid = c.grid;
      for (char& given : grid) {
        if (given == '1' || given == digit) given = given == '1' ? digit : '1';
      }
      const int d = digit - '0';
      const int cell = (c.row - 1) * kGridSize + c.column - 1;
      DigitBoards boards = boards_of(grid);
      ASSERT_TRUE(may_hold(boards, c.row, c.column, d));
      ASSERT_NE(cell_digits(boards, cell), digit_bit(d));
      ASSERT_TRUE(propagate(boards));
      if (c.holds) {
        EXPECT_EQ(cell_digits(boards, cell), digit_bit(d));
      } else {
        EXPECT_FALSE(may_hold(boards, c.row, c.column, d));
      }
    }
  }
}

// In each grid every cell keeps some digit, but 1 has no place left in one unit.
TEST(Propagation, FailsWhenADigitHasNoPlaceInAUnit) {
  const struct {
    const char* name;
    const char* grid;
  } cases[] = {
      {"row 1",
       "234000000"
       "000100000"
       "000000100"
       "000000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"},
      {"column 1",
       "200000000"
       "300000000"
       "400000000"
       "010000000"
       "000000000"
       "000000000"
       "001000000"
       "000000000"
       "000000000"},
      {"box 1",
       "234000000"
       "567000000"
       "000001000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"
       "000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DigitBoards boards = boards_of(c.grid);
    EXPECT_FALSE(propagate(boards));
  }
}

// Only the first cell of row 1 is left for two digits; the rest of row 1 keeps seven digits a
// cell, enough for the other seven. Digits are worked on in pairs, so both one pair and two
// apart are tried.
TEST(Propagation, FailsWhenTwoDigitsNeedTheSameCell) {
  const struct {
    int first;
    int second;
  } cases[] = {{1, 2}, {2, 3}, {1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " and " + std::to_string(c.second));
    DigitBoards boards = boards_of(std::string(81, '0'));
    for (int cell = 1; cell < kGridSize; ++cell) {
      remove_candidate(boards, cell, c.first);
      remove_candidate(boards, cell, c.second);
    }
    EXPECT_FALSE(propagate(boards));
  }
}

// Settling a cell takes it from its other digits, whose rules must then run again: here 2 is
// left with one place in row 1, which only its rules can see.
TEST(Propagation, SettlingACellReRunsTheRulesOfTheDigitsThatLoseIt) {
  DigitBoards boards = boards_of(std::string(81, '0'));
  for (int cell = 2; cell < kGridSize; ++cell) remove_candidate(boards, cell, 2);
  ASSERT_TRUE(propagate(boards));
  ASSERT_NE(cell_digits(boards, 1), digit_bit(2));
  ASSERT_TRUE(settle_cell(boards, 0, 1));
  ASSERT_TRUE(propagate(boards));
  EXPECT_EQ(cell_digits(boards, 1), digit_bit(2));
}

// Two digits' rules run side by side. Here `settler` has one place left in row 1, the row's
// first cell, and `loser` two, the first two: once the settler holds the first cell, only the
// loser's own rules, run again, see that it must take the second.
TEST(Propagation, ADigitThatLosesACellToTheDigitBesideItIsRunAgain) {
  const struct {
    int loser;
    int settler;
  } cases[] = {{1, 2}, {2, 1}, {8, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.loser) + " loses to " + std::to_string(c.settler));
    DigitBoards boards = boards_of(std::string(81, '0'));
    for (int cell = 1; cell < kGridSize; ++cell) remove_candidate(boards, cell, c.settler);
    for (int cell = 2; cell < kGridSize; ++cell) remove_candidate(boards, cell, c.loser);
    ASSERT_TRUE(propagate(boards));
    EXPECT_EQ(cell_digits(boards, 0), digit_bit(c.settler));
    EXPECT_EQ(cell_digits(boards, 1), digit_bit(c.loser));
  }
}

TEST(Propagation, SettlesAWholeGridItCanDecide) {
  DigitBoards boards = boards_of(
      "000000000000000001000002030000003020004000050006010000030000006070080009520700000");
  ASSERT_FALSE(all_settled(boards));
  ASSERT_TRUE(propagate(boards));
  ASSERT_TRUE(all_settled(boards));
  const std::string solution =
      "143657982952438761867192435795863124314279658286514397438921576671385249529746813";
  for (int cell = 0; cell < kCellCount; ++cell) {
    EXPECT_EQ(cell_digits(boards, cell), digit_bit(solution[cell] - '0')) << "cell " << cell;
  }
}

TEST(Propagation, SettlingACellTakesItsDigitFromEveryPeer) {
  DigitBoards boards = boards_of(std::string(81, '0'));
  ASSERT_TRUE(settle_cell(boards, 40, 7));  // the centre, (5, 5)
  EXPECT_EQ(cell_digits(boards, 40), digit_bit(7));
  int peers_without_7 = 0;
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (cell != 40 && !may_hold(boards, cell / kGridSize + 1, cell % kGridSize + 1, 7)) {
      ++peers_without_7;
    }
  }
  EXPECT_EQ(peers_without_7, 20);
  EXPECT_TRUE(settle_cell(boards, 40, 7));   // again: nothing changes
  EXPECT_FALSE(settle_cell(boards, 40, 3));  // it holds 7 only
  EXPECT_FALSE(settle_cell(boards, 41, 7));  // a peer
}

// Each case confines some digits of one row, column or box to a few of its cells, on an
// otherwise open grid, and says whether the unit's digits can still take nine different cells.
// Apart from the open row, the fillable cases need a digit already placed to move, once or
// along a chain.
TEST(Propagation, MatchesEachUnitsDigitsWithItsCells) {
  struct Confined {
    int digit;
    std::vector<int> cells;
  };
  struct MatchingCase {
    const char* name;
    std::vector<int> unit;
    std::vector<Confined> confined;
    bool fillable;
  };
  const std::vector<int> row1 = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<int> column5 = {4, 13, 22, 31, 40, 49, 58, 67, 76};
  const std::vector<int> box9 = {60, 61, 62, 69, 70, 71, 78, 79, 80};
  const MatchingCase cases[] = {
      {"open row", row1, {}, true},
      {"three digits in two cells of a row", row1, {{1, {0, 1}}, {2, {0, 1}}, {3, {1, 0}}}, false},
      {"a digit moves aside for another", row1, {{1, {0, 1}}, {2, {0}}}, true},
      {"digits move along a chain", row1, {{1, {0, 1}}, {2, {1, 2}}, {3, {0}}}, true},
      {"a chain that ends nowhere", row1, {{1, {0, 1}}, {2, {1, 2}}, {3, {0, 2}}, {4, {2}}}, false},
      {"two digits in one cell of a column", column5, {{4, {76}}, {5, {76}}}, false},
      {"a column's digits move aside", column5, {{4, {4, 76}}, {5, {4}}}, true},
      {"a box's digits move aside", box9, {{7, {60, 61}}, {8, {60}}}, true},
      {"three digits in two cells of a box",
       box9,
       {{7, {70, 80}}, {8, {80}}, {9, {70, 80}}},
       false},
  };
  for (const MatchingCase& c : cases) {
    SCOPED_TRACE(c.name);
    DigitBoards boards = boards_of(std::string(81, '0'));
    for (const Confined& confined : c.confined) {
      for (int cell : c.unit) {
        bool allowed = false;
        for (int place : confined.cells) allowed = allowed || place == cell;
        if (!allowed) remove_candidate(boards, cell, confined.digit);
      }
    }
    EXPECT_EQ(every_unit_can_be_filled(boards), c.fillable);
  }
}

}  // namespace
