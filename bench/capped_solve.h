// Runs the linked engine's solve() on one puzzle under a cap on its processor time, so the hunt
// can walk past a puzzle that would take the engine minutes instead of waiting for it.

#ifndef SUDOKU_BENCH_CAPPED_SOLVE_H_
#define SUDOKU_BENCH_CAPPED_SOLVE_H_

#include <cstdint>
#include <string>

struct CappedSolve {
  bool finished;
  // The rest is meaningful only when finished.
  bool solved;
  std::uint64_t nodes;
  // Wall-clock microseconds of the fastest finished run.
  double microseconds;
};

// Call once before capped_solve: installs the handler that ends a run at its cap.
void start_capped_solves();

// Solves `digits` (81 characters '0'-'9') `runs` times, stopping at the first run that uses more
// than `cap_ms` milliseconds of processor time. finished is false iff some run was stopped.
CappedSolve capped_solve(const std::string& digits, int runs, int cap_ms);

#endif  // SUDOKU_BENCH_CAPPED_SOLVE_H_
