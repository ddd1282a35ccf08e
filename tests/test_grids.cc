/*
 * Holds sample grids as digit text and converts between that text and the solver's types. Text and
 * digit boards number cells from 0 in one row-major run, whereas a Grid counts rows and columns
 * from 1, so the conversions shift by one.
 */
#include "tests/test_grids.h"

#include <cstring>

const char kEmptyGridSolution[] =
    "123456789"
    "456789123"
    "789123456"
    "231674895"
    "875912364"
    "694538217"
    "317265948"
    "542897631"
    "968341572";

const char kValidSolution[] =
    "123456789"
    "456789123"
    "789123456"
    "234567891"
    "567891234"
    "891234567"
    "345678912"
    "678912345"
    "912345678";

const char kRotatedRows[] =
    "123456789"
    "234567891"
    "345678912"
    "456789123"
    "567891234"
    "678912345"
    "789123456"
    "891234567"
    "912345678";

const char kBox1KeepsOneInRow1[] =
    "000000000"
    "234000000"
    "567000000";

// The 9 is character 56, so row 7, column 3; the two rows not written are padded with empty cells.
const char kDeadCellAt3x3[] =
    "000000000"
    "000000000"
    "120345678"
    "000000000"
    "000000000"
    "000000000"
    "009000000";

SolverState state_from_digits(const std::string& digits) {
  SolverState state;
  // The loop writes only the cells the text covers; the rest, index 0 included, must already be
  // zero.
  std::memset(&state, 0, sizeof state);
  for (int cell = 0; cell < kCellCount && cell < static_cast<int>(digits.size()); ++cell) {
    // Character 10 goes to row 2, column 2.
    state.grid[cell / kGridSize + 1][cell % kGridSize + 1] = digits[cell] - '0';
  }
  return state;
}

std::string grid_digits(const Grid& grid) {
  std::string digits;
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      digits += static_cast<char>('0' + grid[row][column]);
    }
  }
  return digits;
}

DigitBoards boards_of(const std::string& digits) {
  // Every entry is set, with 0 past the end of a short text, so load_givens never reads an
  // uninitialised value.
  std::uint8_t value[kCellCount];
  for (int cell = 0; cell < kCellCount; ++cell) {
    value[cell] =
        static_cast<std::uint8_t>(cell < static_cast<int>(digits.size()) ? digits[cell] - '0' : 0);
  }
  DigitBoards boards;
  load_givens(boards, value);
  return boards;
}
