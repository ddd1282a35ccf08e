/*
 * Solves a grid by plain trial: clashing givens are rejected, cells with one candidate are filled,
 * then digits are tried depth first. The scan is the shared step: it rebuilds state.candidates and
 * leaves the chosen cell in the best_ fields, which the fill and the search read straight
 * afterwards. All of them work in state.grid itself, so a failed branch has to clear its cell
 * again.
 */
#include "tests/reference_solver.h"

#include <cstring>

#include "solver/cell_geometry.h"

namespace {

// True iff some row, column or box holds a digit twice.
bool grid_has_clash(const Grid& grid) {
  // The quotient by kGridSize picks the kind of unit: 0 a row, 1 a column, 2 a box. Unit 22 at
  // position 5 has index 4, so it is the middle box and the cell is row 3 + 1 + 1 = 5, column 3 +
  // 2 + 1 = 6.
  for (int unit = 0; unit < kUnitCount; ++unit) {
    bool seen[kIndexLimit] = {};
    for (int position = 0; position < kGridSize; ++position) {
      const int index = unit % kGridSize;
      int row = index + 1;
      int column = position + 1;
      if (unit / kGridSize == 1) {
        row = position + 1;
        column = index + 1;
      } else if (unit / kGridSize == 2) {
        row = index / kBoxSize * kBoxSize + position / kBoxSize + 1;
        column = index % kBoxSize * kBoxSize + position % kBoxSize + 1;
      }
      const int digit = grid[row][column];
      // Empty cells set seen[0] too, so without the test for 0 the second empty cell would count
      // as a clash.
      if (digit != 0 && seen[digit]) return true;
      seen[digit] = true;
    }
  }
  return false;
}

// More than any cell's candidate count; while the minimum stays here no empty cell was seen.
constexpr int kNoEmptyCell = 100;

struct SearchBudget {
  std::int64_t nodes;
  std::int64_t limit;
};

// Returns true when solved; sets `budget.nodes` past its limit when it gave up.
bool reference_search(SolverState& state, SearchBudget& budget) {
  // Counted before any work, so giving up leaves nodes at limit + 1, while a search that ends on
  // exactly its last allowed call still counts as decided.
  if (++budget.nodes > budget.limit) return false;
  const ScanOutcome outcome = reference_scan_candidates(state);
  if (outcome != ScanOpen) return outcome == ScanSolved;
  // Copied out because the scans in deeper calls overwrite the best_ fields.
  const int row = state.best_row;
  const int column = state.best_column;
  const int count = state.best_count;
  // Deeper scans also clear state.candidates, and the loop still needs this level's digits after a
  // failed branch returns.
  CandidateTable snapshot;
  std::memcpy(snapshot, state.candidates, sizeof snapshot);
  bool solved = false;
  for (int slot = 0; slot < count && !solved && budget.nodes <= budget.limit; ++slot) {
    state.grid[row][column] = snapshot[row][column][slot];
    solved = reference_search(state, budget);
  }
  // The scan skips filled cells and tallies their digits, so a leftover digit would distort the
  // caller's next try.
  if (!solved) state.grid[row][column] = 0;
  return solved;
}

}  // namespace

ScanOutcome reference_scan_candidates(SolverState& state) {
  const Grid& grid = state.grid;
  int minimum = kNoEmptyCell;
  std::memset(state.candidates, 0, sizeof state.candidates);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (grid[row][column] != 0) continue;
      // Index 0 counts empty cells and is never looked at; box cells that are also in the row
      // or column count twice, which is harmless since only zero or non-zero matters.
      int tally[kIndexLimit] = {};
      for (int r = 1; r <= kGridSize; ++r) ++tally[grid[r][column]];
      for (int c = 1; c <= kGridSize; ++c) ++tally[grid[row][c]];
      const int box_row = (row - 1) / kBoxSize * kBoxSize + 1;
      const int box_column = (column - 1) / kBoxSize * kBoxSize + 1;
      for (int r = box_row; r < box_row + kBoxSize; ++r) {
        for (int c = box_column; c < box_column + kBoxSize; ++c) ++tally[grid[r][c]];
      }
      int count = 0;
      for (int digit = 1; digit <= kGridSize; ++digit) {
        if (tally[digit] == 0) state.candidates[row][column][count++] = digit;
      }
      // Leaves early with best_count not updated, so callers must look at the outcome before the
      // best_ fields.
      if (count == 0) return ScanContradiction;
      // Strictly less keeps the first of equal cells in row-major order.
      if (count < minimum) {
        minimum = count;
        state.best_column = column;
        state.best_row = row;
      }
    }
  }
  // Only a full grid is checked for repeats here; with empty cells left, a clash can still come
  // back as ScanOpen, which is why reference_solve checks before it starts.
  if (minimum == kNoEmptyCell && grid_has_clash(grid)) return ScanContradiction;
  state.best_count = minimum;
  return minimum == kNoEmptyCell ? ScanSolved : ScanOpen;
}

void reference_fill_forced_singles(SolverState& state) {
  // One digit per scan, since each placement can take candidates from other cells or leave one
  // with none.
  while (reference_scan_candidates(state) == ScanOpen && state.best_count == 1) {
    state.grid[state.best_row][state.best_column] =
        state.candidates[state.best_row][state.best_column][0];
  }
}

ReferenceVerdict reference_solve(SolverState& state, std::int64_t node_limit, std::int64_t* nodes) {
  SearchBudget budget = {0, node_limit};
  ReferenceVerdict verdict = ReferenceNoSolution;
  // A clash ends with zero nodes; otherwise the search runs at least once, even on a grid the fill
  // completed, so a limit of 0 gives ReferenceGaveUp.
  if (!grid_has_clash(state.grid)) {
    reference_fill_forced_singles(state);
    if (reference_search(state, budget)) {
      verdict = ReferenceSolved;
    } else if (budget.nodes > budget.limit) {
      verdict = ReferenceGaveUp;
    }
  }
  if (nodes != nullptr) *nodes = budget.nodes;
  return verdict;
}
