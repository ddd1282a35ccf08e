// Sets of digits 1 to 9 as nine-bit masks: bit d - 1 stands for digit d.

#ifndef SUDOKU_SOLVER_DIGIT_SETS_H_
#define SUDOKU_SOLVER_DIGIT_SETS_H_

#include <cassert>
#include <cstdint>

#include "solver/solver_state.h"

using DigitSet = std::uint16_t;

constexpr DigitSet kAllDigits = (1u << kGridSize) - 1;

constexpr DigitSet digit_bit(int digit) { return static_cast<DigitSet>(1u << (digit - 1)); }

// Population counts of all nine-bit sets: a table lookup works alike on every target, where a
// popcount builtin may become a library call.
struct DigitCounts {
  std::uint8_t of[kAllDigits + 1];
  constexpr DigitCounts() : of() {
    for (int set = 1; set <= kAllDigits; ++set)
      of[set] = static_cast<std::uint8_t>(of[set >> 1] + (set & 1));
  }
};
inline constexpr DigitCounts kDigitCounts;

inline int digit_count(DigitSet set) { return kDigitCounts.of[set]; }

// REQUIRES: set is not empty.
inline int lowest_digit(DigitSet set) {
  assert(set != 0);
  return __builtin_ctz(set) + 1;
}

inline bool is_single_digit(DigitSet set) { return (set & (set - 1)) == 0; }

#endif  // SUDOKU_SOLVER_DIGIT_SETS_H_
