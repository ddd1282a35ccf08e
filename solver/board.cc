#include "solver/board.h"

bool load_board(const Grid& grid, Board& board) {
  board = Board{};
  for (std::uint32_t& band : board.empty_cells) band = (1u << kBandCells) - 1;
  for (auto& digit_bands : board.open_cells) {
    for (std::uint32_t& band : digit_bands) band = (1u << kBandCells) - 1;
  }
  bool clash = false;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const int digit = grid_cell(grid, cell);
    if (digit == 0) continue;
    clash = clash || (~free_digits(board, cell) & digit_bit(digit)) != 0;
    place_digit(board, cell, digit);
  }
  return !clash;
}

void store_board(const Board& board, Grid& grid) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    grid_cell(grid, cell) = board.value[cell];
  }
}

void take_solution(Board& board, const DigitBoards& boards) {
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) {
      for (std::uint32_t cells = boards.cells[d][band] & board.empty_cells[band]; cells != 0;
           cells &= cells - 1) {
        place_digit(board, band * kBandCells + __builtin_ctz(cells), d + 1);
      }
    }
  }
}

namespace {

// The first empty cell with the fewest free digits, counted cell by cell.
int first_with_fewest_digits(const Board& board) {
  int branch_cell = -1;
  int fewest = kGridSize + 1;
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t empty = board.empty_cells[band]; empty != 0; empty &= empty - 1) {
      const int cell = band * kBandCells + __builtin_ctz(empty);
      const int count = digit_count(free_digits(board, cell));
      if (count < fewest) {
        fewest = count;
        branch_cell = cell;
      }
    }
  }
  return branch_cell;
}

}  // namespace

int find_branch_cell(const Board& board) {
  // Nearly always some cell has at most two free digits. Count every cell's digits of a band
  // at once up to three; a cell with at most one ends the look at once, wherever it lies.
  int first_with_two = -1;
  for (int band = 0; band < kBoxSize; ++band) {
    const BandCellCounts counts = count_band_digits(board.open_cells, band);
    const std::uint32_t empty = board.empty_cells[band];
    const std::uint32_t at_most_one = empty & ~counts.two;
    if (at_most_one != 0) return band * kBandCells + __builtin_ctz(at_most_one);
    const std::uint32_t at_most_two = empty & ~counts.three;
    if (first_with_two < 0 && at_most_two != 0) {
      first_with_two = band * kBandCells + __builtin_ctz(at_most_two);
    }
  }
  if (first_with_two >= 0) return first_with_two;
  return first_with_fewest_digits(board);
}
