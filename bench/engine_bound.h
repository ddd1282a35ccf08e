// The bound a new engine is held to against the base engine it replaces, puzzle by puzzle:
// new <= kBoundFactor * base + kBoundSlackUs, in microseconds. compare_engines reports the
// puzzles over it and hunt --objective ratio looks for them.

#ifndef SUDOKU_BENCH_ENGINE_BOUND_H_
#define SUDOKU_BENCH_ENGINE_BOUND_H_

constexpr double kBoundFactor = 2.0;
// Forgives the new engine a fixed cost of a few µs on the puzzles either engine solves in a few.
constexpr double kBoundSlackUs = 5.0;

// The new engine's time as a share of its bound: above 1 means over it.
inline double bound_ratio(double new_us, double base_us) {
  return new_us / (kBoundFactor * base_us + kBoundSlackUs);
}

#endif  // SUDOKU_BENCH_ENGINE_BOUND_H_
