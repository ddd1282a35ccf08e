/*
 * Gives the fuzzers two checks that don't rely on the solver's own logic: the loaded grid must
 * match a simple second reading of the same bytes, and an answer must keep the givens and obey the
 * rules of the puzzle. A failed check aborts, which makes the fuzzer report the input.
 */
#include "tests/fuzz/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "solver/puzzle_reader.h"

namespace {

// Each digit takes the next cell, 0 meaning empty, and other bytes are skipped. Reading stops at
// byte 0x1a, after 81 digits or at the end of the data.
void model_grid(const std::uint8_t* data, std::size_t size, Grid& grid) {
  std::memset(grid, 0, sizeof grid);
  int cell = 0;
  for (std::size_t i = 0; i < size && cell < kCellCount && data[i] != 0x1a; ++i) {
    if (data[i] >= '0' && data[i] <= '9') {
      grid[cell / kGridSize + 1][cell % kGridSize + 1] = data[i] - '0';
      ++cell;
    }
  }
}

}  // namespace

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void load_checked(SolverState& state, const std::uint8_t* data, std::size_t size) {
  load_puzzle_bytes(state, data, size);
  Grid expected;
  model_grid(data, size, expected);
  // This compares the whole array, so the unused row 0 and column 0 must be zero too.
  check(std::memcmp(state.grid, expected, sizeof expected) == 0, "grid as the model reads it");
}

void check_answer(const Grid& puzzle, const Grid& answer) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      const int given = puzzle[row][column];
      check(given == 0 || answer[row][column] == given, "givens kept");
    }
  }
  // Unit u is row u, column u or box u; each must hold every digit exactly once.
  for (int unit = 0; unit < kGridSize; ++unit) {
    int row_seen[kIndexLimit] = {}, column_seen[kIndexLimit] = {}, box_seen[kIndexLimit] = {};
    for (int i = 0; i < kGridSize; ++i) {
      // For unit 5 and i 7 this gives row 3 + 2 + 1 = 6 and column 6 + 1 + 1 = 8.
      const int box_row = unit / kBoxSize * kBoxSize + i / kBoxSize + 1;
      const int box_column = unit % kBoxSize * kBoxSize + i % kBoxSize + 1;
      const int digits[] = {answer[unit + 1][i + 1], answer[i + 1][unit + 1],
                            answer[box_row][box_column]};
      // This must come before the tallies, which use the digits as indexes.
      for (int digit : digits) check(digit >= 1 && digit <= kGridSize, "every cell filled");
      ++row_seen[digits[0]];
      ++column_seen[digits[1]];
      ++box_seen[digits[2]];
    }
    for (int digit = 1; digit <= kGridSize; ++digit) {
      check(row_seen[digit] == 1, "each digit once in every row");
      check(column_seen[digit] == 1, "each digit once in every column");
      check(box_seen[digit] == 1, "each digit once in every box");
    }
  }
}
