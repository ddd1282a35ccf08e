#include "solver/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "solver/board_checks.h"
#include "tests/test_grids.h"

namespace {

// The digits no filled peer of `cell` holds, from the cells' values alone.
DigitSet digits_no_peer_holds(const Board& board, int cell) {
  DigitSet held = 0;
  for (int other = 0; other < kCellCount; ++other) {
    const bool peer = cell_row(other) == cell_row(cell) ||
                      cell_column(other) == cell_column(cell) || cell_box(other) == cell_box(cell);
    if (other != cell && peer && board.value[other] != 0) held |= digit_bit(board.value[other]);
  }
  return static_cast<DigitSet>(kAllDigits & ~held);
}

// The branching cell by its definition: the first empty cell with at most one free digit, else
// the first with the fewest.
int expected_branch_cell(const Board& board) {
  int branch_cell = -1;
  int fewest = kGridSize + 1;
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (board.value[cell] != 0) continue;
    const int count = digit_count(digits_no_peer_holds(board, cell));
    if (count <= 1) return cell;
    if (count < fewest) {
      fewest = count;
      branch_cell = cell;
    }
  }
  return branch_cell;
}

// Checks the board's bookkeeping against its values: each empty cell's free digits, both as
// looked up and as its digits' open cells give them, and the branching cell.
void expect_consistent(const Board& board, const std::string& context) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (board.value[cell] != 0) continue;
    const DigitSet expected = digits_no_peer_holds(board, cell);
    ASSERT_EQ(free_digits(board, cell), expected) << context << ", cell " << cell;
    DigitSet open = 0;
    for (int d = 0; d < kGridSize; ++d) {
      if ((board.open_cells[d][cell_band(cell)] & cell_band_bit(cell)) != 0)
        open = static_cast<DigitSet>(open | digit_bit(d + 1));
    }
    ASSERT_EQ(open, expected) << context << ", cell " << cell;
  }
  ASSERT_EQ(find_branch_cell(board), expected_branch_cell(board)) << context;
}

Board board_of(const std::string& digits) {
  Board board;
  EXPECT_TRUE(load_board(state_from_digits(digits).grid, board));
  return board;
}

TEST(Board, BranchCellOfFixedGrids) {
  const struct {
    const char* name;
    std::string grid;
    int cell;
  } cases[] = {
      {"empty: every cell has nine digits", "", 0},
      {"full", kValidSolution, -1},
      // Cells 0 and 1 have two digits; the second band's first cell, 27, has one.
      {"one digit in a later band beats two in the first",
       "003456789"
       "000000000"
       "000000000"
       "031000000"
       "452000000"
       "678000000",
       27},
      {"a cell with no digit", kDeadCellAt3x3, 20},
      // Cells 0 and 1 have two digits; cell 29 has none: row 4 holds all but 9, column 3 a 9.
      {"no digit in a later band beats two in the first",
       "003456789"
       "000000000"
       "000000000"
       "340125678"
       "000000000"
       "000000000"
       "009000000",
       29},
  };
  for (const auto& c : cases) {
    const Board board = board_of(c.grid);
    EXPECT_EQ(find_branch_cell(board), c.cell) << c.name;
    expect_consistent(board, c.name);
  }
}

// Fills two complete grids cell by cell in a random order and empties them again, with some
// cells filled again on the way down, so that the boards pass through every stage from empty to
// full and cells come back after their digits were seen.
TEST(Board, BookkeepingFollowsPlacingAndClearing) {
  std::mt19937 random(2026);
  for (const std::string solution : {kValidSolution, kEmptyGridSolution}) {
    std::vector<int> cells(kCellCount);
    for (int cell = 0; cell < kCellCount; ++cell) cells[cell] = cell;
    std::shuffle(cells.begin(), cells.end(), random);
    Board board = board_of("");
    for (int filled = 0; filled < kCellCount; ++filled) {
      place_digit(board, cells[filled], solution[cells[filled]] - '0');
      expect_consistent(board, solution + ", filling, " + std::to_string(filled + 1) + " cells");
      if (HasFatalFailure()) return;
    }
    std::shuffle(cells.begin(), cells.end(), random);
    for (int cleared = 0; cleared < kCellCount; ++cleared) {
      clear_cell(board, cells[cleared]);
      // Now and then the cell before comes back and goes again.
      if (cleared > 0 && random() % 4 == 0) {
        const int back = cells[cleared - 1];
        place_digit(board, back, solution[back] - '0');
        expect_consistent(board, solution + ", refilling cell " + std::to_string(back));
        clear_cell(board, back);
      }
      expect_consistent(board, solution + ", clearing, " + std::to_string(cleared + 1) + " cells");
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace

// solve's last check before it reports an answer: only a whole grid without a clash that keeps
// every given passes. The wrong grids are near misses of a right one, each wrong in one way.
TEST(Board, OnlyAWholeValidGridKeepingTheGivensIsASolution) {
  auto values_of = [](const std::string& digits) {
    std::vector<std::uint8_t> values(kCellCount);
    for (int cell = 0; cell < kCellCount; ++cell) values[cell] = digits[cell] - '0';
    return values;
  };
  std::string puzzle = kValidSolution;
  for (int cell = 0; cell < kCellCount; cell += 2) puzzle[cell] = '0';
  std::string with_empty_cell = kValidSolution;
  with_empty_cell[40] = '0';
  // Rows stay whole, but columns 1 and 2 get two equal digits each.
  std::string with_clash = kValidSolution;
  std::swap(with_clash[0], with_clash[1]);
  // A whole, valid grid with digits 1 and 2 swapped everywhere, so givens change.
  std::string relabelled = kValidSolution;
  for (char& digit : relabelled) digit = digit == '1' ? '2' : digit == '2' ? '1' : digit;
  const struct {
    const char* name;
    std::string grid;
    bool solution;
  } cases[] = {
      {"the solution", kValidSolution, true},
      {"an empty cell", with_empty_cell, false},
      {"a clash", with_clash, false},
      {"givens changed", relabelled, false},
      {"a cell out of range", std::string(kValidSolution).replace(80, 1, ":"), false},
  };
  const std::vector<std::uint8_t> givens = values_of(puzzle);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> grid = values_of(c.grid);
    std::uint8_t solution[kCellCount];
    std::uint8_t given[kCellCount];
    std::copy(grid.begin(), grid.end(), solution);
    std::copy(givens.begin(), givens.end(), given);
    EXPECT_EQ(is_solution_of(solution, given), c.solution);
  }
}
