// Sets of digits 1 to 9 as nine-bit masks (bit d - 1 stands for digit d), and the cell
// numbering the fast solver uses: cells 0 to 80 row-major, rows, columns and boxes 0 to 8.

#ifndef SUDOKU_SOLVER_DIGIT_SETS_H_
#define SUDOKU_SOLVER_DIGIT_SETS_H_

#include <cstdint>

#include "solver/solver_state.h"

using DigitSet = std::uint16_t;

constexpr DigitSet kAllDigits = (1u << kGridSize) - 1;

constexpr DigitSet digit_bit(int digit) { return static_cast<DigitSet>(1u << (digit - 1)); }

inline int digit_count(DigitSet set) { return __builtin_popcount(set); }

// REQUIRES: set is not empty.
inline int lowest_digit(DigitSet set) { return __builtin_ctz(set) + 1; }

inline bool is_single_digit(DigitSet set) { return (set & (set - 1)) == 0; }

constexpr int cell_row(int cell) { return cell / kGridSize; }
constexpr int cell_column(int cell) { return cell % kGridSize; }
constexpr int cell_box(int cell) {
  return cell_row(cell) / kBoxSize * kBoxSize + cell_column(cell) / kBoxSize;
}

#endif  // SUDOKU_SOLVER_DIGIT_SETS_H_
