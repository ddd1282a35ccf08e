#include "bench/engine_entry.h"

#include <cstdint>

#include "solver/solve.h"

namespace {

constexpr int kSide = 9;

// One state serves every call, as in the program, which keeps a zeroed state and reuses it; so
// the time measured around a call is solve()'s own, not that of clearing a state first.
SolverState reused_state;

}  // namespace

int engine_solve(const char* digits81, char* out81, unsigned long long* nodes) {
  for (int row = 1; row <= kSide; ++row) {
    for (int column = 1; column <= kSide; ++column) {
      reused_state.grid[row][column] = digits81[(row - 1) * kSide + column - 1] - '0';
    }
  }
  std::uint64_t solve_nodes = 0;
  const bool solved = solve(reused_state, &solve_nodes);
  for (int row = 1; row <= kSide; ++row) {
    for (int column = 1; column <= kSide; ++column) {
      out81[(row - 1) * kSide + column - 1] =
          static_cast<char>('0' + reused_state.grid[row][column]);
    }
  }
  if (nodes != nullptr) *nodes = solve_nodes;
  return solved ? 1 : 0;
}
