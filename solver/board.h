// The grid as the fixed-order searches walk it: each cell's digit and the digits each row,
// column and box already holds, so that a cell's free digits are three lookups away. Placing
// and clearing a digit keep the two in step.

#ifndef SUDOKU_SOLVER_BOARD_H_
#define SUDOKU_SOLVER_BOARD_H_

#include <cstdint>

#include "solver/cell_geometry.h"
#include "solver/digit_sets.h"
#include "solver/propagation.h"

struct Board {
  std::uint8_t value[kCellCount];
  // The empty cells, a bit each by band (see cell_band_bit).
  std::uint32_t empty_cells[kBoxSize];
  DigitSet row_used[kGridSize];
  DigitSet column_used[kGridSize];
  DigitSet box_used[kGridSize];
};

// Each cell's row, column and box, looked up rather than divided out on the hot path.
struct CellPlaces {
  std::uint8_t row[kCellCount];
  std::uint8_t column[kCellCount];
  std::uint8_t box[kCellCount];
  constexpr CellPlaces() : row(), column(), box() {
    for (int cell = 0; cell < kCellCount; ++cell) {
      row[cell] = static_cast<std::uint8_t>(cell_row(cell));
      column[cell] = static_cast<std::uint8_t>(cell_column(cell));
      box[cell] = static_cast<std::uint8_t>(cell_box(cell));
    }
  }
};
inline constexpr CellPlaces kCellPlaces;

// The digits no peer of `cell` holds.
inline DigitSet free_digits(const Board& board, int cell) {
  return static_cast<DigitSet>(kAllDigits & ~(board.row_used[kCellPlaces.row[cell]] |
                                              board.column_used[kCellPlaces.column[cell]] |
                                              board.box_used[kCellPlaces.box[cell]]));
}

inline void place_digit(Board& board, int cell, int digit) {
  board.value[cell] = static_cast<std::uint8_t>(digit);
  board.empty_cells[cell_band(cell)] &= ~cell_band_bit(cell);
  board.row_used[kCellPlaces.row[cell]] |= digit_bit(digit);
  board.column_used[kCellPlaces.column[cell]] |= digit_bit(digit);
  board.box_used[kCellPlaces.box[cell]] |= digit_bit(digit);
}

inline void clear_cell(Board& board, int cell) {
  const DigitSet keep = static_cast<DigitSet>(~digit_bit(board.value[cell]));
  board.value[cell] = 0;
  board.empty_cells[cell_band(cell)] |= cell_band_bit(cell);
  board.row_used[kCellPlaces.row[cell]] &= keep;
  board.column_used[kCellPlaces.column[cell]] &= keep;
  board.box_used[kCellPlaces.box[cell]] &= keep;
}

// Loads `grid` into `board`. Returns false iff some unit holds a digit twice.
bool load_board(const Grid& grid, Board& board);
void store_board(const Board& board, Grid& grid);

// Fills the board's empty cells from boards that are all settled.
void take_solution(Board& board, const DigitBoards& boards);

// The first empty cell in row-major order with the fewest free digits, or -1 if none is empty.
// This is the order's branching cell.
int find_branch_cell(const Board& board);

#endif  // SUDOKU_SOLVER_BOARD_H_
