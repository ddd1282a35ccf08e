#include "solver/candidates.h"

#include <cstring>

#include "solver/cell_geometry.h"
#include "solver/digit_sets.h"

namespace {

// More than any cell's candidate count; while the minimum stays here no empty cell was seen.
constexpr int kNoEmptyCell = 100;

}  // namespace

ScanOutcome scan_candidates(SolverState& state) {
  const Grid& grid = state.grid;
  // The digits each row, column and box already holds, 0-based. A repeated digit looks the same
  // as a single one here, which is all the candidates need.
  DigitSet row_used[kGridSize] = {};
  DigitSet column_used[kGridSize] = {};
  DigitSet box_used[kGridSize] = {};
  for (int cell = 0; cell < kCellCount; ++cell) {
    const int digit = grid_cell(grid, cell);
    if (digit == 0) continue;
    row_used[cell_row(cell)] |= digit_bit(digit);
    column_used[cell_column(cell)] |= digit_bit(digit);
    box_used[cell_box(cell)] |= digit_bit(digit);
  }

  std::memset(state.candidates, 0, sizeof state.candidates);
  int minimum = kNoEmptyCell;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const int row = cell_row(cell) + 1;
    const int column = cell_column(cell) + 1;
    if (grid[row][column] != 0) continue;
    DigitSet free_digits = static_cast<DigitSet>(
        kAllDigits & ~(row_used[row - 1] | column_used[column - 1] | box_used[cell_box(cell)]));
    if (free_digits == 0) return ScanContradiction;
    const int count = digit_count(free_digits);
    for (int slot = 0; free_digits != 0; ++slot, free_digits &= free_digits - 1) {
      state.candidates[row][column][slot] = lowest_digit(free_digits);
    }
    if (count < minimum) {
      minimum = count;
      state.best_column = column;
      state.best_row = row;
    }
  }

  if (minimum == kNoEmptyCell) {
    // A full grid is solved only if every row, column and box holds all nine digits, which
    // with nine cells each means each digit exactly once.
    for (int unit = 0; unit < kGridSize; ++unit) {
      if (row_used[unit] != kAllDigits || column_used[unit] != kAllDigits ||
          box_used[unit] != kAllDigits) {
        return ScanContradiction;
      }
    }
  }
  state.best_count = minimum;
  return minimum == kNoEmptyCell ? ScanSolved : ScanOpen;
}
