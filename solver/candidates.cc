#include "solver/candidates.h"

#include <cstring>

#include "solver/units.h"

namespace {

// More than any cell's candidate count; while the minimum stays here no empty cell was seen.
constexpr int kNoEmptyCell = 100;

}  // namespace

ScanOutcome scan_candidates(SolverState& state) {
  const Grid& grid = state.grid;
  int minimum = kNoEmptyCell;
  std::memset(state.candidates, 0, sizeof state.candidates);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (grid[row][column] != 0) continue;
      // Counts per value over the cell's column, row and box; cells shared by the box and the
      // row or column count twice, which is harmless since only zero or non-zero matters.
      // Index 0 counts empty cells and is never looked at.
      int tally[kIndexLimit] = {};
      for (int r = 1; r <= kGridSize; ++r) ++tally[grid[r][column]];
      for (int c = 1; c <= kGridSize; ++c) ++tally[grid[row][c]];
      const int box_row = (row - 1) / kBoxSize * kBoxSize + 1;
      const int box_column = (column - 1) / kBoxSize * kBoxSize + 1;
      for (int r = box_row; r < box_row + kBoxSize; ++r) {
        for (int c = box_column; c < box_column + kBoxSize; ++c) ++tally[grid[r][c]];
      }
      int count = 0;
      for (int digit = 1; digit <= kGridSize; ++digit) {
        if (tally[digit] == 0) state.candidates[row][column][count++] = digit;
      }
      if (count == 0) return ScanContradiction;
      if (count < minimum) {
        minimum = count;
        state.best_column = column;
        state.best_row = row;
      }
    }
  }
  if (minimum == kNoEmptyCell && grid_has_clash(grid)) return ScanContradiction;
  state.best_count = minimum;
  return minimum == kNoEmptyCell ? ScanSolved : ScanOpen;
}
