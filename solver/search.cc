#include "solver/search.h"

#include <cstring>

#include "solver/candidates.h"
#include "solver/units.h"

void fill_forced_singles(SolverState& state) {
  while (scan_candidates(state) == ScanOpen && state.best_count == 1) {
    state.grid[state.best_row][state.best_column] =
        state.candidates[state.best_row][state.best_column][0];
  }
}

bool search(SolverState& state) {
  const ScanOutcome outcome = scan_candidates(state);
  if (outcome != ScanOpen) return outcome == ScanSolved;
  // Deeper levels rescan and overwrite the shared table and best cell, so this level keeps its
  // own copies of both.
  const int row = state.best_row;
  const int column = state.best_column;
  const int count = state.best_count;
  CandidateTable snapshot;
  std::memcpy(snapshot, state.candidates, sizeof snapshot);
  bool solved = false;
  for (int slot = 0; slot < count && !solved; ++slot) {
    state.grid[row][column] = snapshot[row][column][slot];
    solved = search(state);
  }
  if (!solved) state.grid[row][column] = 0;
  return solved;
}

bool solve(SolverState& state) {
  if (grid_has_clash(state.grid)) return false;
  fill_forced_singles(state);
  return search(state);
}
