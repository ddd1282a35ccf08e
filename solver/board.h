// The grid as the fixed-order searches walk it: each cell's digit and the digits each row,
// column and box already holds, so that a cell's free digits are three lookups away. Placing
// and clearing a digit keep the two in step.

#ifndef SUDOKU_SOLVER_BOARD_H_
#define SUDOKU_SOLVER_BOARD_H_

#include <cassert>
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
  // The same turned round, [digit - 1] naming the rows, columns and boxes that hold the digit
  // (bit i for row, column or box i): clearing a cell rebuilds its digit's open cells from them.
  std::uint16_t digit_rows[kGridSize];
  std::uint16_t digit_columns[kGridSize];
  std::uint16_t digit_boxes[kGridSize];
  // [digit - 1][band]: of the band's empty cells, those that no cell holding the digit sees (a
  // filled cell's bit means nothing). Nine words a band let the search for the branching cell
  // count every cell's free digits at once, bit by bit, instead of cell by cell.
  std::uint32_t open_cells[kGridSize][kBoxSize];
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

// The cells of a band that lie in given rows and boxes, and those of given columns.
struct BandCells {
  // Indexed by the band's rows (bits 0 to 2) and its boxes (bits 3 to 5).
  std::uint32_t in_rows_and_boxes[1 << (2 * kBoxSize)];
  // Indexed by a set of the nine columns.
  std::uint32_t in_columns[1 << kGridSize];
  constexpr BandCells() : in_rows_and_boxes(), in_columns() {
    for (int bit = 0; bit < kBandCells; ++bit) {
      const int row = bit / kGridSize;
      const int column = bit % kGridSize;
      const int box = column / kBoxSize;
      for (int index = 0; index < (1 << (2 * kBoxSize)); ++index) {
        if ((index >> row & 1) != 0 && (index >> (kBoxSize + box) & 1) != 0)
          in_rows_and_boxes[index] |= 1u << bit;
      }
      for (int columns = 0; columns < (1 << kGridSize); ++columns) {
        if ((columns >> column & 1) != 0) in_columns[columns] |= 1u << bit;
      }
    }
  }
};
inline constexpr BandCells kBandCellSets;

// The digits no peer of `cell` holds.
inline DigitSet free_digits(const Board& board, int cell) {
  return static_cast<DigitSet>(kAllDigits & ~(board.row_used[kCellPlaces.row[cell]] |
                                              board.column_used[kCellPlaces.column[cell]] |
                                              board.box_used[kCellPlaces.box[cell]]));
}

inline void place_digit(Board& board, int cell, int digit) {
  const int d = digit - 1;
  board.value[cell] = static_cast<std::uint8_t>(digit);
  board.empty_cells[cell_band(cell)] &= ~cell_band_bit(cell);
  board.row_used[kCellPlaces.row[cell]] |= digit_bit(digit);
  board.column_used[kCellPlaces.column[cell]] |= digit_bit(digit);
  board.box_used[kCellPlaces.box[cell]] |= digit_bit(digit);
  board.digit_rows[d] |= static_cast<std::uint16_t>(1u << kCellPlaces.row[cell]);
  board.digit_columns[d] |= static_cast<std::uint16_t>(1u << kCellPlaces.column[cell]);
  board.digit_boxes[d] |= static_cast<std::uint16_t>(1u << kCellPlaces.box[cell]);
  for (int band = 0; band < kBoxSize; ++band) {
    board.open_cells[d][band] &= ~kCellPeers.of[cell][band];
  }
}

// Returns true iff `cell` holds a digit and no other cell of its row, column or box holds it.
inline bool holds_digit_alone(const Board& board, int cell) {
  const int digit = board.value[cell];
  if (digit == 0) return false;
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t peers = kCellPeers.of[cell][band]; peers != 0; peers &= peers - 1) {
      if (board.value[band * kBandCells + __builtin_ctz(peers)] == digit) return false;
    }
  }
  return true;
}

// REQUIRES: the cell holds a digit, and no other cell of its row, column or box holds it.
inline void clear_cell(Board& board, int cell) {
  assert(holds_digit_alone(board, cell));
  const int d = board.value[cell] - 1;
  const DigitSet keep = static_cast<DigitSet>(~(1u << d));
  board.value[cell] = 0;
  board.empty_cells[cell_band(cell)] |= cell_band_bit(cell);
  board.row_used[kCellPlaces.row[cell]] &= keep;
  board.column_used[kCellPlaces.column[cell]] &= keep;
  board.box_used[kCellPlaces.box[cell]] &= keep;
  board.digit_rows[d] &= static_cast<std::uint16_t>(~(1u << kCellPlaces.row[cell]));
  board.digit_columns[d] &= static_cast<std::uint16_t>(~(1u << kCellPlaces.column[cell]));
  board.digit_boxes[d] &= static_cast<std::uint16_t>(~(1u << kCellPlaces.box[cell]));
  // Cells the cleared one saw may still be seen by another holder of the digit: rebuild.
  const std::uint32_t columns = kBandCellSets.in_columns[~board.digit_columns[d] & kAllDigits];
  for (int band = 0; band < kBoxSize; ++band) {
    const int shift = kBoxSize * band;
    const unsigned open_rows = ~static_cast<unsigned>(board.digit_rows[d]) >> shift & 7;
    const unsigned open_boxes = ~static_cast<unsigned>(board.digit_boxes[d]) >> shift & 7;
    board.open_cells[d][band] =
        kBandCellSets.in_rows_and_boxes[open_rows | open_boxes << kBoxSize] & columns;
  }
}

// Loads `grid` into `board`. Returns false iff some unit holds a digit twice.
bool load_board(const Grid& grid, Board& board);
void store_board(const Board& board, Grid& grid);

// Fills the board's empty cells from boards that are all settled.
void take_solution(Board& board, const DigitBoards& boards);

// The first empty cell in row-major order with at most one free digit if there is one, else the
// first with the fewest; -1 if none is empty. This is the order's branching cell.
int find_branch_cell(const Board& board);

#endif  // SUDOKU_SOLVER_BOARD_H_
