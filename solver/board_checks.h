// Predicates over grids and digit boards, for the asserts that check what the solver's functions
// require of their arguments, and for solve's check of every answer before it is reported. Each
// costs at most about a propagation: cheap next to a search, but not on its hot paths, so the
// asserts that call them are left out of release builds (NDEBUG); solve's check is not.

#ifndef SUDOKU_SOLVER_BOARD_CHECKS_H_
#define SUDOKU_SOLVER_BOARD_CHECKS_H_

#include <cstdint>

#include "solver/cell_geometry.h"
#include "solver/digit_sets.h"
#include "solver/propagation.h"

// Returns true iff no row, column or box holds a digit twice, `value` giving each cell's digit
// or 0.
inline bool no_unit_repeats_a_digit(const std::uint8_t (&value)[kCellCount]) {
  DigitSet rows[kGridSize] = {};
  DigitSet columns[kGridSize] = {};
  DigitSet boxes[kGridSize] = {};
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (value[cell] == 0) continue;
    const DigitSet bit = digit_bit(value[cell]);
    DigitSet& row = rows[cell_row(cell)];
    DigitSet& column = columns[cell_column(cell)];
    DigitSet& box = boxes[cell_box(cell)];
    if (((row | column | box) & bit) != 0) return false;
    row = static_cast<DigitSet>(row | bit);
    column = static_cast<DigitSet>(column | bit);
    box = static_cast<DigitSet>(box | bit);
  }
  return true;
}

// Returns true iff `solution` is a solution of the puzzle `givens` (each cell's digit or 0): every
// cell holds a digit, every given is kept, and every row, column and box holds all nine digits
// (nine digits in nine cells, so none twice). Some 0.1 microseconds: solve checks every answer.
inline bool is_solution_of(const std::uint8_t (&solution)[kCellCount],
                           const std::uint8_t (&givens)[kCellCount]) {
  unsigned rows[kGridSize] = {};
  unsigned columns[kGridSize] = {};
  unsigned boxes[kGridSize] = {};
  bool wrong = false;
  for (int row = 0; row < kGridSize; ++row) {
    for (int column = 0; column < kGridSize; ++column) {
      const int cell = row * kGridSize + column;
      const unsigned digit = solution[cell];
      wrong |= (digit - 1 >= kGridSize) | ((givens[cell] != 0) & (givens[cell] != digit));
      const unsigned bit = 1u << (digit & 15);
      rows[row] |= bit;
      columns[column] |= bit;
      boxes[row / kBoxSize * kBoxSize + column / kBoxSize] |= bit;
    }
  }
  constexpr unsigned kAll = ((1u << kGridSize) - 1) << 1;
  for (int unit = 0; unit < kGridSize; ++unit) {
    wrong |= (rows[unit] & columns[unit] & boxes[unit]) != kAll;
  }
  return !wrong;
}

// Returns true iff propagating `boards` anew, every digit marked changed, meets a contradiction:
// propagation fails again on boards it failed on, and never on boards it left whole.
inline bool propagation_fails(const DigitBoards& boards) {
  DigitBoards copy = boards;
  copy.dirty = kAllDigits;
  return !propagate(copy);
}

// Returns true iff `boards` are propagated: propagated anew, every digit marked changed, they
// come out as they are. Boards that propagation failed on may pass; propagation_fails tells.
inline bool is_propagated(const DigitBoards& boards) {
  DigitBoards copy = boards;
  copy.dirty = kAllDigits;
  propagate(copy);
  for (int band = 0; band < kBoxSize; ++band) {
    if (copy.settled[band] != boards.settled[band]) return false;
    for (int d = 0; d < kGridSize; ++d) {
      if (copy.cells[d][band] != boards.cells[d][band]) return false;
    }
  }
  return true;
}

// Returns true iff `inner` lies within `outer`: every digit that `inner` leaves a cell, `outer`
// leaves it too.
inline bool lies_within(const DigitBoards& inner, const DigitBoards& outer) {
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) {
      if ((inner.cells[d][band] & ~outer.cells[d][band]) != 0) return false;
    }
  }
  return true;
}

// Returns true iff `branch` is `grid` with `digit` settled in `cell` and propagated anew, every
// digit marked changed. False if that settling or propagation fails.
inline bool is_branch_of(const DigitBoards& branch, const DigitBoards& grid, int cell,
                         int digit) {
  DigitBoards expected = grid;
  expected.dirty = kAllDigits;
  return settle_cell(expected, cell, digit) && propagate(expected) &&
         lies_within(branch, expected) && lies_within(expected, branch);
}

#endif  // SUDOKU_SOLVER_BOARD_CHECKS_H_
