// Where each cell lies: the fast solver numbers cells 0 to 80 row-major and rows, columns and
// boxes 0 to 8, and groups the grid into three bands of three rows (27 cells each).

#ifndef SUDOKU_SOLVER_CELL_GEOMETRY_H_
#define SUDOKU_SOLVER_CELL_GEOMETRY_H_

#include <cstdint>

#include "solver/solver_state.h"

// Nine rows, nine columns and nine boxes.
constexpr int kUnitCount = 3 * kGridSize;

// Cells 27 b to 27 b + 26 (rows 3 b to 3 b + 2) make band b.
constexpr int kBandCells = kBoxSize * kGridSize;

constexpr int cell_row(int cell) { return cell / kGridSize; }
constexpr int cell_column(int cell) { return cell % kGridSize; }
constexpr int cell_box(int cell) {
  return cell_row(cell) / kBoxSize * kBoxSize + cell_column(cell) / kBoxSize;
}
constexpr int cell_band(int cell) { return cell / kBandCells; }

// The cell's bit within its band: bit 9 r + c for row r of the band and column c.
constexpr std::uint32_t cell_band_bit(int cell) { return 1u << (cell % kBandCells); }

// Each cell's 20 peers (the other cells of its row, column and box), by band: bit i of
// of[cell][b] stands for cell 27 b + i.
struct CellPeers {
  std::uint32_t of[kCellCount][kBoxSize];
  constexpr CellPeers() : of() {
    for (int cell = 0; cell < kCellCount; ++cell) {
      for (int other = 0; other < kCellCount; ++other) {
        if (other != cell &&
            (cell_row(other) == cell_row(cell) || cell_column(other) == cell_column(cell) ||
             cell_box(other) == cell_box(cell))) {
          of[cell][cell_band(other)] |= cell_band_bit(other);
        }
      }
    }
  }
};
inline constexpr CellPeers kCellPeers;

// The grid's 1-based entry for a 0-based cell.
inline std::int32_t& grid_cell(Grid& grid, int cell) {
  return grid[cell_row(cell) + 1][cell_column(cell) + 1];
}
inline std::int32_t grid_cell(const Grid& grid, int cell) {
  return grid[cell_row(cell) + 1][cell_column(cell) + 1];
}

#endif  // SUDOKU_SOLVER_CELL_GEOMETRY_H_
