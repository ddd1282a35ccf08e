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

// The grid's 1-based entry for a 0-based cell.
inline std::int32_t& grid_cell(Grid& grid, int cell) {
  return grid[cell_row(cell) + 1][cell_column(cell) + 1];
}
inline std::int32_t grid_cell(const Grid& grid, int cell) {
  return grid[cell_row(cell) + 1][cell_column(cell) + 1];
}

#endif  // SUDOKU_SOLVER_CELL_GEOMETRY_H_
